#pragma once

#include <mutex>
#include <vector>

#include "framework/command.hpp"

namespace zepra::e2e {

// Holds the main page's wait for the second window until that window's page
// has said it is ready; safe from any thread.
class SecondWindowGate {
 public:
  // Takes the two calls of the hand-over, "e2e_wait_second" from the main page
  // and "e2e_report" of the step "second-ready" from the second; false for any
  // other call.
  bool take(fw::Invocation& call);

 private:
  // Answers at once when the second page is ready, else once it is.
  void wait(fw::Responder responder);
  void ready();

  struct State {
    bool ready = false;
    std::vector<fw::Responder> waiting;
  };
  std::mutex mutex_;  // guards state_
  State state_;
};

}  // namespace zepra::e2e
