/*
 * Runs the tray host script as a child and talks to it in lines: commands go to its input, and
 * answers come back as one JSON object per line. The plain line "ready" comes first, so
 * wait_ready() must be called before the other requests. After that, wait_item() and ask() read
 * the same stream through next_event() and drop messages they are not looking for.
 */
#include "tray_host.hpp"

namespace zepra::e2e {

namespace {

constexpr std::chrono::milliseconds kAnswerTime{5000};

ChildSpec host_spec(std::vector<std::string> env, const std::filesystem::path& log) {
  ChildSpec definition;
  definition.argv = {"/usr/bin/python3", ZEPRA_TRAY_HOST, "--serve"};
  definition.env = std::move(env);
  definition.output = log;
  definition.talk = true;
  return definition;
}

}  // namespace

TrayHost::TrayHost(std::vector<std::string> env, const std::filesystem::path& log)
    : child_(host_spec(std::move(env), log)) {}

bool TrayHost::wait_ready(std::chrono::milliseconds within) {
  return child_.read_line(within) == std::optional<std::string>("ready");
}

std::optional<nlohmann::json> TrayHost::next_event(std::chrono::milliseconds within) {
  const auto line = child_.read_line(within);
  if (!line) return std::nullopt;
  // Parsing with exceptions off yields a discarded value for bad text. Non-objects are turned into
  // an error event too, because value() in the callers would throw on them.
  auto message = nlohmann::json::parse(*line, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    return nlohmann::json{{"event", "error"}, {"error", "unreadable answer: " + *line}};
  }
  return message;
}

std::optional<nlohmann::json> TrayHost::wait_item(std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (true) {
    // Recomputed on each pass, so other messages use up the time instead of extending it.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto message = next_event(left);
    if (!message) return std::nullopt;
    if (message->value("event", "") == "item") return message;
  }
}

std::optional<nlohmann::json> TrayHost::ask(const std::string& command,
                                            const std::string& answer_event) {
  if (!child_.send_line(command)) return std::nullopt;
  // The time limit applies to each message and starts again after one that is skipped.
  while (auto message = next_event(kAnswerTime)) {
    const std::string event = message->value("event", "");
    // The item announces itself unasked when it registers.
    if (event == answer_event || event == "error") return message;
  }
  return std::nullopt;
}

std::optional<nlohmann::json> TrayHost::layout() {
  return ask("layout", "layout");
}

std::optional<nlohmann::json> TrayHost::item() {
  return ask("item", "item");
}

std::optional<nlohmann::json> TrayHost::click(const std::string& label) {
  return ask("click " + label, "clicked");
}

}  // namespace zepra::e2e
