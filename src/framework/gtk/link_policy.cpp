#include "framework/gtk/link_policy.hpp"

#include "support/ascii.hpp"

namespace zepra::fw::gtk {

namespace {

bool opener_scheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string_view scheme = url.substr(0, colon);
  for (std::string_view known : {"http", "https", "mailto", "tel"}) {
    if (support::equals_ignoring_ascii_case(scheme, known)) return true;
  }
  return false;
}

}  // namespace

bool hands_to_url_opener(const LinkClick& click) {
  if (!opener_scheme(click.url)) return false;
  if (click.ctrl || click.shift) return true;
  return click.new_window && click.button == 1 && !click.alt && !click.super;
}

}  // namespace zepra::fw::gtk
