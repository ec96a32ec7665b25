#pragma once

// Where a page's call enters as text: the flat message the web process sends,
// read, checked and dispatched by the core exactly as a real page's is. The
// command name goes in as the JSON string a page's bridge writes, but with its
// bytes left as they are, so that text no script could write reaches the core
// too.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "framework/headless/harness.hpp"

namespace zepra::fuzz {

inline std::string raw_json_string(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

inline fw::headless::CallAnswer deliver_page_text(fw::headless::Harness& harness,
                                                  const std::string& window,
                                                  const std::string& frame_url,
                                                  const std::string& command,
                                                  std::string_view args_text) {
  auto answer = harness.backend().invoke_text(window, frame_url, raw_json_string(command),
                                              std::string(args_text));
  if (answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    return {false, fw::Json("test: no answer in time")};
  }
  return answer.get();
}

}  // namespace zepra::fuzz
