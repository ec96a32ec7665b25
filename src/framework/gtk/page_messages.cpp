#include "framework/gtk/page_messages.hpp"

#include <atomic>
#include <cstring>
#include <string_view>

#include "framework/gtk/gobject_ptr.hpp"
#include "framework/gtk/main_context.hpp"
#include "framework/gtk/round_trip_probe.hpp"
#include "framework/json_depth.hpp"
#include "framework/webext/bridge_protocol.hpp"
#include "support/json_depth.hpp"

namespace zepra::fw::gtk {

namespace {

// Checked on the text too, so nothing that deep is ever built.
constexpr int kMaxArgumentDepth = static_cast<int>(kMaxJsonDepth);

namespace protocol = bridge_protocol;

std::atomic<void (*)()> round_trip_probe{nullptr};

void send_reply(WebKitUserMessage* message, bool ok, const std::string& json) {
  webkit_user_message_send_reply(
      message, webkit_user_message_new(protocol::kCall,
                                       g_variant_new(protocol::kReplySignature, ok, json.c_str())));
}

std::string json_text(const std::string& text) {
  return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

void set_round_trip_probe(void (*probe)()) {
  round_trip_probe.store(probe);
}

bool answer_page_message(const std::string& window, WebKitUserMessage* message,
                         const decltype(BackendHooks::call)& call) {
  const char* name = webkit_user_message_get_name(message);
  if (std::strcmp(name, protocol::kPing) == 0) {
    if (auto probe = round_trip_probe.load(std::memory_order_relaxed)) probe();
    webkit_user_message_send_reply(message, webkit_user_message_new(protocol::kPing, nullptr));
    return true;
  }
  if (std::strcmp(name, protocol::kCall) != 0) return false;

  GVariant* params = webkit_user_message_get_parameters(message);
  if (!params || !g_variant_is_of_type(params, G_VARIANT_TYPE(protocol::kCallSignature))) {
    send_reply(message, false, json_text("malformed call"));
    return true;
  }
  const char* frame_uri = nullptr;
  gboolean main_frame = FALSE;
  const char* command = nullptr;
  const char* args_text = nullptr;
  g_variant_get(params, "(&sb&s&s)", &frame_uri, &main_frame, &command, &args_text);

  if (support::json_nests_deeper_than(args_text, kMaxArgumentDepth)) {
    send_reply(message, false, json_text("the arguments nest too deep"));
    return true;
  }
  Json args = Json::parse(args_text, nullptr, false);
  if (args.is_discarded()) {
    send_reply(message, false, json_text("the arguments are not valid JSON"));
    return true;
  }

  auto held = GObjectPtr<WebKitUserMessage>::ref(message);
  Responder responder([held = std::move(held)](bool ok, std::string json) mutable {
    // The web engine's objects belong to the loop thread, their last release
    // too: the reference moves into the posted job rather than being dropped
    // here on the worker, after the loop may already have let go of its own.
    if (on_main_context()) {
      send_reply(held.get(), ok, json);
    } else {
      post_to_main_context([held = std::move(held), ok, json = std::move(json)] {
        send_reply(held.get(), ok, json);
      });
    }
  });
  call(CallOrigin{window, frame_uri, main_frame != FALSE}, command, std::move(args),
       std::move(responder));
  return true;
}

}  // namespace zepra::fw::gtk
