#pragma once

#include <chrono>
#include <functional>

#include "framework/loop_thread.hpp"

namespace zepra::fw::gtk {

// Queues `job` on the default main context, behind the work already queued;
// safe from any thread. Needs no backend, so answers that outlive it are safe.
void post_to_main_context(std::move_only_function<void()> job);

// Like post_to_main_context, once `delay` has passed.
void post_to_main_context_after(std::chrono::milliseconds delay,
                                std::move_only_function<void()> job);

// Queues `job` so that it runs before any work queued at the usual priority,
// even work queued earlier: the start-up job, which has to come before
// anything other threads handed to the loop while it was being built.
void post_ahead_of_queued_work(std::move_only_function<void()> job);

// The thread that owns the default main context: GTK's, claimed by the
// backend on the thread that starts GTK.
LoopThread& main_context_thread();

// True on the thread that runs the default main context.
bool on_main_context();

}  // namespace zepra::fw::gtk
