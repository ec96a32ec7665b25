#include "framework/gtk/main_context.hpp"

#include <glib.h>

namespace zepra::fw::gtk {

void post_to_main_context(std::move_only_function<void()> job) {
  using Job = std::move_only_function<void()>;
  // Default priority, like input and the web engine's messages: a flood of
  // posted work then shares each loop iteration instead of starving them.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Job*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Job(std::move(job)), [](gpointer data) { delete static_cast<Job*>(data); });
}

bool on_main_context() {
  return g_main_context_is_owner(g_main_context_default());
}

}  // namespace zepra::fw::gtk
