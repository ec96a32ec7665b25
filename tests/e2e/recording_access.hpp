#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "framework/access.hpp"

namespace zepra::e2e {

// One ask of the access table: who asked, as the engine reported it, and for what.
struct Asked {
  fw::CallOrigin origin;
  std::string command;
};

// Grants what `grant` grants, and records every ask first, so that a test sees
// the origin the engine reported for each call.
class RecordingAccess final : public fw::AccessTable {
 public:
  using Grant = std::function<bool(const fw::CallOrigin&, std::string_view command)>;
  explicit RecordingAccess(Grant grant) : grant_(std::move(grant)) {}

  bool allows(const fw::CallOrigin& origin, std::string_view command) const override;
  std::vector<Asked> asked() const;
  // Only the asks for `command`, in order.
  std::vector<Asked> asked(std::string_view command) const;

 private:
  Grant grant_;
  mutable std::mutex mutex_;  // guards asked_
  mutable std::vector<Asked> asked_;
};

}  // namespace zepra::e2e
