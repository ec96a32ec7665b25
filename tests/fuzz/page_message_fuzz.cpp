// A page's call as its text arrives: window, frame address, command name and
// argument text, through the depth check, the parse, the access check of the
// built-in access table and the program's dispatch on the headless backend.
// Input: one byte choosing the window, then the frame address, the command
// and the argument text on lines of their own.
// Checked: every call is answered once; the depth check on the text agrees
// with the depth of the parsed value; a call the access table refuses gets
// the refusal and nothing else, one it admits never does; no page outside the
// panel's origin and the own origin is admitted anything.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "config/access_check.hpp"
#include "config/app_context.hpp"
#include "framework/access.hpp"
#include "framework/headless/harness.hpp"
#include "framework/json_depth.hpp"
#include "framework/page_call.hpp"
#include "framework/unicode_text.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/outside_effects.hpp"
#include "fuzz/page_text_entry.hpp"
#include "shell/app_builder.hpp"
#include "shell/idle_tasks.hpp"
#include "support/json_depth.hpp"
#include "support/url.hpp"

namespace {

namespace fw = zepra::fw;
namespace fuzz = zepra::fuzz;
using fuzz::check;

constexpr int kCallsPerApp = 1000;  // the headless records grow with every event
const std::string kPanelOrigin = "https://" ZEPRA_PANEL_HOST;

class Target {
 public:
  fw::headless::CallAnswer call(const std::string& window, const std::string& url,
                                const std::string& command, std::string_view args_text) {
    if (!harness_ || ++calls_ > kCallsPerApp) restart();
    return fuzz::deliver_page_text(*harness_, window, url, command, args_text);
  }
  const fw::AccessTable& access() {
    if (!harness_) restart();
    return *access_;
  }

 private:
  void restart() {
    harness_.reset();
    auto context = zepra::config::build_app_context(zepra::config::embedded_assets());
    check(context.has_value(), "the built-in context builds", context ? "" : context.error());
    access_ = context->access;
    auto started = fw::headless::Harness::start(
        zepra::shell::make_builder({"zepra-control-center"}, std::make_shared<fw::FakeClock>(),
                                   zepra::shell::idle_background_tasks()),
        std::move(*context));
    check(started.has_value(), "the program starts", started ? "" : started.error());
    harness_ = std::move(*started);
    calls_ = 1;
  }

  std::unique_ptr<fw::headless::Harness> harness_;
  std::shared_ptr<const fw::AccessTable> access_;
  int calls_ = 0;
};

bool may_be_granted(const std::string& address) {
  if (zepra::config::is_own_page(address)) return true;
  auto url = zepra::support::parse_url(address);
  return url && url->scheme() != "blob" && url->origin() == kPanelOrigin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Target target;
  if (size == 0) return 0;
  const std::string window = data[0] % 2 == 0 ? "main" : "widget";
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto [url, after_url] = fuzz::split_once(rest, '\n');
  const auto [command_text, args_text] = fuzz::split_once(after_url, '\n');
  const std::string frame_url(url);
  const std::string command(command_text);

  // The text's depth scan and the parsed value's depth agree.
  const fw::Json parsed = fw::parse_json_text(args_text);
  const bool deep_text =
      zepra::support::json_nests_deeper_than(args_text, static_cast<int>(fw::kMaxJsonDepth));
  if (!parsed.is_discarded()) {
    check(deep_text == fw::json_deeper_than(parsed, fw::kMaxJsonDepth),
          "the text's depth is the value's");
  }

  // The name is read first: one that is not well-formed Unicode is refused
  // before anything looks it up.
  if (!fw::is_well_formed_json_text(fuzz::raw_json_string(command))) {
    const auto answer = target.call(window, frame_url, command, args_text);
    check(!answer.ok && answer.value == fw::Json(fw::texts::kNameNotUnicode),
          "a name that is no Unicode is refused as such", command);
    return 0;
  }

  const bool admitted = target.access().allows(fw::CallOrigin{window, frame_url, true}, command);
  if (admitted) {
    check(may_be_granted(frame_url), "only the panel and own pages are admitted", frame_url);
    // Admitted calls reach the program: keep those with outside effects in.
    if (auto key = fuzz::first_key_of_outside_effect(command)) {
      if (key->empty() || !parsed.is_object()) return 0;
      fw::Json args = parsed;
      args.erase(std::string(*key));
      const std::string text = args.dump();
      const auto answer = target.call(window, frame_url, command, text);
      check(answer.value != fw::Json("test: no answer in time"), "every call is answered", command);
      return 0;
    }
  }

  const auto answer = target.call(window, frame_url, command, args_text);
  check(answer.value != fw::Json("test: no answer in time"), "every call is answered", command);
  const fw::Json refusal(fw::texts::not_allowed_message(command));
  if (!admitted) {
    // The access check comes before the arguments are even read.
    check(!answer.ok && answer.value == refusal, "a refused call gets the refusal only", command);
    return 0;
  }
  check(answer.ok || answer.value != refusal, "an admitted call is not refused", command);
  if (deep_text || parsed.is_discarded()) {
    check(!answer.ok, "arguments too deep or not JSON are refused", command);
  }
  return 0;
}
