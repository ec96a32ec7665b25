#include "services/notify.hpp"

namespace zepra::services {

Status native_notify(fw::App& app, state::DesktopState& state, const std::string& id,
                     const std::string& title, const std::string& body) {
  if (id.empty() || title.empty()) return {};
  // The set's lock is taken twice, briefly, and never while showing.
  if (state.was_notified(id)) return {};
  auto shown = app.notifier().show(fw::Notification{title, body});
  // Not recorded, so the page's next request with this id tries again.
  if (!shown) return fail(shown.error());
  state.remember_notified(id);
  return {};
}

}  // namespace zepra::services
