/*
 * Turns records into JSON values and then into text. Each serialize function picks the to_json
 * overload for its record type and hands the result to to_json_text, where the output format is
 * set once for all of them.
 */
#include "state/records.hpp"

namespace zepra::state {

namespace {

// Tests whether a value is present, not what it is, so a present 0 is written as 0 and not as
// null.
template <class T>
Json or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

template <class T>
Json array_of(const std::vector<T>& values) {
  // Starts from an explicit array, so that an empty vector is written as [] and not as null.
  Json out = Json::array();
  for (const auto& v : values) out.push_back(to_json(v));
  return out;
}

}  // namespace

// Keys are inserted in field order; the ordered JSON type keeps that order.
Json to_json(const OperationProgress& v) {
  // These keys must match those in the reader's field table; renaming one here alone would make
  // the reader miss a required field or silently skip an optional one.
  Json out = Json::object();
  out["id"] = v.id;
  out["kind"] = v.kind;
  out["title"] = v.title;
  out["status"] = v.status;
  out["stage"] = v.stage;
  out["detail"] = v.detail;
  // The JSON library takes an 8-bit unsigned value as a number, so 42 is written as 42 and not as
  // a character.
  out["percent"] = v.percent;
  out["current"] = or_null(v.current);
  out["completed"] = or_null(v.completed);
  out["total"] = or_null(v.total);
  out["startedAt"] = or_null(v.started_at);
  out["updatedAt"] = or_null(v.updated_at);
  return out;
}

Json to_json(const ServerStatus& v) {
  Json out = Json::object();
  out["healthy"] = v.healthy;
  out["detail"] = v.detail;
  return out;
}

Json to_json(const TransferProgress& v) {
  Json out = Json::object();
  out["id"] = v.id;
  out["name"] = v.name;
  out["direction"] = v.direction;
  out["transferred"] = v.transferred;
  out["total"] = v.total;
  out["status"] = v.status;
  out["path"] = or_null(v.path);
  out["error"] = or_null(v.error);
  return out;
}

Json to_json(const SelectedFile& v) {
  Json out = Json::object();
  out["id"] = v.id;
  out["name"] = v.name;
  out["size"] = v.size;
  return out;
}

Json to_json(const std::vector<OperationProgress>& values) {
  return array_of(values);
}

Json to_json(const std::vector<SelectedFile>& values) {
  return array_of(values);
}

// An indent of -1 puts everything on one line, and false leaves non-ASCII characters unescaped.
// The library's default error handler would throw on invalid UTF-8.
std::string to_json_text(const Json& value) {
  // Compact, UTF-8 as is; texts that reached a record are valid UTF-8, and
  // anything else is replaced rather than failing the write.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string serialize_operation_progress(const OperationProgress& value) {
  return to_json_text(to_json(value));
}

// A healthy status with the detail "ok" gives {"healthy":true,"detail":"ok"}.
std::string serialize_server_status(const ServerStatus& value) {
  return to_json_text(to_json(value));
}

std::string serialize_transfer_progress(const TransferProgress& value) {
  return to_json_text(to_json(value));
}

std::string serialize_selected_file(const SelectedFile& value) {
  return to_json_text(to_json(value));
}

}  // namespace zepra::state
