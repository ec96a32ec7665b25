#include "framework/gtk/event_script.hpp"

namespace zepra::fw::gtk {

std::string event_batch_script(const std::vector<EmittedEvent>& batch) {
  std::size_t size = 64;
  for (const auto& e : batch) size += e.name.size() + e.payload.size() + 8;
  std::string script;
  script.reserve(size);
  script += "window.zepraBridge&&window.zepraBridge.__deliver([";
  bool first = true;
  for (const auto& e : batch) {
    if (!first) script += ',';
    first = false;
    script += '[';
    script += Json(e.name).dump(-1, ' ', false, Json::error_handler_t::replace);
    script += ',';
    script += e.payload.empty() ? "null" : e.payload;
    script += ']';
  }
  script += "]);";
  return script;
}

}  // namespace zepra::fw::gtk
