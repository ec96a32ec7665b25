#include "framework/gtk/own_scheme.hpp"

#include <libsoup/soup.h>

#include "framework/gtk/gobject_ptr.hpp"
#include "framework/gtk/texts.hpp"

namespace zepra::fw::gtk {

namespace {

constexpr std::string_view kHost = "localhost";

struct Served {
  int status = 200;
  std::string bytes;
  std::string mime;
};

Served serve_request(const AssetResolver* assets, std::string_view uri) {
  // The request path with its query: everything after "zepra://localhost".
  const auto authority = uri.find("://");
  std::string_view rest = authority == std::string_view::npos ? uri : uri.substr(authority + 3);
  const auto path_start = rest.find_first_of("/?#");
  const std::string_view host = rest.substr(0, path_start);
  std::string_view path = path_start == std::string_view::npos ? "" : rest.substr(path_start);
  if (host != kHost) return {500, texts::unknown_host(host), "text/plain"};
  if (!assets) return {500, std::string(texts::kNoPagesServed), "text/plain"};
  auto asset = assets->serve(path.empty() ? "/" : path);
  if (!asset) return {500, asset.error(), "text/plain"};
  return {200, std::move(asset->bytes), std::move(asset->mime)};
}

struct SchemeData {
  std::shared_ptr<const AssetResolver> assets;
  std::optional<std::string> csp;
};

void handle(WebKitURISchemeRequest* request, gpointer data) {
  const auto* scheme = static_cast<const SchemeData*>(data);
  Served served = serve_request(scheme->assets.get(), webkit_uri_scheme_request_get_uri(request));

  auto* text = new std::string(std::move(served.bytes));
  const gssize length = static_cast<gssize>(text->size());
  GBytes* bytes = g_bytes_new_with_free_func(
      text->data(), text->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, text);
  GObjectPtr<GInputStream> stream =
      GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  g_bytes_unref(bytes);

  GObjectPtr<WebKitURISchemeResponse> response = GObjectPtr<WebKitURISchemeResponse>::adopt(
      webkit_uri_scheme_response_new(stream.get(), length));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(served.status),
                                        served.status == 200 ? "OK" : "Internal Server Error");
  webkit_uri_scheme_response_set_content_type(response.get(), served.mime.c_str());

  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
  const std::string origin = origin_of(view ? webkit_web_view_get_uri(view) : nullptr);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
  if (scheme->csp)
    soup_message_headers_append(headers, "Content-Security-Policy", scheme->csp->c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership

  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_own_scheme(WebKitWebContext* context, std::shared_ptr<const AssetResolver> assets,
                         std::optional<std::string> csp) {
  const std::string scheme(kOwnScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), handle,
                                         new SchemeData{std::move(assets), std::move(csp)},
                                         [](gpointer p) { delete static_cast<SchemeData*>(p); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

std::string own_page_address(std::string_view path) {
  while (path.starts_with('/')) path.remove_prefix(1);
  return std::string(kOwnOrigin) + "/" + std::string(path);
}

std::string origin_of(const char* uri) {
  if (!uri || !*uri) return "null";
  WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(uri);
  if (!origin) return "null";
  gchar* text = webkit_security_origin_to_string(origin);
  std::string result = text ? text : "null";
  g_free(text);
  webkit_security_origin_unref(origin);
  return result;
}

}  // namespace zepra::fw::gtk
