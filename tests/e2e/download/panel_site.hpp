#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "common/https_server.hpp"
#include "common/test_ca.hpp"
#include "framework/json.hpp"
#include "page_reports.hpp"
#include "port_relay.hpp"
#include "support/result.hpp"

namespace zepra::e2e {

// One run of the program against the panel, until the page had reported.
struct PanelVisit {
  std::optional<fw::Json> report;
  std::string missing;  // why there is no report, when there is none
  std::string output;   // what the program wrote
};

// The panel as the program built for the host "localhost" meets it: an HTTPS
// server under a test CA of its own, reached on port 443 through a relay, that
// answers "/healthz", serves the test's page script as "/panel.js" and collects
// the page's posts to "/report"; and a CA bundle, the system's with that CA
// added, that the program's run trusts.
class PanelSite {
 public:
  // `script` is a file in this folder; the bundle is written into `scratch`.
  static Result<std::unique_ptr<PanelSite>> start(const std::string& ca_name,
                                                  const std::string& script,
                                                  const std::filesystem::path& scratch);
  PanelSite(const PanelSite&) = delete;
  PanelSite& operator=(const PanelSite&) = delete;

  testing::HttpsServer& server() { return server_; }
  // The panel page, which runs "/panel.js"; each test serves it as "/" itself.
  const std::string& page() const { return page_; }
  // Starts the program with its output in `log`, waits for the page's `n`th
  // report for `limit` at most and while the program runs, then stops it.
  Result<PanelVisit> visit(const std::filesystem::path& log, std::size_t n,
                           std::chrono::milliseconds limit);

 private:
  PanelSite(const std::string& ca_name, const std::string& script, std::filesystem::path bundle);

  PageReports reports_;
  testing::TestCa ca_;
  testing::HttpsServer server_;
  std::unique_ptr<PortRelay> relay_;
  std::filesystem::path bundle_;
  std::string page_;
};

}  // namespace zepra::e2e
