#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/json.hpp"
#include "support/result.hpp"

namespace zepra::state {

using Json = fw::Json;

struct OperationProgress {
  std::string id;
  std::string kind;
  std::string title;
  std::string status;
  std::string stage;
  std::string detail;
  std::uint8_t percent = 0;
  std::optional<std::string> current;
  std::optional<std::uint64_t> completed;
  std::optional<std::uint64_t> total;
  std::optional<std::uint64_t> started_at;  // JSON key startedAt
  std::optional<std::uint64_t> updated_at;  // JSON key updatedAt
  bool operator==(const OperationProgress&) const = default;
};

struct GameEntry {
  std::string name;
  std::string label;
  std::string state;
  std::uint64_t players = 0;
  bool operator==(const GameEntry&) const = default;
};

struct ServerStatus {
  bool healthy = false;
  std::string detail;
  bool operator==(const ServerStatus&) const = default;
};

struct TransferProgress {
  std::string id;
  std::string name;
  std::string direction;  // "upload" or "download"
  std::uint64_t transferred = 0;
  std::uint64_t total = 0;
  std::string status;  // "running" or "completed"
  std::optional<std::string> path;
  std::optional<std::string> error;
  bool operator==(const TransferProgress&) const = default;
};

struct SelectedFile {
  std::string id;
  std::string name;
  std::uint64_t size = 0;
  bool operator==(const SelectedFile&) const = default;
};

// Writing: compact objects, keys in field order, every key, absent values as
// null, UTF-8 unescaped.
Json to_json(const OperationProgress& value);
Json to_json(const ServerStatus& value);
Json to_json(const TransferProgress& value);
Json to_json(const SelectedFile& value);
Json to_json(const std::vector<OperationProgress>& values);
Json to_json(const std::vector<SelectedFile>& values);

// The compact JSON text of a record (or of a list, as an array).
std::string to_json_text(const Json& value);
std::string serialize_operation_progress(const OperationProgress& value);
std::string serialize_server_status(const ServerStatus& value);
std::string serialize_transfer_progress(const TransferProgress& value);
std::string serialize_selected_file(const SelectedFile& value);

// Reading from an already parsed argument value. A record comes as an object
// (by key) or as an array of its fields in order; the failure is the reader's
// message naming what was expected.
Result<OperationProgress> read_operation_progress_from_object(const Json& value);
Result<OperationProgress> read_operation_progress_from_array(const Json& value);
Result<GameEntry> read_game_entry_from_object(const Json& value);
Result<GameEntry> read_game_entry_from_array(const Json& value);
Result<std::vector<OperationProgress>> read_operation_progress_list(const Json& value);
Result<std::vector<GameEntry>> read_game_entry_list(const Json& value);

// One record or list in either form.
Result<OperationProgress> read_operation(const Json& value);
Result<GameEntry> read_game(const Json& value);
inline Result<std::vector<OperationProgress>> read_operations(const Json& value) {
  return read_operation_progress_list(value);
}
inline Result<std::vector<GameEntry>> read_games(const Json& value) {
  return read_game_entry_list(value);
}
// Only for code that reads its own "server-status" payloads back (tests, tools).
Result<ServerStatus> read_server_status(const Json& value);

}  // namespace zepra::state
