/*
 * Builds the web engine's context on the folders derived from the application identifier, or a
 * plain default context when no such folders can be had.
 */
#include "framework/gtk/web_data_context.hpp"

#include "framework/gtk/web_data_folders.hpp"

namespace zepra::fw::gtk {

GObjectPtr<WebKitWebContext> make_persistent_web_context(const std::string& identifier) {
  const auto folders = web_data_folders(identifier);
  if (!folders) return GObjectPtr<WebKitWebContext>::adopt(webkit_web_context_new());
  auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(
      webkit_website_data_manager_new("base-data-directory", folders->data.c_str(),
                                      "base-cache-directory", folders->cache.c_str(), nullptr));
  // Cookies are kept in memory only unless told where to go.
  webkit_cookie_manager_set_persistent_storage(
      webkit_website_data_manager_get_cookie_manager(manager.get()), folders->cookies.c_str(),
      WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  // The context keeps its own reference to the manager, so the local one may be dropped on return.
  return GObjectPtr<WebKitWebContext>::adopt(
      webkit_web_context_new_with_website_data_manager(manager.get()));
}

}  // namespace zepra::fw::gtk
