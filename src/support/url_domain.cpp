#include <unicode/uidna.h>

#include <algorithm>
#include <memory>
#include <string>

#include "support/ascii.hpp"
#include "support/texts.hpp"
#include "support/url_host.hpp"

namespace zepra::support {
namespace {

constexpr std::string_view kForbiddenHostCodePoints{"\0\t\n\r #/:<>?@[\\]^|", 17};

bool is_forbidden_domain_code_point(unsigned char c) {
  return c <= 0x1F || c == '%' || c == 0x7F ||
         kForbiddenHostCodePoints.find(static_cast<char>(c)) != std::string_view::npos;
}

bool starts_with_ace_prefix(std::string_view label) {
  return label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' &&
         label[2] == '-' && label[3] == '-';
}

template <typename Visit>
bool any_label(std::string_view domain, Visit visit) {
  for (std::size_t start = 0;;) {
    const std::size_t dot = domain.find('.', start);
    if (visit(domain.substr(start, dot == std::string_view::npos ? dot : dot - start))) return true;
    if (dot == std::string_view::npos) return false;
    start = dot + 1;
  }
}

// URLs take domains with CheckHyphens and VerifyDnsLength off and UseSTD3ASCIIRules off
// (the forbidden code points are checked afterwards instead), but with the bidi and joiner
// rules on and without transitional mapping.
constexpr uint32_t kOptions = UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                              UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE;

// What ICU reports for the checks that URLs leave off: hyphen places, empty labels and
// lengths.
constexpr uint32_t kIgnoredErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                    UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                    UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

struct IdnaCloser {
  void operator()(UIDNA* idna) const { uidna_close(idna); }
};

// The processor is immutable once open, so one serves every thread.
const UIDNA* processor() {
  static const std::unique_ptr<UIDNA, IdnaCloser> idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* opened = uidna_openUTS46(kOptions, &status);
    return std::unique_ptr<UIDNA, IdnaCloser>(U_SUCCESS(status) ? opened : nullptr);
  }();
  return idna.get();
}

using Convert = int32_t (*)(const UIDNA*, const char*, int32_t, char*, int32_t, UIDNAInfo*,
                            UErrorCode*);

Result<std::string> run(Convert convert, std::string_view input) {
  const UIDNA* idna = processor();
  if (idna == nullptr) return fail(texts::kIdnaUnavailable);
  std::string out(input.size() * 4 + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = convert(idna, input.data(), static_cast<int32_t>(input.size()),
                                   out.data(), static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(length), '\0');
      continue;
    }
    if (U_FAILURE(status) || (info.errors & ~kIgnoredErrors) != 0) break;
    out.resize(static_cast<std::size_t>(length));
    return out;
  }
  return fail(texts::kInvalidIdn);
}

// With CheckHyphens off a label may hold hyphens anywhere, but one that only decodes to
// another "xn--" label still may not pass; ICU files that under the hyphen checks.
bool decodes_to_ace_label(std::string_view ascii) {
  if (!any_label(ascii, starts_with_ace_prefix)) return false;
  const auto unicode = run(uidna_nameToUnicodeUTF8, ascii);
  return !unicode || any_label(*unicode, starts_with_ace_prefix);
}

}  // namespace

Result<std::string> domain_to_ascii(std::string_view domain) {
  std::string out;
  const bool plain_ascii =
      std::ranges::all_of(domain, [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
      !any_label(domain, starts_with_ace_prefix);
  if (plain_ascii) {
    // What the full processing does to such a domain: lower it.
    out.assign(domain);
    for (char& c : out) c = ascii_lower(c);
  } else {
    auto ascii = run(uidna_nameToASCII_UTF8, domain);
    if (!ascii) return ascii;
    if (decodes_to_ace_label(*ascii)) return fail(texts::kInvalidIdn);
    out = std::move(*ascii);
  }
  if (out.empty()) return fail(texts::kEmptyDomain);
  for (const char c : out) {
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) {
      return fail(texts::kInvalidDomain);
    }
  }
  return out;
}

}  // namespace zepra::support
