// The web-process side of the command bridge: defines the page bridge in every
// frame and forwards calls to the program together with the address of the
// frame that made them, which page script cannot change.
#include <webkit2/webkit-web-extension.h>

#include <string>

#include "framework/gtk/gobject_ptr.hpp"
#include "framework/webext/bridge_protocol.hpp"
#include "framework/webext/embedded_script.hpp"

namespace {

using zepra::fw::gtk::as_callback;
using zepra::fw::gtk::GObjectPtr;
namespace protocol = zepra::fw::bridge_protocol;

// The frame a bridge belongs to; weak, as page script can keep the bridge of
// a removed frame alive.
struct FrameBinding {
  GWeakRef page;
  GWeakRef frame;

  FrameBinding(WebKitWebPage* p, WebKitFrame* f) {
    g_weak_ref_init(&page, p);
    g_weak_ref_init(&frame, f);
  }
  ~FrameBinding() {
    g_weak_ref_clear(&page);
    g_weak_ref_clear(&frame);
  }
};

void settle(JSCValue* done, bool ok, const char* json) {
  GObjectPtr<JSCValue> result = GObjectPtr<JSCValue>::adopt(jsc_value_function_call(
      done, G_TYPE_BOOLEAN, ok ? TRUE : FALSE, G_TYPE_STRING, json, G_TYPE_NONE));
}

std::string json_string(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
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
    settle(done.get(), false, json_string(error ? error->message : "no answer").c_str());
    if (error) g_error_free(error);
    return;
  }
  GVariant* params = webkit_user_message_get_parameters(reply.get());
  if (!params || !g_variant_is_of_type(params, G_VARIANT_TYPE(protocol::kReplySignature))) {
    settle(done.get(), false, "\"invalid answer from the program\"");
    return;
  }
  gboolean ok = FALSE;
  const char* json = nullptr;
  g_variant_get(params, "(b&s)", &ok, &json);
  settle(done.get(), ok, json);
}

void post_call(const char* command, const char* args, JSCValue* done, FrameBinding* binding) {
  GObjectPtr<WebKitWebPage> page =
      GObjectPtr<WebKitWebPage>::adopt(static_cast<WebKitWebPage*>(g_weak_ref_get(&binding->page)));
  GObjectPtr<WebKitFrame> frame =
      GObjectPtr<WebKitFrame>::adopt(static_cast<WebKitFrame*>(g_weak_ref_get(&binding->frame)));
  if (!page || !frame || !jsc_value_is_function(done)) {
    if (jsc_value_is_function(done)) settle(done, false, "\"the frame is gone\"");
    return;
  }
  // A bridge kept from a document the frame has since navigated away from
  // would otherwise speak with the address of the frame's new document.
  GObjectPtr<JSCContext> current = GObjectPtr<JSCContext>::adopt(
      webkit_frame_get_js_context_for_script_world(frame.get(), webkit_script_world_get_default()));
  if (current.get() != jsc_value_get_context(done)) {
    settle(done, false, "\"the frame is gone\"");
    return;
  }
  const char* uri = webkit_frame_get_uri(frame.get());
  GVariant* params = g_variant_new(protocol::kCallSignature, uri ? uri : "",
                                   webkit_frame_is_main_frame(frame.get()), command ? command : "",
                                   args ? args : "{}");
  WebKitUserMessage* message = webkit_user_message_new(protocol::kCall, params);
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
  GObjectPtr<JSCValue> post = GObjectPtr<JSCValue>::adopt(jsc_value_new_function(
      context.get(), nullptr, as_callback(post_call), new FrameBinding(page, frame),
      destroy_binding, G_TYPE_NONE, 3, G_TYPE_STRING, G_TYPE_STRING, JSC_TYPE_VALUE));
  GObjectPtr<JSCValue> ping = GObjectPtr<JSCValue>::adopt(jsc_value_new_function(
      context.get(), nullptr, as_callback(post_ping), new FrameBinding(page, frame),
      destroy_binding, G_TYPE_NONE, 1, JSC_TYPE_VALUE));
  GObjectPtr<JSCValue> defined = GObjectPtr<JSCValue>::adopt(jsc_value_function_call(
      factory.get(), JSC_TYPE_VALUE, post.get(), JSC_TYPE_VALUE, ping.get(), G_TYPE_NONE));
  if (JSCException* e = jsc_context_get_exception(context.get())) {
    g_warning("zepra bridge: %s", jsc_exception_get_message(e));
    jsc_context_clear_exception(context.get());
  }
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
  // Only the page's own world: isolated worlds of other code get no bridge.
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   as_callback([](WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                                  gpointer) { define_bridge(world, page, frame); }),
                   nullptr);
}
