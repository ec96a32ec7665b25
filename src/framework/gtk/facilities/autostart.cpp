#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "framework/gtk/facilities/factories.hpp"
#include "framework/gtk/facilities/xdg_autostart.hpp"
#include "framework/gtk/texts.hpp"
#include "support/fd_io.hpp"
#include "support/os_error.hpp"

namespace zepra::fw::gtk {

namespace {

// A missing entry reads as none: launch at login is simply off.
Result<std::optional<std::string>> read_entry(const std::filesystem::path& path) {
  support::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) return std::nullopt;
    return fail(support::os_error_text(errno));
  }
  return support::read_all(fd.get());
}

// Written beside the target and renamed over it, so that a reader (the
// desktop at login) never sees half an entry.
Status replace_file(const std::filesystem::path& target, std::string_view text) {
  std::string temp = (target.parent_path() / ("." + target.filename().native()).append(".XXXXXX"));
  support::UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd) return fail(support::os_error_text(errno));
  Status written = support::write_all(fd.get(), text);
  if (written && ::fchmod(fd.get(), 0644) != 0) written = fail(support::os_error_text(errno));
  if (written && ::fsync(fd.get()) != 0) written = fail(support::os_error_text(errno));
  if (auto closed = support::close_checked(std::move(fd)); !closed && written) {
    written = std::move(closed);
  }
  if (written && ::rename(temp.c_str(), target.c_str()) != 0)
    written = fail(support::os_error_text(errno));
  if (!written) ::unlink(temp.c_str());
  return written;
}

class XdgAutostart final : public Autostart {
 public:
  XdgAutostart(Result<std::filesystem::path> folder, std::string product_name,
               Result<std::filesystem::path> program, std::vector<std::string> args,
               std::string desktop_id)
      : folder_(std::move(folder)),
        product_name_(std::move(product_name)),
        program_(std::move(program)),
        args_(std::move(args)),
        desktop_id_(std::move(desktop_id)) {}

  Result<bool> is_enabled() override {
    if (!folder_) return fail(folder_.error());
    auto text = read_entry(entry_path());
    if (!text) return fail(std::move(text.error()));
    return *text && autostart_entry_switched_on(**text);
  }

  Status enable() override {
    if (!folder_) return fail(folder_.error());
    if (!program_) return fail(program_.error());
    auto command = desktop_exec_command(*program_, args_);
    if (!command) return fail(command.error());
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    if (ec) return fail(support::os_error_text(ec.value()));
    return replace_file(entry_path(), autostart_entry_text(product_name_, *command, desktop_id_));
  }

  Status disable() override {
    if (!folder_) return fail(folder_.error());
    if (::unlink(entry_path().c_str()) != 0 && errno != ENOENT)
      return fail(support::os_error_text(errno));
    return {};
  }

 private:
  std::filesystem::path entry_path() const { return *folder_ / autostart_file_name(product_name_); }

  Result<std::filesystem::path> folder_;
  std::string product_name_;
  Result<std::filesystem::path> program_;
  std::vector<std::string> args_;
  std::string desktop_id_;
};

Result<std::filesystem::path> own_program() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return fail(support::os_error_text(ec.value()));
  return path;
}

}  // namespace

Result<std::filesystem::path> autostart_folder() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::filesystem::path(config) / "autostart";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".config" / "autostart";
  return fail(texts::kNoHome);
}

std::unique_ptr<Autostart> make_xdg_autostart(Result<std::filesystem::path> folder,
                                              std::string product_name,
                                              Result<std::filesystem::path> program,
                                              std::vector<std::string> args,
                                              std::string desktop_id) {
  return std::make_unique<XdgAutostart>(std::move(folder), std::move(product_name),
                                        std::move(program), std::move(args), std::move(desktop_id));
}

std::unique_ptr<Autostart> make_linux_autostart(const AppContext& context,
                                                const AutostartOptions& options) {
  return make_xdg_autostart(autostart_folder(), context.product_name, own_program(), options.args,
                            context.package.crate_name);
}

}  // namespace zepra::fw::gtk
