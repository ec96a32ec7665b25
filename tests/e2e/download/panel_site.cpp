/*
 * Stands up the panel's side of a run and drives the program against it. start builds the server
 * with its routes, puts the relay in front and writes the bundle; each visit then starts one
 * program run with that bundle and waits on reports_ until the page has posted or the program has
 * ended. reports_ belongs to the site and not to a visit, so n goes on counting from one visit to
 * the next.
 */
#include "panel_site.hpp"

#include <fstream>
#include <utility>

#include "common/files.hpp"
#include "program_run.hpp"

namespace zepra::e2e {

namespace {

const std::string kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr std::uint16_t kPanelPort = 443;

}  // namespace

PanelSite::PanelSite(const std::string& ca_name, const std::string& script,
                     std::filesystem::path bundle)
    : ca_(ca_name),
      server_({.identity = ca_.issue_server_identity({"localhost"}, {"127.0.0.1"}),
               .trust_shared_ca = false}),
      bundle_(std::move(bundle)),
      page_(testing::read_file(std::filesystem::path(ZEPRA_E2E_DOWNLOAD_DIR) / "panel.html")) {
  server_.route("GET", "/healthz", testing::HttpsServer::respond(200, "ok"));
  server_.route("GET", "/panel.js",
                testing::HttpsServer::respond(
                    200, testing::read_file(std::filesystem::path(ZEPRA_E2E_DOWNLOAD_DIR) / script),
                    {{"Content-Type", "text/javascript; charset=utf-8"}}));
  server_.route("POST", "/report", [this](testing::HttpsExchange& x) {
    // With exceptions off, a body that is not JSON becomes a discarded value instead of a throw on
    // the server's thread, and is still posted as a report.
    reports_.post(fw::Json::parse(x.read_body_text(), nullptr, false));
    x.send_head(200);
  });
}

Result<std::unique_ptr<PanelSite>> PanelSite::start(const std::string& ca_name,
                                                    const std::string& script,
                                                    const std::filesystem::path& scratch) {
  std::unique_ptr<PanelSite> site(new PanelSite(ca_name, script, scratch / "ca-certificates.crt"));
  auto relay = PortRelay::start(kPanelPort, site->server_.port());
  if (!relay) return fail(relay.error());
  site->relay_ = std::move(*relay);
  // The temporary stream closes at the end of this statement, so the bundle is complete before a
  // visit can mount it.
  std::ofstream(site->bundle_, std::ios::binary) << testing::read_file(kSystemBundle) << '\n'
                                                 << site->ca_.certificate_pem();
  return site;
}

Result<PanelVisit> PanelSite::visit(const std::filesystem::path& log, std::size_t n,
                                    std::chrono::milliseconds limit) {
  auto program = ProgramRun::start(ZEPRA_E2E_DOWNLOAD_PROGRAM, bundle_.string(), log.string());
  if (!program) return fail(program.error());
  PanelVisit visit;
  visit.report = reports_.wait(n, limit, [&] { return !(*program)->ended(); });
  // Asked before stop(), which ends the program itself: afterwards an early end could not be told
  // from a timeout.
  const auto early_end = (*program)->ended();
  const int code = (*program)->stop();
  if (!visit.report) {
    visit.missing = early_end ? "the program ended with " + std::to_string(code)
                              : "no report from the page in time";
  }
  visit.output = testing::read_file(log);
  return visit;
}

}  // namespace zepra::e2e
