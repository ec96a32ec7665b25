#pragma once

#include <functional>

namespace zepra::fw::gtk {

// Queues `job` on the default main context, behind the work already queued;
// safe from any thread. Needs no backend, so answers that outlive it are safe.
void post_to_main_context(std::move_only_function<void()> job);

// True on the thread that runs the default main context.
bool on_main_context();

}  // namespace zepra::fw::gtk
