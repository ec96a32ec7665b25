#pragma once

#include <glib.h>

#include <chrono>
#include <functional>

namespace zepra::fw::gtk::testing {

// Runs the default main context, as the loop thread does, until `done`
// holds or `limit` passes; answers `done()`.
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
  while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(timer);
  return done();
}

}  // namespace zepra::fw::gtk::testing
