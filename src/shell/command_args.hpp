#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/command.hpp"
#include "state/records.hpp"
#include "support/result.hpp"

namespace zepra::shell {

// Reads a call's JSON arguments by key. A missing or unreadable value gives
// the framework's invalid-arguments message naming the key and the command.
class CommandArgs {
 public:
  explicit CommandArgs(const fw::Invocation& call) : call_(call) {}

  Result<std::string> text(std::string_view key) const;
  Result<bool> boolean(std::string_view key) const;
  Result<std::uint64_t> u64(std::string_view key) const;
  Result<std::vector<state::OperationProgress>> operations(std::string_view key) const;
  Result<std::vector<state::GameEntry>> games(std::string_view key) const;

 private:
  template <class T, class Reader>
  Result<T> read(std::string_view key, Reader reader) const;

  const fw::Invocation& call_;
};

}  // namespace zepra::shell
