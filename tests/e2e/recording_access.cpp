/*
 * Notes each access question with its origin and command, then lets grant_ decide; mutex_ guards
 * the list.
 */
#include "recording_access.hpp"

namespace zepra::e2e {

bool RecordingAccess::allows(const fw::CallOrigin& origin, std::string_view command) const {
  {
    std::lock_guard lock(mutex_);
    asked_.push_back({origin, std::string(command)});
  }
  // Runs after the lock is released, so grant_ may call asked() itself.
  return grant_(origin, command);
}

std::vector<Asked> RecordingAccess::asked() const {
  std::lock_guard lock(mutex_);
  return asked_;
}

std::vector<Asked> RecordingAccess::asked(std::string_view command) const {
  std::lock_guard lock(mutex_);
  std::vector<Asked> out;
  for (const auto& a : asked_) {
    if (a.command == command) out.push_back(a);
  }
  return out;
}

}  // namespace zepra::e2e
