#pragma once

#include <glib.h>

#include <chrono>
#include <functional>

namespace zepra::fw::gtk::testing {

// Runs the default main context, as the loop thread does, until `done`
// holds or `limit` passes; answers `done()`. A short tick re-checks `done`
// when it turns true without any source of the context firing.
inline bool pump_until(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  bool expired = false;
  guint timer = g_timeout_add(
      static_cast<guint>(limit.count()),
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &expired);
  guint tick = g_timeout_add(
      10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tick);
  if (!expired) g_source_remove(timer);
  return done();
}

}  // namespace zepra::fw::gtk::testing
