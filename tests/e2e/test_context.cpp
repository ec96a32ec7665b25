/*
 * Fills framework structures with the fixed values and arguments that test runs share, and tells
 * whether a URL lies under the own origin.
 */
#include "test_context.hpp"

#include <utility>

namespace zepra::e2e {

fw::AppContext test_context(std::string identifier) {
  fw::AppContext ctx;
  ctx.product_name = "ZEPRA Control Center";
  ctx.identifier = std::move(identifier);
  ctx.package = {"ZEPRA Control Center", "1.0.16", "ZEPRA", "", "zepra-control-center"};
  return ctx;
}

fw::WindowConfig test_window(std::string label, std::string url, std::string title, int width,
                             int height) {
  fw::WindowConfig window;
  window.label = std::move(label);
  window.url = std::move(url);
  window.title = std::move(title);
  window.width = width;
  window.height = height;
  return window;
}

bool is_own_page(std::string_view url) {
  // Without the closing slash, a longer host name that merely begins with the own origin would
  // match too.
  const std::string own = std::string(fw::kOwnOrigin) + "/";
  return url.starts_with(own);
}

}  // namespace zepra::e2e
