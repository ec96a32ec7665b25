/*
 * Turns text into a Url with a state machine that walks the cleaned input byte by byte. parse_url
 * builds a parser for a single run, whose states between them fill the components, copy missing
 * ones from the base, or fail with a reason. A state hands a byte on to the next one by stepping
 * the position back, since the loop advances it after each step. Whether the scheme is special
 * decides how backslashes, empty hosts and query encoding are treated, so the scheme is set before
 * the states that depend on it.
 */
#include "support/url.hpp"

#include <cstddef>

#include "support/ascii.hpp"
#include "support/texts.hpp"
#include "support/url_host.hpp"
#include "support/url_percent.hpp"
#include "support/utf8.hpp"

namespace zepra::support {
namespace {

// Lies outside the 0 to 255 that at() returns for real bytes, so a NUL byte inside the input is
// not taken for the end.
constexpr int kEof = -1;

enum class State {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view s) {
  return is_windows_drive_letter(s) && s[1] == ':';
}

// The drive counts only as a whole segment: "C:/x" and "C|" match, "C:x" does not.
bool starts_with_windows_drive_letter(std::string_view s) {
  return s.size() >= 2 && is_windows_drive_letter(s.substr(0, 2)) &&
         (s.size() == 2 || s[2] == '/' || s[2] == '\\' || s[2] == '?' || s[2] == '#');
}

bool is_single_dot_segment(std::string_view s) {
  return s == "." || equals_ignoring_ascii_case(s, "%2e");
}

// The path state tests its buffer without decoding it, so the encoded spellings are matched here
// too: "/a/%2E%2e/b" ends up as "/b".
bool is_double_dot_segment(std::string_view s) {
  return s == ".." || equals_ignoring_ascii_case(s, ".%2e") ||
         equals_ignoring_ascii_case(s, "%2e.") || equals_ignoring_ascii_case(s, "%2e%2e");
}

// Leading and trailing C0 controls and spaces go, and tabs and newlines anywhere, so that
// addresses pasted with surrounding whitespace or wrapped over lines still parse.
std::string clean_input(std::string_view input) {
  const auto is_c0_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!input.empty() && is_c0_or_space(input.front())) input.remove_prefix(1);
  while (!input.empty() && is_c0_or_space(input.back())) input.remove_suffix(1);
  std::string out;
  out.reserve(input.size());
  for (const char c : input) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return to_valid_utf8(out);
}

// Appends the byte `c`, percent-encoded when `set` holds it.
void append_encoded(std::string& out, int c, PercentEncodeSet set) {
  const char b = static_cast<char>(c);
  percent_encode_append(out, std::string_view(&b, 1), set);
}

}  // namespace

// Good for one run, because run() moves the result out. The base is borrowed and must outlive that
// run. It is null for an absolute parse; the states that read it unchecked are entered only after
// no_scheme or scheme has found it set.
class UrlParser {
 public:
  UrlParser(std::string_view input, const Url* base) : input_(clean_input(input)), base_(base) {}

  Result<Url> run();

 private:
  int at(std::ptrdiff_t i) const {
    return i >= 0 && i < size() ? static_cast<unsigned char>(input_[i]) : kEof;
  }
  std::ptrdiff_t size() const { return static_cast<std::ptrdiff_t>(input_.size()); }
  std::string_view from(std::ptrdiff_t i) const {
    return i < size() ? std::string_view(input_).substr(i) : std::string_view();
  }
  bool special() const { return url_.is_special(); }
  void shorten_path();
  void copy_authority_from_base();
  // "?" opens the query and "#" the fragment; true when `c` was one of the two.
  bool opened_query_or_fragment(int c, State& state);

  std::string input_;
  const Url* base_;
  Url url_;
};

void UrlParser::shorten_path() {
  auto& path = url_.path_;
  if (url_.scheme_ == "file" && path.size() == 1 && is_normalized_windows_drive_letter(path[0]))
    return;
  if (!path.empty()) path.pop_back();
}

void UrlParser::copy_authority_from_base() {
  url_.username_ = base_->username_;
  url_.password_ = base_->password_;
  url_.host_ = base_->host_;
  url_.port_ = base_->port_;
}

// An opened component is empty rather than absent, which keeps "a?" distinct from "a" and gives
// the query and fragment states a string to append to.
bool UrlParser::opened_query_or_fragment(int c, State& state) {
  if (c == '?') {
    url_.query_ = "";
    state = State::query;
  } else if (c == '#') {
    url_.fragment_ = "";
    state = State::fragment;
  } else {
    return false;
  }
  return true;
}

Result<Url> UrlParser::run() {
  State state = State::scheme_start;
  // Depending on the state, holds the lower-cased scheme, the raw authority, host or port text, or
  // the encoded path segment. It is emptied before the next component, save where file_host passes
  // a drive on to path.
  std::string buffer;
  bool at_sign_seen = false;
  bool inside_brackets = false;
  bool password_token_seen = false;

  // The end is a step of its own: at p == size() the current state sees kEof and can finish its
  // component. A state that steps back there keeps the loop going, so the next state sees kEof as
  // well.
  for (std::ptrdiff_t p = 0;; ++p) {
    const int c = at(p);
    const bool slash_like = c == '/' || (c == '\\' && special());
    const bool ends_authority =
        c == kEof || c == '/' || c == '?' || c == '#' || (c == '\\' && special());
    switch (state) {
      case State::scheme_start:
        if (is_ascii_alpha(c)) {
          buffer += ascii_lower(c);
          state = State::scheme;
        } else {
          state = State::no_scheme;
          --p;
        }
        break;

      case State::scheme:
        if (is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.') {
          buffer += ascii_lower(c);
        } else if (c == ':') {
          url_.scheme_ = std::move(buffer);
          buffer.clear();
          // Tested before the other special schemes because file has its own states for hosts and
          // drives.
          if (url_.scheme_ == "file") {
            state = State::file;
          } else if (special() && base_ && base_->scheme_ == url_.scheme_) {
            state = State::special_relative_or_authority;
          } else if (special()) {
            state = State::special_authority_slashes;
          } else if (at(p + 1) == '/') {
            state = State::path_or_authority;
            ++p;
          } else {
            url_.opaque_path_ = "";
            state = State::opaque_path;
          }
        } else {
          // Not a scheme after all: read the whole input again as a relative reference.
          buffer.clear();
          state = State::no_scheme;
          p = -1;
        }
        break;

      case State::no_scheme:
        // A base such as "mailto:x" has no segments to resolve against, so just a fragment like
        // "#a" can be combined with it.
        if (!base_ || (base_->opaque_path_ && c != '#')) return fail(texts::kNotAbsoluteUrl);
        if (base_->opaque_path_) {
          url_.scheme_ = base_->scheme_;
          url_.opaque_path_ = base_->opaque_path_;
          url_.query_ = base_->query_;
          url_.fragment_ = "";
          state = State::fragment;
        } else {
          state = base_->scheme_ == "file" ? State::file : State::relative;
          --p;
        }
        break;

      case State::special_relative_or_authority:
        if (c == '/' && at(p + 1) == '/') {
          state = State::special_authority_ignore_slashes;
          ++p;
        } else {
          state = State::relative;
          --p;
        }
        break;

      case State::path_or_authority:
        if (c == '/') {
          state = State::authority;
        } else {
          state = State::path;
          --p;
        }
        break;

      case State::relative:
        // Set first, because special() in the next test reads it.
        url_.scheme_ = base_->scheme_;
        if (c == '/' || (c == '\\' && special())) {
          state = State::relative_slash;
        } else {
          copy_authority_from_base();
          url_.path_ = base_->path_;
          url_.query_ = base_->query_;
          if (!opened_query_or_fragment(c, state) && c != kEof) {
            // Against a base path and query of "/a/b?q", the reference "c" drops both "q" and "b"
            // and gives "/a/c"; an empty reference keeps them.
            url_.query_.reset();
            shorten_path();
            state = State::path;
            --p;
          }
        }
        break;

      case State::relative_slash:
        if (special() && (c == '/' || c == '\\')) {
          state = State::special_authority_ignore_slashes;
        } else if (c == '/') {
          state = State::authority;
        } else {
          copy_authority_from_base();
          state = State::path;
          --p;
        }
        break;

      case State::special_authority_slashes:
        state = State::special_authority_ignore_slashes;
        if (c == '/' && at(p + 1) == '/') {
          ++p;
        } else {
          --p;
        }
        break;

      case State::special_authority_ignore_slashes:
        if (c != '/' && c != '\\') {
          state = State::authority;
          --p;
        }
        break;

      case State::authority:
        if (c == '@') {
          // An earlier "@" turned out to belong to the credentials: in "u@v@h" the first "@"
          // stores "u", the second adds "%40v", and h is left as the host.
          if (at_sign_seen) buffer.insert(0, "%40");
          at_sign_seen = true;
          for (const char b : buffer) {
            // Just the first ":" splits the name from the password. The flag outlives the buffer,
            // so later colons, even after another "@", go into the password.
            if (b == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            append_encoded(password_token_seen ? url_.password_ : url_.username_, b,
                           PercentEncodeSet::userinfo);
          }
          buffer.clear();
        } else if (ends_authority) {
          if (at_sign_seen && buffer.empty()) return fail(texts::kCredentialsWithoutHost);
          // Goes back so that the host state reads the bytes since the last "@" again; the extra 1
          // makes up for the loop's advance. Counting from the start of the authority "u@host/", p
          // is 6 and the buffer holds 4 bytes, so p becomes 1 and the next step reads 2. This
          // relies on the buffer holding the raw bytes one for one.
          p -= static_cast<std::ptrdiff_t>(buffer.size()) + 1;
          buffer.clear();
          state = State::host;
        } else {
          buffer += static_cast<char>(c);
        }
        break;

      case State::host:
        if (c == ':' && !inside_brackets) {
          if (buffer.empty()) return fail(texts::kPortWithoutHost);
          auto host = parse_host(buffer, !special());
          if (!host) return fail(host.error());
          url_.host_ = std::move(*host);
          buffer.clear();
          state = State::port;
        } else if (ends_authority) {
          --p;
          if (special() && buffer.empty()) return fail(texts::kMissingHost);
          auto host = parse_host(buffer, !special());
          if (!host) return fail(host.error());
          url_.host_ = std::move(*host);
          buffer.clear();
          state = State::path_start;
        } else {
          if (c == '[') inside_brackets = true;
          if (c == ']') inside_brackets = false;
          buffer += static_cast<char>(c);
        }
        break;

      case State::port:
        if (is_ascii_digit(c)) {
          buffer += static_cast<char>(c);
        } else if (ends_authority) {
          if (!buffer.empty()) {
            unsigned long port = 0;
            for (const char d : buffer) {
              port = port * 10 + static_cast<unsigned long>(d - '0');
              // Tested after each digit, so a long run of digits fails before the value can
              // overflow. Leading zeros pass: "00080" is 80.
              if (port > 65535) return fail(texts::kPortOutOfRange);
            }
            if (default_port(url_.scheme_) == port) {
              url_.port_.reset();
            } else {
              url_.port_ = static_cast<std::uint16_t>(port);
            }
            buffer.clear();
          }
          state = State::path_start;
          --p;
        } else {
          return fail(texts::kInvalidPort);
        }
        break;

      case State::file:
        url_.scheme_ = "file";
        url_.host_ = "";
        if (c == '/' || c == '\\') {
          state = State::file_slash;
        } else if (base_ && base_->scheme_ == "file") {
          url_.host_ = base_->host_;
          url_.path_ = base_->path_;
          url_.query_ = base_->query_;
          if (!opened_query_or_fragment(c, state) && c != kEof) {
            url_.query_.reset();
            // A reference with its own drive, such as "file:D:/y", replaces the whole base path,
            // not just its last segment.
            if (starts_with_windows_drive_letter(from(p))) {
              url_.path_.clear();
            } else {
              shorten_path();
            }
            state = State::path;
            --p;
          }
        } else {
          state = State::path;
          --p;
        }
        break;

      case State::file_slash:
        if (c == '/' || c == '\\') {
          state = State::file_host;
        } else {
          if (base_ && base_->scheme_ == "file") {
            url_.host_ = base_->host_;
            if (!starts_with_windows_drive_letter(from(p)) && !base_->path_.empty() &&
                is_normalized_windows_drive_letter(base_->path_[0])) {
              url_.path_.push_back(base_->path_[0]);
            }
          }
          state = State::path;
          --p;
        }
        break;

      case State::file_host:
        if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --p;
          if (is_windows_drive_letter(buffer)) {
            // "file://C:/x" names a drive, not a host; the buffer becomes the first segment.
            state = State::path;
          } else if (buffer.empty()) {
            url_.host_ = "";
            state = State::path_start;
          } else {
            auto host = parse_host(buffer, false);
            if (!host) return fail(host.error());
            if (*host == "localhost") host->clear();
            url_.host_ = std::move(*host);
            buffer.clear();
            state = State::path_start;
          }
        } else {
          buffer += static_cast<char>(c);
        }
        break;

      case State::path_start:
        if (special()) {
          state = State::path;
          if (c != '/' && c != '\\') --p;
        } else if (!opened_query_or_fragment(c, state) && c != kEof) {
          state = State::path;
          if (c != '/') --p;
        }
        break;

      case State::path:
        if (c == kEof || slash_like || c == '?' || c == '#') {
          if (is_double_dot_segment(buffer)) {
            shorten_path();
            // A dot segment that ends the path leaves an empty segment behind, which keeps the
            // trailing slash: "/a/b/.." becomes "/a/".
            if (!slash_like) url_.path_.emplace_back();
          } else if (is_single_dot_segment(buffer)) {
            if (!slash_like) url_.path_.emplace_back();
          } else {
            // Storing "C|" as "C:" is what lets shorten_path recognise the drive and keep it.
            if (url_.scheme_ == "file" && url_.path_.empty() && is_windows_drive_letter(buffer))
              buffer[1] = ':';
            url_.path_.push_back(std::move(buffer));
          }
          buffer.clear();
          opened_query_or_fragment(c, state);
        } else {
          append_encoded(buffer, c, PercentEncodeSet::path);
        }
        break;

      case State::opaque_path:
        if (opened_query_or_fragment(c, state)) break;
        if (c == ' ' && (at(p + 1) == '?' || at(p + 1) == '#')) {
          // Kept as a bare space it would be lost when the query or fragment is removed.
          *url_.opaque_path_ += "%20";
        } else if (c != kEof) {
          append_encoded(*url_.opaque_path_, c, PercentEncodeSet::c0_control);
        }
        break;

      case State::query:
        // A further "?" is ordinary query text; just "#" ends the query before the input does.
        if (c == '#') {
          url_.fragment_ = "";
          state = State::fragment;
        } else if (c != kEof) {
          append_encoded(*url_.query_, c,
                         special() ? PercentEncodeSet::special_query : PercentEncodeSet::query);
        }
        break;

      case State::fragment:
        if (c != kEof) {
          append_encoded(*url_.fragment_, c, PercentEncodeSet::fragment);
        }
        break;
    }
    if (p >= size()) break;
  }
  return std::move(url_);
}

Result<Url> parse_url(std::string_view input) {
  return UrlParser(input, nullptr).run();
}

// The result holds copies of what it takes from `base`, so the base need not outlive it.
Result<Url> parse_url(std::string_view input, const Url& base) {
  return UrlParser(input, &base).run();
}

}  // namespace zepra::support
