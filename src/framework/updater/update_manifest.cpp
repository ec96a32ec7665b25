#include "framework/updater/update_manifest.hpp"

#include <string>

#include "framework/json.hpp"
#include "framework/texts.hpp"
#include "framework/updater/rfc3339.hpp"
#include "support/http_error.hpp"

namespace zepra::fw {
namespace {

// A manifest needs three levels; the limit leaves room for keys it does not use.
constexpr int kMaxManifestDepth = 32;

struct Package {
  std::string url;
  std::string signature;
};

// Unreadable manifests report like a body the HTTP client could not decode.
std::unexpected<std::string> undecodable(std::string_view why) {
  std::string message(support::http_error_phrase(support::HttpErrorKind::Decode));
  message += ": ";
  message += why;
  return fail(std::move(message));
}

Result<std::string> required_string(const Json& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end())
    return undecodable(std::string(texts::kMissingField) + texts::quoted(key));
  if (!it->is_string()) return undecodable(texts::quoted(key) + std::string(texts::kNotAString));
  return it->get<std::string>();
}

// Absent and null both mean "not given".
Result<std::optional<std::string>> optional_string(const Json& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) return undecodable(texts::quoted(key) + std::string(texts::kNotAString));
  return it->get<std::string>();
}

Result<Package> read_package(const Json& object) {
  auto url = required_string(object, "url");
  if (!url) return fail(url.error());
  auto signature = required_string(object, "signature");
  if (!signature) return fail(signature.error());
  return Package{std::move(*url), std::move(*signature)};
}

// Every entry must be readable, also those of other platforms.
Result<std::optional<Package>> choose_platform(const Json& platforms) {
  if (!platforms.is_object()) {
    return undecodable(texts::quoted("platforms") + std::string(texts::kNotAnObjectField));
  }
  std::optional<Package> chosen;
  std::size_t chosen_rank = kUpdatePlatformKeys.size();
  for (const auto& [key, entry] : platforms.items()) {
    if (!entry.is_object()) {
      return undecodable(texts::quoted(key) + std::string(texts::kNotAnObjectField));
    }
    auto package = read_package(entry);
    if (!package) return fail(package.error());
    for (std::size_t rank = 0; rank < chosen_rank; ++rank) {
      if (key == kUpdatePlatformKeys[rank]) {
        chosen = std::move(*package);
        chosen_rank = rank;
        break;
      }
    }
  }
  return chosen;
}

// A deeper value is dropped as it is read, so nothing ever copies or frees it
// level by level on the stack; the depth is reported before any later fault.
Result<Json> parse_json(std::string_view body) {
  bool too_deep = false;
  const auto limit_depth = [&too_deep](int depth, Json::parse_event_t event, Json&) {
    const bool opens =
        event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
    if (opens && depth >= kMaxManifestDepth) too_deep = true;
    return !too_deep;
  };
  std::optional<std::string> error;
  Json parsed;
  if (const std::size_t nul = json_nul_at(body); nul != std::string_view::npos) {
    return undecodable(std::string(texts::kInvalidJson) + std::to_string(nul + 1));
  }
  try {
    parsed = Json::parse(body, limit_depth);
  } catch (const Json::parse_error& e) {
    error = std::string(texts::kInvalidJson) + std::to_string(e.byte);
  } catch (const Json::exception&) {
    // The reader's only other refusal: a number beyond the range of a double.
    error = std::string(texts::kNumberOutOfRange);
  }
  if (too_deep) return undecodable(texts::kTooDeep);
  if (error) return undecodable(*error);
  return parsed;
}

}  // namespace

Result<std::optional<UpdateInfo>> read_update_manifest(std::string_view body,
                                                       const support::SemanticVersion& current) {
  auto parsed = parse_json(body);
  if (!parsed) return fail(parsed.error());
  const Json& manifest = *parsed;
  if (!manifest.is_object()) return undecodable(texts::kNotAnObject);

  auto version_text = required_string(manifest, "version");
  if (!version_text) return fail(version_text.error());
  // Release tags are often written "v1.2.3".
  auto version = support::parse_semver(support::strip_v_prefix(*version_text));
  if (!version) return undecodable(version.error());

  auto notes = optional_string(manifest, "notes");
  if (!notes) return fail(notes.error());
  auto pub_date = optional_string(manifest, "pub_date");
  if (!pub_date) return fail(pub_date.error());
  if (*pub_date && !is_rfc3339_date_time(**pub_date)) {
    return undecodable(texts::quoted(**pub_date) + std::string(texts::kBadPubDate));
  }

  std::optional<Package> package;
  if (const auto platforms = manifest.find("platforms"); platforms != manifest.end()) {
    auto chosen = choose_platform(*platforms);
    if (!chosen) return fail(chosen.error());
    package = std::move(*chosen);
  } else {
    auto top_level = read_package(manifest);
    if (!top_level) return fail(top_level.error());
    package = std::move(*top_level);
  }

  if (!(*version > current)) return std::nullopt;
  if (!package) return fail(texts::no_platform_found(kUpdatePlatformKeys));
  return UpdateInfo{support::to_string(*version), std::move(*notes), std::move(*pub_date),
                    std::move(package->url), std::move(package->signature)};
}

}  // namespace zepra::fw
