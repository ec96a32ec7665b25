/*
 * Lets a wait call and a ready report meet in either order: an early wait is parked with its
 * responder, a late one is answered at once.
 */
#include "second_window_gate.hpp"

#include <utility>

namespace zepra::e2e {

bool SecondWindowGate::take(fw::Invocation& call) {
  if (call.command == "e2e_wait_second") {
    wait(std::move(call.responder));
    return true;
  }
  if (call.command == "e2e_report" && call.args.value("step", "") == "second-ready") {
    call.responder.resolve(nullptr);
    ready();
    return true;
  }
  return false;
}

void SecondWindowGate::wait(fw::Responder responder) {
  {
    std::lock_guard lock(mutex_);
    if (!state_.ready) {
      state_.waiting.push_back(std::move(responder));
      return;
    }
  }
  responder.resolve(nullptr);
}

void SecondWindowGate::ready() {
  std::vector<fw::Responder> waiting;
  {
    std::lock_guard lock(mutex_);
    // Flag and list change under one lock, so a concurrent wait either lands in the swapped list
    // or sees the flag; none stays parked.
    state_.ready = true;
    waiting.swap(state_.waiting);
  }
  for (auto& responder : waiting) responder.resolve(nullptr);
}

}  // namespace zepra::e2e
