/*
 * Starts an nginx process on loopback HTTPS for a benchmark and stops it again. The start path
 * finds the program, makes the web folder, certificate and config under one directory, picks a
 * port, then forks and execs nginx and polls until it accepts a connection. The resulting object
 * owns the child process: its destructor stops and reaps it. The URL and folder helpers describe
 * the same place from the two sides, so a file put in the folder can be fetched by its name.
 */
#include "nginx_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "bench_tools.hpp"

namespace zepra::bench {
namespace {

namespace fs = std::filesystem;

// Leaves the port at zero in bind so that the kernel picks one, then reads the choice back with
// getsockname. Returns 0 on any failure, which start() takes as no port. The socket is closed
// before returning, since nginx has to bind the same port itself.
int free_loopback_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
    port = ntohs(a.sin_port);
  }
  close(fd);
  return port;
}

bool accepts_connections(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

std::string find_nginx() {
  // Fixed paths are tried in order and PATH is not searched; an empty result makes start() fail.
  for (const char* candidate : {"/usr/sbin/nginx", "/usr/local/sbin/nginx"}) {
    if (access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

// One process in the foreground (no master, no user switch), with every path it writes
// inside `dir`. WebDAV PUT reads the whole body before it answers, as a real panel does.
std::string config_text(const fs::path& dir, int port) {
  // With root set to d/www, nginx appends the whole request path, so /api/transfer/big.bin is the
  // file d/www/api/transfer/big.bin, the folder www() returns. A client_max_body_size of 0 turns
  // the size limit off; the default would refuse the large uploads.
  const std::string d = dir.string();
  return "daemon off;\n"
         "master_process off;\n"
         "worker_processes 1;\n"
         "pid " +
         d +
         "/nginx.pid;\n"
         "error_log " +
         d +
         "/error.log warn;\n"
         "events { worker_connections 64; }\n"
         "http {\n"
         "  access_log off;\n"
         "  default_type application/octet-stream;\n"
         "  client_body_temp_path " +
         d +
         "/body;\n"
         "  proxy_temp_path " +
         d +
         "/proxy;\n"
         "  fastcgi_temp_path " +
         d +
         "/fastcgi;\n"
         "  uwsgi_temp_path " +
         d +
         "/uwsgi;\n"
         "  scgi_temp_path " +
         d +
         "/scgi;\n"
         "  server {\n"
         "    listen 127.0.0.1:" +
         std::to_string(port) +
         " ssl;\n"
         "    ssl_certificate " +
         d +
         "/server.pem;\n"
         "    ssl_certificate_key " +
         d +
         "/server.key;\n"
         "    keepalive_requests 100000;\n"
         "    location /api/transfer/ {\n"
         "      root " +
         d +
         "/www;\n"
         "      dav_methods PUT;\n"
         "      create_full_put_path on;\n"
         "      client_max_body_size 0;\n"
         "      client_body_buffer_size 1m;\n"
         "    }\n"
         "  }\n"
         "}\n";
}

}  // namespace

Result<std::unique_ptr<NginxServer>> NginxServer::start(const fs::path& dir) {
  const std::string nginx = find_nginx();
  if (nginx.empty()) return fail("nginx is not installed; run bench/transfer/setup");
  std::error_code ec;
  // Also creates dir itself as a parent, which the key, certificate and config written below need.
  fs::create_directories(dir / "www" / "api" / "transfer", ec);
  if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());
  // Self-signed for 127.0.0.1; the certificate is its own authority.
  if (!run_capturing({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                      "ec_paramgen_curve:P-256", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                      "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                      (dir / "server.key").string(), "-out", (dir / "server.pem").string()},
                     true)) {
    return fail("openssl could not make the certificate");
  }
  const int port = free_loopback_port();
  if (port == 0) return fail("no free loopback port");
  std::ofstream(dir / "nginx.conf") << config_text(dir, port);

  // The -e option names the log used before the config is read. It is the same file as error_log
  // in the config, so the failure text below covers both stages.
  const std::vector<std::string> args = {nginx,
                                         "-p",
                                         dir.string(),
                                         "-e",
                                         (dir / "error.log").string(),
                                         "-c",
                                         (dir / "nginx.conf").string()};
  // Holds pointers into args, so args must stay unchanged until execv. Building the list before
  // the fork leaves the child little to do but exec.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return fail("cannot start nginx");
  if (pid == 0) {
    // Ends with the bench, however the bench ends, so no server is left behind.
    prctl(PR_SET_PDEATHSIG, SIGQUIT);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // 250 tries with 20 ms pauses give the 5 s named in the last error. Checking the child in each
  // pass reports a bad start at once and reaps it.
  for (int i = 0; i < 250; ++i) {
    if (accepts_connections(port)) {
      return std::unique_ptr<NginxServer>(new NginxServer(dir, port, pid));
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::ifstream log(dir / "error.log");
      return fail("nginx ended at start: " + std::string(std::istreambuf_iterator<char>(log),
                                                         std::istreambuf_iterator<char>()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return fail("nginx did not come up within 5 s");
}

NginxServer::NginxServer(fs::path dir, int port, pid_t pid)
    : dir_(std::move(dir)), ca_file_(dir_ / "server.pem"), port_(port), pid_(pid) {}

NginxServer::~NginxServer() {
  // SIGQUIT asks nginx for a graceful stop; waitpid then blocks until it has gone, so its
  // directory can be deleted afterwards.
  kill(pid_, SIGQUIT);
  waitpid(pid_, nullptr, 0);
}

std::string NginxServer::url(std::string_view name) const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/api/transfer/" + std::string(name);
}

fs::path NginxServer::www() const {
  return dir_ / "www" / "api" / "transfer";
}

}  // namespace zepra::bench
