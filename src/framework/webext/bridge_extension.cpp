// The web-process side of the command bridge: defines the page bridge in every
// frame and forwards calls to the program together with the address of the
// frame that made them, which page script cannot change; hands the program's
// event batches to the listening handlers of the current main-frame document.
#include <webkit2/webkit-web-extension.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "framework/gtk/gobject_ptr.hpp"
#include "framework/webext/bridge_protocol.hpp"
#include "framework/webext/embedded_script.hpp"
#include "framework/webext/texts.hpp"

namespace {

using zepra::fw::gtk::as_callback;
using zepra::fw::gtk::GObjectPtr;
namespace protocol = zepra::fw::bridge_protocol;
namespace texts = zepra::fw::webext::texts;

// The frame a bridge belongs to; weak, as page script can keep the bridge of
// a removed frame alive.
struct FrameBinding {
  GWeakRef page;
  GWeakRef frame;
  std::uint64_t document;

  FrameBinding(WebKitWebPage* p, WebKitFrame* f, std::uint64_t d) : document(d) {
    g_weak_ref_init(&page, p);
    g_weak_ref_init(&frame, f);
  }
  ~FrameBinding() {
    g_weak_ref_clear(&page);
    g_weak_ref_clear(&frame);
  }
};

// Unique across the web processes of one program: the program keeps
// listeners per document and must never mistake one for another.
std::uint64_t new_document_id() {
  static std::uint64_t base = 0;
  static std::uint64_t count = 0;
  if (base == 0) {
    base = (static_cast<std::uint64_t>(g_random_int()) << 32 | g_random_int()) & ((1ull << 52) - 1);
    base |= 1ull << 52;  // never 0; stays exact as a script number
  }
  return (base + ++count) & ((1ull << 53) - 1);
}

// The event road of each page: its current main-frame document and the
// bridge's delivery function there. Web-process main thread only.
struct PageEvents {
  std::uint64_t document = 0;
  GObjectPtr<JSCValue> deliver;
};
std::map<guint64, PageEvents>& page_events() {
  static std::map<guint64, PageEvents> pages;
  return pages;
}

void settle(JSCValue* done, bool ok, const char* json) {
  GObjectPtr<JSCValue> result = GObjectPtr<JSCValue>::adopt(jsc_value_function_call(
      done, G_TYPE_BOOLEAN, ok ? TRUE : FALSE, G_TYPE_STRING, json, G_TYPE_NONE));
}

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      g_snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void on_call_reply(GObject* source, GAsyncResult* result, gpointer data) {
  GObjectPtr<JSCValue> done = GObjectPtr<JSCValue>::adopt(static_cast<JSCValue*>(data));
  GError* error = nullptr;
  GObjectPtr<WebKitUserMessage> reply = GObjectPtr<WebKitUserMessage>::adopt(
      webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), result, &error));
  if (!reply) {
    settle(done.get(), false,
           json_string(error ? std::string_view(error->message) : texts::kNoAnswer).c_str());
    if (error) g_error_free(error);
    return;
  }
  GVariant* params = webkit_user_message_get_parameters(reply.get());
  const char* flat = params && g_variant_is_of_type(params, G_VARIANT_TYPE_STRING)
                         ? g_variant_get_string(params, nullptr)
                         : nullptr;
  if (!flat || (flat[0] != protocol::kReplyResolved && flat[0] != protocol::kReplyRejected)) {
    settle(done.get(), false, json_string(texts::kInvalidAnswer).c_str());
    return;
  }
  settle(done.get(), flat[0] == protocol::kReplyResolved, flat + 1);
}

void post_call(const char* text, JSCValue* done, FrameBinding* binding) {
  GObjectPtr<WebKitWebPage> page =
      GObjectPtr<WebKitWebPage>::adopt(static_cast<WebKitWebPage*>(g_weak_ref_get(&binding->page)));
  GObjectPtr<WebKitFrame> frame =
      GObjectPtr<WebKitFrame>::adopt(static_cast<WebKitFrame*>(g_weak_ref_get(&binding->frame)));
  if (!page || !frame || !jsc_value_is_function(done)) {
    if (jsc_value_is_function(done)) settle(done, false, json_string(texts::kFrameGone).c_str());
    return;
  }
  // A bridge kept from a document the frame has since navigated away from
  // would otherwise speak with the address of the frame's new document.
  GObjectPtr<JSCContext> current = GObjectPtr<JSCContext>::adopt(
      webkit_frame_get_js_context_for_script_world(frame.get(), webkit_script_world_get_default()));
  if (current.get() != jsc_value_get_context(done)) {
    settle(done, false, json_string(texts::kFrameGone).c_str());
    return;
  }
  const char* uri = webkit_frame_get_uri(frame.get());
  std::string message_text = protocol::call_header(
      uri ? uri : "", webkit_frame_is_main_frame(frame.get()), binding->document);
  message_text += text ? text : "";
  WebKitUserMessage* message =
      webkit_user_message_new(protocol::kCall, g_variant_new_string(message_text.c_str()));
  webkit_web_page_send_message_to_view(page.get(), message, nullptr, on_call_reply,
                                       g_object_ref(done));
}

void on_ping_reply(GObject* source, GAsyncResult* result, gpointer data) {
  GObjectPtr<JSCValue> done = GObjectPtr<JSCValue>::adopt(static_cast<JSCValue*>(data));
  GObjectPtr<WebKitUserMessage> reply = GObjectPtr<WebKitUserMessage>::adopt(
      webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), result, nullptr));
  GObjectPtr<JSCValue> ignored =
      GObjectPtr<JSCValue>::adopt(jsc_value_function_call(done.get(), G_TYPE_NONE));
}

void post_ping(JSCValue* done, FrameBinding* binding) {
  GObjectPtr<WebKitWebPage> page =
      GObjectPtr<WebKitWebPage>::adopt(static_cast<WebKitWebPage*>(g_weak_ref_get(&binding->page)));
  if (!page || !jsc_value_is_function(done)) return;
  webkit_web_page_send_message_to_view(page.get(),
                                       webkit_user_message_new(protocol::kPing, nullptr), nullptr,
                                       on_ping_reply, g_object_ref(done));
}

void destroy_binding(gpointer data) {
  delete static_cast<FrameBinding*>(data);
}

void define_bridge(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame) {
  GObjectPtr<JSCContext> context =
      GObjectPtr<JSCContext>::adopt(webkit_frame_get_js_context_for_script_world(frame, world));
  GObjectPtr<JSCValue> factory = GObjectPtr<JSCValue>::adopt(jsc_context_evaluate_with_source_uri(
      context.get(), zepra::fw::webext::kBridgeScript,
      static_cast<gssize>(zepra::fw::webext::kBridgeScriptSize), "zepra-bridge.js", 1));
  if (!factory || !jsc_value_is_function(factory.get())) {
    if (JSCException* e = jsc_context_get_exception(context.get())) {
      g_warning("zepra bridge: %s", jsc_exception_get_message(e));
      jsc_context_clear_exception(context.get());
    }
    return;
  }
  const std::uint64_t document = new_document_id();
  GObjectPtr<JSCValue> post = GObjectPtr<JSCValue>::adopt(jsc_value_new_function(
      context.get(), nullptr, as_callback(post_call), new FrameBinding(page, frame, document),
      destroy_binding, G_TYPE_NONE, 2, G_TYPE_STRING, JSC_TYPE_VALUE));
  GObjectPtr<JSCValue> ping = GObjectPtr<JSCValue>::adopt(jsc_value_new_function(
      context.get(), nullptr, as_callback(post_ping), new FrameBinding(page, frame, document),
      destroy_binding, G_TYPE_NONE, 1, JSC_TYPE_VALUE));
  GObjectPtr<JSCValue> deliver = GObjectPtr<JSCValue>::adopt(jsc_value_function_call(
      factory.get(), JSC_TYPE_VALUE, post.get(), JSC_TYPE_VALUE, ping.get(), G_TYPE_NONE));
  if (JSCException* e = jsc_context_get_exception(context.get())) {
    g_warning("zepra bridge: %s", jsc_exception_get_message(e));
    jsc_context_clear_exception(context.get());
    return;
  }
  // Events go to the main frame's document only; a new document replaces the
  // old one's road, so nothing meant for it can reach the next.
  if (webkit_frame_is_main_frame(frame) && deliver && jsc_value_is_function(deliver.get())) {
    page_events()[webkit_web_page_get_id(page)] = PageEvents{document, std::move(deliver)};
  }
}

// "document id \n batch JSON" from the program: parsed by the engine itself,
// not by any global of the page, and handed to the bridge's delivery.
gboolean on_page_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (std::strcmp(webkit_user_message_get_name(message), protocol::kEvents) != 0) return FALSE;
  GVariant* params = webkit_user_message_get_parameters(message);
  if (!params || !g_variant_is_of_type(params, G_VARIANT_TYPE_STRING)) return TRUE;
  const char* text = g_variant_get_string(params, nullptr);
  const char* newline = std::strchr(text, '\n');
  if (!newline) return TRUE;
  const std::uint64_t document = g_ascii_strtoull(text, nullptr, 10);
  auto it = page_events().find(webkit_web_page_get_id(page));
  if (it == page_events().end() || it->second.document != document) return TRUE;
  JSCValue* deliver = it->second.deliver.get();
  JSCContext* context = jsc_value_get_context(deliver);
  GObjectPtr<JSCValue> batch =
      GObjectPtr<JSCValue>::adopt(jsc_value_new_from_json(context, newline + 1));
  if (!batch || !jsc_value_is_array(batch.get())) {
    jsc_context_clear_exception(context);
    return TRUE;
  }
  // The page's handler may remove this page's entry (it cannot, but a new
  // document could be set up from inside it): hold our own reference.
  GObjectPtr<JSCValue> held = GObjectPtr<JSCValue>::ref(deliver);
  GObjectPtr<JSCValue> ignored = GObjectPtr<JSCValue>::adopt(
      jsc_value_function_call(held.get(), JSC_TYPE_VALUE, batch.get(), G_TYPE_NONE));
  if (JSCException* e = jsc_context_get_exception(context)) {
    g_warning("zepra bridge: %s", jsc_exception_get_message(e));
    jsc_context_clear_exception(context);
  }
  return TRUE;
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(
    WebKitWebExtension* extension, const GVariant* user_data) {
  // The program may turn the global script object off; calls then have no road.
  auto* data = const_cast<GVariant*>(user_data);
  if (data && g_variant_is_of_type(data, G_VARIANT_TYPE_BOOLEAN) && !g_variant_get_boolean(data)) {
    return;
  }
  g_signal_connect(
      extension, "page-created",
      as_callback([](WebKitWebExtension*, WebKitWebPage* page, gpointer) {
        g_signal_connect(page, "user-message-received", as_callback(on_page_message), nullptr);
        const guint64 id = webkit_web_page_get_id(page);
        g_object_weak_ref(
            G_OBJECT(page),
            [](gpointer data, GObject*) {
              page_events().erase(static_cast<guint64>(reinterpret_cast<std::uintptr_t>(data)));
            },
            reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(id)));
      }),
      nullptr);
  // Only the page's own world: isolated worlds of other code get no bridge.
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   as_callback([](WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                                  gpointer) { define_bridge(world, page, frame); }),
                   nullptr);
}
