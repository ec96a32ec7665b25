#include "services/rdp_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "support/fd_io.hpp"
#include "support/os_error.hpp"
#include "support/process_launch.hpp"

namespace zepra::services {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 22> kFixedLines{
    "prompt for credentials:i:1",
    "authentication level:i:2",
    "enablecredsspsupport:i:1",
    "screen mode id:i:2",
    "smart sizing:i:1",
    "dynamic resolution:i:1",
    "session bpp:i:16",
    "compression:i:1",
    "bitmapcachepersistenable:i:1",
    "networkautodetect:i:0",
    "bandwidthautodetect:i:0",
    "connection type:i:3",
    "disable wallpaper:i:0",
    "disable full window drag:i:1",
    "disable menu anims:i:1",
    "allow font smoothing:i:0",
    "allow desktop composition:i:0",
    "audiomode:i:2",
    "redirectprinters:i:0",
    "redirectsmartcards:i:0",
    "redirectclipboard:i:1",
    "autoreconnection enabled:i:1",
};

void append_line(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

}  // namespace

std::string rdp_file_content(std::string_view endpoint, std::string_view username) {
  std::string out;
  out += "full address:s:";
  append_line(out, endpoint);
  out += "username:s:";
  append_line(out, username);
  for (auto line : kFixedLines) append_line(out, line);
  return out;
}

Result<fs::path> write_rdp_file(const fs::path& folder, std::string_view file_name,
                                std::string_view content) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail(support::os_error_text(ec.value()));

  fs::path target = folder / file_name;
  std::string temp = (folder / std::string(".").append(file_name).append(".XXXXXX")).string();
  support::UniqueFd fd(mkostemp(temp.data(), O_CLOEXEC));
  if (!fd) return fail(support::os_error_text(errno));
  Status written = support::write_all(fd.get(), content);
  if (auto closed = support::close_checked(std::move(fd)); !closed && written) {
    written = std::move(closed);
  }
  if (written && rename(temp.c_str(), target.c_str()) != 0) {
    written = fail(support::os_error_text(errno));
  }
  if (!written) {
    unlink(temp.c_str());
    return fail(std::move(written.error()));
  }
  return target;
}

}  // namespace zepra::services
