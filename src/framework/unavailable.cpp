/*
 * Implements the facility interfaces with classes that do no real work, so a caller can hold a
 * usable object instead of a null pointer. Each class except NoSingleInstance stores a reason when
 * it is built and returns it as the failure of every call. The classes are local to this source
 * file; the factory functions at the end are the way to get one, and they hand it over as an owned
 * interface pointer.
 */
#include "framework/unavailable.hpp"

namespace zepra::fw {

namespace {

// The exception among these classes: it succeeds, so it needs no reason text.
class NoSingleInstance final : public SingleInstance {
 public:
  // Answers true on every call and ignores both arguments; nothing is acquired, and a second call
  // gets the same answer.
  Result<bool> acquire(const std::vector<std::string>&, const std::string&) override {
    return true;
  }
};

class NoAutostart final : public Autostart {
 public:
  // The text is moved in once and kept as a member, because each later call needs it again.
  explicit NoAutostart(std::string why) : why_(std::move(why)) {}
  // An error rather than false, so "cannot tell" stays distinct from "switched off".
  Result<bool> is_enabled() override { return fail(why_); }
  Status enable() override { return fail(why_); }
  Status disable() override { return fail(why_); }

 private:
  std::string why_;
};

class NoFileDialog final : public FileDialog {
 public:
  explicit NoFileDialog(std::string why) : why_(std::move(why)) {}
  // Fails at once instead of returning an empty optional, which would be a success without files.
  // The stop token is not needed because nothing waits.
  Result<std::optional<std::vector<std::filesystem::path>>> pick_files(const OpenFilesRequest&,
                                                                       std::stop_token) override {
    return fail(why_);
  }

 private:
  std::string why_;
};

class NoNotifier final : public Notifier {
 public:
  explicit NoNotifier(std::string why) : why_(std::move(why)) {}
  Status show(const Notification&) override { return fail(why_); }

 private:
  std::string why_;
};

class NoUrlOpener final : public UrlOpener {
 public:
  explicit NoUrlOpener(std::string why) : why_(std::move(why)) {}
  Status open(const std::string&) override { return fail(why_); }

 private:
  std::string why_;
};

class NoProcessControl final : public ProcessControl {
 public:
  explicit NoProcessControl(std::string why) : why_(std::move(why)) {}
  // Returns to the caller with the error, so the running program simply goes on.
  Status restart() override { return fail(why_); }

 private:
  std::string why_;
};

class NoInstallerStarter final : public InstallerStarter {
 public:
  explicit NoInstallerStarter(std::string why) : why_(std::move(why)) {}
  // The path is not looked at, so a missing file gives the same error as a real installer.
  Status start(const std::filesystem::path&) override { return fail(why_); }

 private:
  std::string why_;
};

class NoUpdater final : public Updater {
 public:
  explicit NoUpdater(std::string why) : why_(std::move(why)) {}
  // An empty optional would mean that no newer version exists, so the missing facility has to be
  // reported as an error.
  Result<std::optional<UpdateInfo>> check() override { return fail(why_); }
  Status download_and_install(const UpdateInfo&) override { return fail(why_); }

 private:
  std::string why_;
};

class NoGlobalShortcut final : public GlobalShortcut {
 public:
  explicit NoGlobalShortcut(std::string why) : why_(std::move(why)) {}
  // The callback is dropped when the call returns and is never run.
  Status register_shortcut(const std::string&, std::function<void(ShortcutState)>) override {
    return fail(why_);
  }

 private:
  std::string why_;
};

}  // namespace

// Takes no reason, unlike the factories below, because its object never fails.
std::unique_ptr<SingleInstance> unavailable_single_instance() {
  return std::make_unique<NoSingleInstance>();
}
// This and the following factories take the reason by value and move it into the object, so the
// caller's string need not outlive the call.
std::unique_ptr<Autostart> unavailable_autostart(std::string why) {
  return std::make_unique<NoAutostart>(std::move(why));
}
std::unique_ptr<FileDialog> unavailable_file_dialog(std::string why) {
  return std::make_unique<NoFileDialog>(std::move(why));
}
std::unique_ptr<Notifier> unavailable_notifier(std::string why) {
  return std::make_unique<NoNotifier>(std::move(why));
}
std::unique_ptr<UrlOpener> unavailable_url_opener(std::string why) {
  return std::make_unique<NoUrlOpener>(std::move(why));
}
std::unique_ptr<ProcessControl> unavailable_process_control(std::string why) {
  return std::make_unique<NoProcessControl>(std::move(why));
}
std::unique_ptr<InstallerStarter> unavailable_installer_starter(std::string why) {
  return std::make_unique<NoInstallerStarter>(std::move(why));
}
std::unique_ptr<Updater> unavailable_updater(std::string why) {
  return std::make_unique<NoUpdater>(std::move(why));
}
std::unique_ptr<GlobalShortcut> unavailable_global_shortcut(std::string why) {
  return std::make_unique<NoGlobalShortcut>(std::move(why));
}

}  // namespace zepra::fw
