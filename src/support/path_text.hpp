#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Paths as text, by POSIX rules (only "/" separates): nothing here looks at the file
// system.
namespace zepra::support::path_text {

// "." and ".." segments resolved, repeated slashes collapsed, a final slash kept; the
// empty path is ".". A relative path keeps the ".." it cannot resolve.
[[nodiscard]] std::string normalize(std::string_view path);
// The non-empty parts joined by "/" and normalized; "." when all are empty.
[[nodiscard]] std::string join(const std::vector<std::string>& parts);
// From the last part back to the first absolute one, then against `base` (an absolute
// path) when none is; normalized, without a final slash.
[[nodiscard]] std::string resolve(const std::vector<std::string>& parts, std::string_view base);
// All but the final component, final slashes ignored: "/a/b/" gives "/a", "a" gives ".".
[[nodiscard]] std::string dirname(std::string_view path);
// The final component, final slashes ignored; `suffix` is cut off when the component
// ends with it and is longer than it.
[[nodiscard]] std::string basename(std::string_view path,
                                   std::optional<std::string_view> suffix = std::nullopt);
// From the last dot of the final component; empty for none, for a dot that only leads,
// and for "..".
[[nodiscard]] std::string extname(std::string_view path);
[[nodiscard]] bool is_absolute(std::string_view path);

}  // namespace zepra::support::path_text
