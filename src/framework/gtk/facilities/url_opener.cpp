#include "framework/gtk/facilities/factories.hpp"
#include "framework/gtk/texts.hpp"
#include "framework/unavailable.hpp"

namespace zepra::fw::gtk {

// Registered but called by nothing and granted to no page, so it stays closed
// rather than handing outside addresses to the system's opener.
std::unique_ptr<UrlOpener> make_linux_url_opener(const UrlOpenerOptions&) {
  return unavailable_url_opener(std::string(texts::kOpeningUnavailable));
}

}  // namespace zepra::fw::gtk
