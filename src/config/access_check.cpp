#include "config/access_check.hpp"

#include <algorithm>

#include "framework/context.hpp"

namespace zepra::config {

bool is_own_page(std::string_view page_address) {
  if (!page_address.starts_with(fw::kOwnOrigin)) return false;
  const auto rest = page_address.substr(fw::kOwnOrigin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

Result<std::shared_ptr<const BuiltInAccessTable>> BuiltInAccessTable::create(
    std::span<const CommandGrants> table) {
  std::shared_ptr<BuiltInAccessTable> result(new BuiltInAccessTable());
  // Every grant of one capability shares the same few patterns; compile each text once.
  std::map<std::string, std::shared_ptr<const OriginPattern>, std::less<>> compiled;
  for (const auto& entry : table) {
    std::vector<Grant> grants;
    for (const auto& definition : entry.grants) {
      Grant grant{definition.origin, nullptr, std::string(definition.window)};
      if (definition.origin == GrantOrigin::remote) {
        auto found = compiled.find(definition.pattern);
        if (found == compiled.end()) {
          auto pattern = OriginPattern::compile(definition.pattern);
          if (!pattern) return fail(pattern.error());
          found = compiled
                      .emplace(std::string(definition.pattern),
                               std::make_shared<const OriginPattern>(std::move(*pattern)))
                      .first;
        }
        grant.pattern = found->second;
      }
      grants.push_back(std::move(grant));
    }
    result->table_.emplace(std::string(entry.command), std::move(grants));
  }
  return std::shared_ptr<const BuiltInAccessTable>(std::move(result));
}

bool BuiltInAccessTable::allows(const fw::CallOrigin& origin, std::string_view command) const {
  const auto entry = table_.find(command);
  if (entry == table_.end()) return false;
  const bool own = is_own_page(origin.url);
  return std::any_of(entry->second.begin(), entry->second.end(), [&](const Grant& grant) {
    if (grant.window != origin.window) return false;
    if (grant.origin == GrantOrigin::own_pages) return own;
    return !own && grant.pattern->matches(origin.url);
  });
}

Status BuiltInAccessTable::check(const fw::CallOrigin& origin, std::string_view command) const {
  if (allows(origin, command)) return {};
  return fail(fw::texts::not_allowed_message(command));
}

}  // namespace zepra::config
