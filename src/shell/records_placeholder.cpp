#include "shell/records.hpp"

// Replaced by the page records reader and writer.
namespace zepra::shell {

Json to_json(const OperationProgress& v) {
  return Json{{"id", v.id},       {"kind", v.kind},     {"title", v.title},    {"status", v.status},
              {"stage", v.stage}, {"detail", v.detail}, {"percent", v.percent}};
}
Json to_json(const ServerStatus& v) {
  return Json{{"healthy", v.healthy}, {"detail", v.detail}};
}
Json to_json(const TransferProgress& v) {
  return Json{{"id", v.id},
              {"name", v.name},
              {"direction", v.direction},
              {"transferred", v.transferred},
              {"total", v.total},
              {"status", v.status},
              {"path", v.path ? Json(*v.path) : Json(nullptr)},
              {"error", v.error ? Json(*v.error) : Json(nullptr)}};
}
Json to_json(const SelectedFile& v) {
  return Json{{"id", v.id}, {"name", v.name}, {"size", v.size}};
}
Json to_json(const std::vector<OperationProgress>& values) {
  Json out = Json::array();
  for (const auto& v : values) out.push_back(to_json(v));
  return out;
}
Json to_json(const std::vector<SelectedFile>& values) {
  Json out = Json::array();
  for (const auto& v : values) out.push_back(to_json(v));
  return out;
}
Result<OperationProgress> read_operation(const Json&) {
  return fail("not implemented");
}
Result<GameEntry> read_game(const Json&) {
  return fail("not implemented");
}
Result<std::vector<OperationProgress>> read_operations(const Json&) {
  return fail("not implemented");
}
Result<std::vector<GameEntry>> read_games(const Json&) {
  return fail("not implemented");
}
Result<ServerStatus> read_server_status(const Json&) {
  return fail("not implemented");
}

}  // namespace zepra::shell
