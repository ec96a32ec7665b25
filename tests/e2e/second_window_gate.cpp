#include "second_window_gate.hpp"

#include <utility>

namespace zepra::e2e {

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
    state_.ready = true;
    waiting.swap(state_.waiting);
  }
  for (auto& responder : waiting) responder.resolve(nullptr);
}

}  // namespace zepra::e2e
