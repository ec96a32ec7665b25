#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "framework/core_modules.hpp"
#include "framework/texts.hpp"
#include "support/path_text.hpp"

namespace zepra::fw {

namespace {

namespace text = support::path_text;

// A required text argument; on failure the call has been rejected.
std::optional<std::string> text_arg(Invocation& call, const char* key) {
  const auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) {
    call.responder.reject(texts::missing_key_message(call.command, key));
    return std::nullopt;
  }
  if (!it->is_string()) {
    call.responder.reject(texts::invalid_args_message(call.command, key, texts::kExpectedString));
    return std::nullopt;
  }
  return it->get<std::string>();
}

std::optional<std::vector<std::string>> texts_arg(Invocation& call, const char* key) {
  const auto it = call.args.find(key);
  if (it == call.args.end() || it->is_null()) {
    call.responder.reject(texts::missing_key_message(call.command, key));
    return std::nullopt;
  }
  std::vector<std::string> out;
  if (it->is_array()) {
    for (const auto& item : *it) {
      if (!item.is_string()) break;
      out.push_back(item.get<std::string>());
    }
    if (out.size() == it->size()) return out;
  }
  call.responder.reject(
      texts::invalid_args_message(call.command, key, texts::kExpectedStringArray));
  return std::nullopt;
}

// What a relative path is resolved against: the program's working folder.
std::string working_folder() {
  std::error_code error;
  auto folder = std::filesystem::current_path(error);
  return error ? std::string("/") : folder.string();
}

}  // namespace

bool handle_path_command(Invocation& call, std::string_view name) {
  if (!name.starts_with("path|")) return false;
  name.remove_prefix(5);
  if (name == "join" || name == "resolve") {
    const auto parts = texts_arg(call, "paths");
    if (!parts) return true;
    call.responder.resolve(name == "join" ? text::join(*parts)
                                          : text::resolve(*parts, working_folder()));
    return true;
  }
  if (name == "resolve_directory") {
    const auto directory = text_arg(call, "directory");
    if (!directory) return true;
    const auto path = text_arg(call, "path");
    if (!path) return true;
    call.responder.resolve(text::resolve({*directory, *path}, working_folder()));
    return true;
  }
  if (name != "basename" && name != "dirname" && name != "extname" && name != "is_absolute" &&
      name != "normalize") {
    return false;
  }
  const auto path = text_arg(call, "path");
  if (!path) return true;
  if (name == "basename") {
    std::optional<std::string> suffix;
    if (auto ext = call.args.find("ext"); ext != call.args.end() && !ext->is_null()) {
      if (!ext->is_string()) {
        call.responder.reject(
            texts::invalid_args_message(call.command, "ext", texts::kExpectedString));
        return true;
      }
      suffix = ext->get<std::string>();
    }
    call.responder.resolve(text::basename(*path, suffix));
  } else if (name == "dirname") {
    call.responder.resolve(text::dirname(*path));
  } else if (name == "extname") {
    call.responder.resolve(text::extname(*path));
  } else if (name == "is_absolute") {
    call.responder.resolve(text::is_absolute(*path));
  } else {
    call.responder.resolve(text::normalize(*path));
  }
  return true;
}

}  // namespace zepra::fw
