// The page records the program reads from a page's arguments. Input: JSON.
// Checked: a record read in either form (object or array of fields) is
// written and read back unchanged, its JSON text too, and a game entry reads
// the same from its object and its array form.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "state/records.hpp"

namespace {

namespace state = zepra::state;
using state::Json;
using zepra::fuzz::check;

void check_operation(const state::OperationProgress& op) {
  const auto back = state::read_operation(state::to_json(op));
  check(back.has_value() && *back == op, "an operation survives writing", op.id);
  const auto text = state::serialize_operation_progress(op);
  const auto from_text = state::read_operation(Json::parse(text, nullptr, false));
  check(from_text.has_value() && *from_text == op, "an operation survives its text", text);
}

void check_game(const state::GameEntry& game) {
  const Json object = {
      {"name", game.name}, {"label", game.label}, {"state", game.state}, {"players", game.players}};
  const Json array = Json::array({game.name, game.label, game.state, game.players});
  const auto from_object = state::read_game(object);
  const auto from_array = state::read_game(array);
  check(from_object.has_value() && *from_object == game, "a game reads from its object", game.name);
  check(from_array.has_value() && *from_array == game, "a game reads from its array", game.name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Json value =
      Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
  if (value.is_discarded()) return 0;

  if (auto op = state::read_operation(value)) check_operation(*op);
  if (auto ops = state::read_operations(value)) {
    for (const auto& op : *ops) check_operation(op);
    const auto back = state::read_operations(state::to_json(*ops));
    check(back.has_value() && *back == *ops, "a list of operations survives writing");
  }
  if (auto game = state::read_game(value)) check_game(*game);
  if (auto games = state::read_games(value)) {
    for (const auto& game : *games) check_game(game);
  }
  if (auto status = state::read_server_status(value)) {
    const auto back = state::read_server_status(state::to_json(*status));
    check(back.has_value() && *back == *status, "a server status survives writing");
  }
  return 0;
}
