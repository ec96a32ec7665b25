#pragma once

#include <mutex>
#include <vector>

#include "framework/command.hpp"

namespace zepra::e2e {

// Holds the main page's wait for the second window until that window's page
// has said it is ready; safe from any thread.
class SecondWindowGate {
 public:
  // Answers at once when the second page is ready, else once it is.
  void wait(fw::Responder responder);
  void ready();

 private:
  struct State {
    bool ready = false;
    std::vector<fw::Responder> waiting;
  };
  std::mutex mutex_;  // guards state_
  State state_;
};

}  // namespace zepra::e2e
