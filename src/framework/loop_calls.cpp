/*
 * Lets waiting worker calls go when the loop ends: end() closes the registry under its lock, then
 * abandons each registered call that is still alive.
 */
#include "framework/loop_calls.hpp"

#include <algorithm>

namespace zepra::fw {

void LoopCallBase::abandon() {
  std::lock_guard lock(mutex_);
  // A call that has finished keeps its value.
  if (state_ != State::Waiting) return;
  state_ = State::Abandoned;
  changed_.notify_all();
}

bool LoopCalls::add(const std::shared_ptr<LoopCallBase>& call) {
  std::lock_guard lock(mutex_);
  if (registry_.ended) return false;
  // Expired entries are pruned on each add, so they do not pile up.
  std::erase_if(registry_.waiting, [](const auto& weak) { return weak.expired(); });
  registry_.waiting.push_back(call);
  return true;
}

void LoopCalls::end() {
  std::vector<std::weak_ptr<LoopCallBase>> waiting;
  {
    std::lock_guard lock(mutex_);
    registry_.ended = true;
    waiting.swap(registry_.waiting);
  }
  // Runs on the swapped-out list after the registry lock is released, so no call's mutex is taken
  // under it.
  for (const auto& weak : waiting) {
    if (auto call = weak.lock()) call->abandon();
  }
}

}  // namespace zepra::fw
