#include "framework/event_batch.hpp"

namespace zepra::fw {

std::string page_batch_json(const std::vector<EmittedEvent>& batch,
                            const std::set<std::string>& listened) {
  std::size_t size = 2;
  for (const auto& e : batch) size += e.payload.size() + 1;
  std::string json;
  const std::string* run = nullptr;
  bool listened_run = false;
  for (const auto& e : batch) {
    if (!run || *run != e.name) {
      run = &e.name;
      listened_run = listened.contains(e.name);
      if (!listened_run) continue;
      if (json.empty()) {
        json.reserve(size + 64);
        json += '[';
      } else {
        json += "]],";
      }
      json += '[';
      json += Json(e.name).dump(-1, ' ', false, Json::error_handler_t::replace);
      json += ",[";
    } else if (listened_run) {
      json += ',';
    } else {
      continue;
    }
    json += e.payload.empty() ? "null" : e.payload;
  }
  if (json.empty()) return json;
  json += "]]]";
  return json;
}

}  // namespace zepra::fw
