#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.hpp"
#include "support/url.hpp"

namespace zepra::support {

// The components of a URL pattern, each pattern text or absent; an absent component
// becomes the wildcard "*" when the pattern is built.
struct UrlPatternInit {
  std::optional<std::string> protocol{};
  std::optional<std::string> username{};
  std::optional<std::string> password{};
  std::optional<std::string> hostname{};
  std::optional<std::string> port{};
  std::optional<std::string> pathname{};
  std::optional<std::string> search{};
  std::optional<std::string> hash{};
};

// Splits a pattern written as one URL-like string into its components, the way the URL
// Pattern standard's constructor-string parser does: "https://host/*" gives protocol
// "https", hostname "host", port "" and pathname "/*", and leaves the rest absent.
[[nodiscard]] Result<UrlPatternInit> parse_url_pattern_string(std::string_view text);

// A URL pattern in the URL Pattern standard's syntax, limited to literal text, "\"
// escapes and the "*" wildcard (any run of characters, the empty one included), which may
// carry a "*" modifier of its own ("**"); named groups, regular expressions, "{...}" and
// other modifiers are refused when built. Every pattern comes from `create`.
class UrlPattern {
 public:
  // From one string, which must name a protocol (there is no base URL).
  [[nodiscard]] static Result<UrlPattern> create(std::string_view text);
  [[nodiscard]] static Result<UrlPattern> create(const UrlPatternInit& init);

  // Whether every component of the URL matches the pattern's component whole. A text that
  // does not parse as an absolute URL matches nothing.
  [[nodiscard]] bool test(std::string_view url) const;
  [[nodiscard]] bool test(const Url& url) const;

  // Each component's pattern text in canonical form.
  const std::string& protocol() const { return protocol_.text(); }
  const std::string& username() const { return username_.text(); }
  const std::string& password() const { return password_.text(); }
  const std::string& hostname() const { return hostname_.text(); }
  const std::string& port() const { return port_.text(); }
  const std::string& pathname() const { return pathname_.text(); }
  const std::string& search() const { return search_.text(); }
  const std::string& hash() const { return hash_.text(); }

  // One component: literal text and wildcards, in the order the pattern gives them.
  class Component {
   public:
    enum class Piece {
      literal,
      any,             // "*": any run of characters, the empty one included
      slash_then_any,  // "/**" in a path: nothing, or "/" and any run after it
    };
    struct Part {
      Piece piece;
      std::string text;  // the literal's canonical text
    };

    Component(std::vector<Part> parts, std::string text)
        : parts_(std::move(parts)), text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    bool matches(std::string_view value) const;

   private:
    std::vector<Part> parts_;
    std::string text_;
  };

 private:
  UrlPattern(Component protocol, Component username, Component password, Component hostname,
             Component port, Component pathname, Component search, Component hash)
      : protocol_(std::move(protocol)),
        username_(std::move(username)),
        password_(std::move(password)),
        hostname_(std::move(hostname)),
        port_(std::move(port)),
        pathname_(std::move(pathname)),
        search_(std::move(search)),
        hash_(std::move(hash)) {}

  Component protocol_;
  Component username_;
  Component password_;
  Component hostname_;
  Component port_;
  Component pathname_;
  Component search_;
  Component hash_;
};

}  // namespace zepra::support
