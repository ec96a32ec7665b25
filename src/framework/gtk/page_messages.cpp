#include "framework/gtk/page_messages.hpp"

#include <atomic>
#include <cstring>
#include <string_view>

#include "framework/gtk/gobject_ptr.hpp"
#include "framework/gtk/main_context.hpp"
#include "framework/gtk/round_trip_probe.hpp"
#include "framework/page_call.hpp"
#include "framework/webext/bridge_protocol.hpp"

namespace zepra::fw::gtk {

namespace {

namespace protocol = bridge_protocol;

std::atomic<void (*)()> round_trip_probe{nullptr};

void send_reply(WebKitUserMessage* message, bool ok, const std::string& json) {
  std::string flat;
  flat.reserve(json.size() + 1);
  flat += ok ? protocol::kReplyResolved : protocol::kReplyRejected;
  flat += json;
  webkit_user_message_send_reply(
      message, webkit_user_message_new(protocol::kCall, g_variant_new_string(flat.c_str())));
}

}  // namespace

void set_round_trip_probe(void (*probe)()) {
  round_trip_probe.store(probe);
}

bool answer_page_message(const std::string& window, WebKitUserMessage* message,
                         const decltype(BackendHooks::page_message)& call) {
  const char* name = webkit_user_message_get_name(message);
  if (std::strcmp(name, protocol::kPing) == 0) {
    if (auto probe = round_trip_probe.load(std::memory_order_relaxed)) probe();
    webkit_user_message_send_reply(message, webkit_user_message_new(protocol::kPing, nullptr));
    return true;
  }
  if (std::strcmp(name, protocol::kCall) != 0) return false;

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
  GVariant* params = webkit_user_message_get_parameters(message);
  if (!params || !g_variant_is_of_type(params, G_VARIANT_TYPE_STRING)) {
    responder.reject(fw::texts::kMalformedCall);
    return true;
  }
  gsize length = 0;
  const char* text = g_variant_get_string(params, &length);
  call(window, std::string_view(text, length), std::move(responder));
  return true;
}

}  // namespace zepra::fw::gtk
