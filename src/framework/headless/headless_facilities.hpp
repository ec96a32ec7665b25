#pragma once

#include "framework/headless/headless_backend.hpp"
#include "framework/headless/texts.hpp"

namespace zepra::fw::headless {

// Fake facilities: each answers from and records into the backend's Scripted.

class FakeSingleInstance final : public SingleInstance {
 public:
  explicit FakeSingleInstance(HeadlessBackend& b) : b_(b) {}
  Result<bool> acquire(const std::vector<std::string>& args, const std::string& cwd) override {
    return b_.scripted([&](Scripted& s) {
      // Only a start that is turned away leaves its arguments; with `primary` true nothing is
      // recorded.
      if (!s.primary) s.handed_over.emplace_back(args, cwd);
      return s.primary;
    });
  }

 private:
  HeadlessBackend& b_;
};

class FakeAutostart final : public Autostart {
 public:
  explicit FakeAutostart(HeadlessBackend& b) : b_(b) {}
  Result<bool> is_enabled() override {
    // Asked before `scripted()` takes the lock, so that no other backend call runs under it.
    const bool on_loop = b_.is_loop_thread();
    return b_.scripted([on_loop](Scripted& s) -> Result<bool> {
      // Recorded ahead of the error check, so a query that fails still shows up in both lists.
      s.autostart_calls.push_back("is_enabled");
      s.autostart_queries_on_loop.push_back(on_loop);
      if (s.autostart_query_error) return fail(*s.autostart_query_error);
      return s.autostart_enabled;
    });
  }
  Status enable() override { return change(true); }
  Status disable() override { return change(false); }

 private:
  Status change(bool on) {
    return b_.scripted([&](Scripted& s) -> Status {
      s.autostart_calls.push_back(on ? "enable" : "disable");
      // A scripted failure leaves `autostart_enabled` as it was, though the attempt is already in
      // `autostart_calls`.
      if (s.autostart_change_error) return fail(*s.autostart_change_error);
      s.autostart_enabled = on;
      return {};
    });
  }
  HeadlessBackend& b_;
};

class FakeFileDialog final : public FileDialog {
 public:
  explicit FakeFileDialog(HeadlessBackend& b) : b_(b) {}
  Result<std::optional<std::vector<std::filesystem::path>>> pick_files(const OpenFilesRequest&,
                                                                       std::stop_token) override {
    return b_.scripted([](Scripted& s) {
      // Counts cancelled and failed dialogs too; the answer stays in place for the next one. The
      // stop token is ignored, as nothing here waits.
      ++s.dialogs;
      return s.dialog_answer;
    });
  }

 private:
  HeadlessBackend& b_;
};

class FakeNotifier final : public Notifier {
 public:
  explicit FakeNotifier(HeadlessBackend& b) : b_(b) {}
  Status show(const Notification& n) override {
    return b_.scripted([&](Scripted& s) -> Status {
      // Unlike the autostart calls, a failed notification is not recorded.
      if (s.notify_error) return fail(*s.notify_error);
      s.notifications.push_back(n);
      return {};
    });
  }

 private:
  HeadlessBackend& b_;
};

class FakeUrlOpener final : public UrlOpener {
 public:
  Status open(const std::string&) override { return fail(texts::kOpeningRefused); }
};

class FakeProcessControl final : public ProcessControl {
 public:
  Status restart() override { return fail(texts::kRestartUnavailable); }
};

class FakeInstallerStarter final : public InstallerStarter {
 public:
  explicit FakeInstallerStarter(HeadlessBackend& b) : b_(b) {}
  Status start(const std::filesystem::path& installer) override {
    return b_.scripted([&](Scripted& s) -> Status {
      // `installers` lists successful starts only.
      if (s.installer_error) return fail(*s.installer_error);
      s.installers.push_back(installer);
      return {};
    });
  }

 private:
  HeadlessBackend& b_;
};

class FakeGlobalShortcut final : public GlobalShortcut {
 public:
  explicit FakeGlobalShortcut(HeadlessBackend& b) : b_(b) {}
  Status register_shortcut(const std::string& accelerator,
                           std::function<void(ShortcutState)> handler) override {
    return b_.scripted([&](Scripted& s) -> Status {
      if (s.shortcut_error) return fail(*s.shortcut_error);
      // Registering the same accelerator again replaces its handler. The handler is only stored
      // here, not run.
      s.shortcuts[accelerator] = std::move(handler);
      return {};
    });
  }

 private:
  HeadlessBackend& b_;
};

}  // namespace zepra::fw::headless
