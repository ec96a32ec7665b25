#include "framework/gtk/main_context.hpp"

#include <glib.h>

#include "framework/gtk/thread_hand_off.hpp"

namespace zepra::fw::gtk {

namespace {

using Job = std::move_only_function<void()>;

gboolean run_job(gpointer data) {
  taken_over(data);
  (*static_cast<Job*>(data))();
  return G_SOURCE_REMOVE;
}

void drop_job(gpointer data) {
  taken_over(data);
  delete static_cast<Job*>(data);
}

Job* hand_over(Job job) {
  auto* held = new Job(std::move(job));
  handed_over(held);
  return held;
}

void post_at(int priority, Job job) {
  g_idle_add_full(priority, run_job, hand_over(std::move(job)), drop_job);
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
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_job,
                     hand_over(std::move(job)), drop_job);
}

LoopThread& main_context_thread() {
  static LoopThread thread;
  return thread;
}

bool on_main_context() {
  // Also whichever thread iterates the default context while no backend has
  // claimed it, as the facilities' own tests drive GLib by hand.
  return main_context_thread().is_current() || g_main_context_is_owner(g_main_context_default());
}

}  // namespace zepra::fw::gtk
