#include "framework/gtk/main_context.hpp"

#include <glib.h>

namespace zepra::fw::gtk {

namespace {

using Job = std::move_only_function<void()>;

void post_at(int priority, Job job) {
  g_idle_add_full(
      priority,
      [](gpointer data) -> gboolean {
        (*static_cast<Job*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Job(std::move(job)), [](gpointer data) { delete static_cast<Job*>(data); });
}

}  // namespace

void post_to_main_context(std::move_only_function<void()> job) {
  // Default priority, like input and the web engine's messages: a flood of
  // posted work then shares each loop iteration instead of starving them.
  post_at(G_PRIORITY_DEFAULT, std::move(job));
}

void post_ahead_of_queued_work(std::move_only_function<void()> job) {
  // The loop dispatches only its most urgent ready sources in an iteration.
  post_at(G_PRIORITY_HIGH, std::move(job));
}

void post_to_main_context_after(std::chrono::milliseconds delay,
                                std::move_only_function<void()> job) {
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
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
