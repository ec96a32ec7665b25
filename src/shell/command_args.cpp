#include "shell/command_args.hpp"

#include <limits>

#include "state/json_values.hpp"

namespace zepra::shell {

template <class T, class Reader>
Result<T> CommandArgs::read(std::string_view key, Reader reader) const {
  const std::string name(key);
  const fw::Json& args = call_.args;
  // Arguments that are not an object hold no keys at all.
  const auto found = args.is_object() ? args.find(name) : args.end();
  if (!args.is_object() || found == args.end()) {
    return fail(fw::texts::invalid_args_message(
        call_.command, name, fw::texts::missing_key_message(call_.command, name)));
  }
  Result<T> value = reader(*found);
  if (!value) return fail(fw::texts::invalid_args_message(call_.command, name, value.error()));
  return value;
}

Result<std::string> CommandArgs::text(std::string_view key) const {
  return read<std::string>(key, &state::read_text);
}

Result<bool> CommandArgs::boolean(std::string_view key) const {
  return read<bool>(key, &state::read_bool);
}

Result<std::uint64_t> CommandArgs::u64(std::string_view key) const {
  return read<std::uint64_t>(key, [](const fw::Json& v) {
    return state::read_whole(v, std::numeric_limits<std::uint64_t>::max(), state::kU64);
  });
}

Result<std::vector<state::OperationProgress>> CommandArgs::operations(std::string_view key) const {
  return read<std::vector<state::OperationProgress>>(key, &state::read_operation_progress_list);
}

Result<std::vector<state::GameEntry>> CommandArgs::games(std::string_view key) const {
  return read<std::vector<state::GameEntry>>(key, &state::read_game_entry_list);
}

}  // namespace zepra::shell
