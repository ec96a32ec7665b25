#include "framework/gtk/event_script.hpp"

namespace zepra::fw::gtk {

namespace {

// Appends `text` as the body of a double-quoted script string. Line
// terminators and "<" are escaped too, so the string cannot end the script.
void append_escaped(std::string& out, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '<':
        out += "\\x3c";
        break;
      case '\xe2':
        // U+2028 and U+2029 end a line in older script grammars.
        if (i + 2 < text.size() && text[i + 1] == '\x80' &&
            (text[i + 2] == '\xa8' || text[i + 2] == '\xa9')) {
          out += text[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";
          i += 2;
        } else {
          out += c;
        }
        break;
      default:
        out += c;
    }
  }
}

}  // namespace

std::string event_batch_script(const std::vector<EmittedEvent>& batch) {
  // The batch travels as one JSON text that the page parses at once (parsing
  // data is several times cheaper for the engine than compiling it as code),
  // with each run of one event name sent as [name, [payload, ...]].
  std::string json;
  std::size_t size = 2;
  for (const auto& e : batch) size += e.payload.size() + 1;
  json.reserve(size + 64);
  json += '[';
  const std::string* run = nullptr;
  for (const auto& e : batch) {
    if (!run || *run != e.name) {
      if (run) json += "]],";
      json += '[';
      json += Json(e.name).dump(-1, ' ', false, Json::error_handler_t::replace);
      json += ",[";
      run = &e.name;
    } else {
      json += ',';
    }
    json += e.payload.empty() ? "null" : e.payload;
  }
  if (run) json += "]]";
  json += ']';

  std::string script;
  script.reserve(json.size() + json.size() / 4 + 96);
  script += "window.zepraBridge&&window.zepraBridge.__deliver(JSON.parse(\"";
  append_escaped(script, json);
  script += "\"));";
  return script;
}

}  // namespace zepra::fw::gtk
