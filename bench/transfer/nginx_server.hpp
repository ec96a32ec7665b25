#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::bench {

// A throwaway nginx on loopback HTTPS, so the benchmarks measure the client and not the
// server: files under www() are served at /api/transfer/<name>, and a PUT there stores
// the body (WebDAV). Its certificate is self-signed and made for this run; ca_file()
// is what a client must trust. Runs in the foreground as one process, as the user.
class NginxServer {
 public:
  // Fails when nginx or openssl is missing (bench/transfer/setup installs them) or
  // nginx does not come up; the text says which.
  static Result<std::unique_ptr<NginxServer>> start(const std::filesystem::path& dir);
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  [[nodiscard]] std::string url(std::string_view name) const;
  [[nodiscard]] const std::filesystem::path& ca_file() const { return ca_file_; }
  [[nodiscard]] std::filesystem::path www() const;
  [[nodiscard]] pid_t pid() const { return pid_; }

 private:
  NginxServer(std::filesystem::path dir, int port, pid_t pid);
  std::filesystem::path dir_;
  std::filesystem::path ca_file_;
  int port_;
  pid_t pid_;
};

}  // namespace zepra::bench
