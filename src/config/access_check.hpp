#pragma once

// The access check over the generated access table: a call is admitted when one of the
// command's grants names the calling window and fits the calling page, an own page or a
// remote page that the grant's origin pattern accepts.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/built_in.hpp"
#include "config/origin_pattern.hpp"
#include "framework/access.hpp"
#include "support/result.hpp"

namespace zepra::config {

// True for a page served under the program's own origin.
bool is_own_page(std::string_view page_address);

class BuiltInAccessTable final : public fw::AccessTable {
 public:
  // Compiles every grant's origin pattern; a pattern that does not compile is an error.
  static Result<std::shared_ptr<const BuiltInAccessTable>> create(
      std::span<const CommandGrants> table);

  bool allows(const fw::CallOrigin& origin, std::string_view command) const override;
  // The same decision with the refusal text that the page receives.
  Status check(const fw::CallOrigin& origin, std::string_view command) const;

  std::size_t size() const { return table_.size(); }

 private:
  struct Grant {
    GrantOrigin origin = GrantOrigin::own_pages;
    std::shared_ptr<const OriginPattern> pattern;  // remote grants only
    std::string window;
  };

  BuiltInAccessTable() = default;

  std::map<std::string, std::vector<Grant>, std::less<>> table_;
};

}  // namespace zepra::config
