#pragma once

// Every text the support helpers report, in one place. Failures reach the user as
// they are, or as the detail of a message from a layer above.

#include <cstddef>
#include <string>
#include <string_view>

namespace zepra::support::texts {

// The minisign checks; the headlines are shown to the user as they are.
inline constexpr std::string_view kWrongKey =
    "The signature was created with a different key than the one provided.";
inline constexpr std::string_view kInvalidSignature = "Invalid signature";
inline constexpr std::string_view kInvalidGlobalSignature =
    "Invalid signature: the trusted comment does not match its signature";
inline constexpr std::string_view kInvalidEncoding = "Invalid encoding in minisign data";
inline constexpr std::string_view kUnsupportedAlgorithm = "Unsupported signature algorithm";
inline constexpr std::string_view kInvalidPublicKey = "Invalid public key";
inline constexpr std::string_view kUnsupportedKeyAlgorithm = "Unsupported public key algorithm";
inline constexpr std::string_view kUndecodableSignature = "Unable to decode signature: ";
inline constexpr std::string_view kUndecodablePublicKey = "Unable to decode public key: ";
inline constexpr std::string_view kSodiumUnavailable =
    "The cryptography library could not be initialised";
// What a minisign key or signature failed on, after the headline text.
inline constexpr std::string_view kLinesMissing = "lines are missing";
inline constexpr std::string_view kTextAfterEnd = "unexpected text after the end";
inline constexpr std::string_view kUntrustedCommentTooLong = "the untrusted comment is too long";
inline constexpr std::string_view kKeyWrongLength = "the key has the wrong length";
inline constexpr std::string_view kNoUntrustedComment =
    "the first line is not an untrusted comment";
inline constexpr std::string_view kNoTrustedComment = "the third line is not a trusted comment";
inline constexpr std::string_view kTrustedCommentTooLong = "the trusted comment is too long";
inline constexpr std::string_view kSignatureWrongLength = "the signature has the wrong length";
inline constexpr std::string_view kGlobalSignatureWrongLength =
    "the trusted comment signature has the wrong length";

// URL parsing.
inline constexpr std::string_view kIpv4TooManyParts = "IPv4 address with more than four parts";
inline constexpr std::string_view kIpv4PartNotNumber =
    "IPv4 address with a part that is not a number";
inline constexpr std::string_view kIpv4PartOutOfRange = "IPv4 address part out of range";
inline constexpr std::string_view kInvalidIpv6 = "invalid IPv6 address";
inline constexpr std::string_view kIdnaUnavailable = "international domain names are unavailable";
inline constexpr std::string_view kInvalidIdn = "invalid international domain name";
inline constexpr std::string_view kEmptyDomain = "empty domain";
inline constexpr std::string_view kInvalidDomain = "invalid domain";
inline constexpr std::string_view kInvalidHost = "invalid host";
inline constexpr std::string_view kNotAbsoluteUrl = "not an absolute URL";
inline constexpr std::string_view kCredentialsWithoutHost = "credentials without a host";
inline constexpr std::string_view kPortWithoutHost = "port without a host";
inline constexpr std::string_view kMissingHost = "missing host";
inline constexpr std::string_view kPortOutOfRange = "port out of range";
inline constexpr std::string_view kInvalidPort = "invalid port";

// URL patterns.
inline constexpr std::string_view kPatternWithoutProtocol = "URL pattern without a protocol";
inline constexpr std::string_view kPatternRegexGroups =
    "regular-expression groups are not supported in URL patterns";
inline constexpr std::string_view kPatternLoneBackslash = "URL pattern ends in a lone backslash";
inline constexpr std::string_view kPatternBareColon =
    "URL pattern with a \":\" that starts no group name";
inline constexpr std::string_view kPatternInvalidProtocol = "invalid protocol in URL pattern";
inline constexpr std::string_view kPatternPortOutOfRange = "port out of range in URL pattern";
inline constexpr std::string_view kPatternInvalidPort = "invalid port in URL pattern";
inline constexpr std::string_view kPatternInvalidHostname = "invalid hostname in URL pattern";
inline constexpr std::string_view kPatternInvalidIpv6Hostname =
    "invalid IPv6 hostname in URL pattern";
inline constexpr std::string_view kPatternInvalidPathname = "invalid pathname in URL pattern";
inline constexpr std::string_view kInvalidPattern = "invalid URL pattern";
inline constexpr std::string_view kPatternModifiers = "modifiers are not supported in URL patterns";
inline constexpr std::string_view kPatternNamedGroups =
    "named groups are not supported in URL patterns";
inline constexpr std::string_view kPatternGroups = "groups are not supported in URL patterns";

// Base64.
inline constexpr std::string_view kBase64BadLength =
    "invalid Base64 text: length is not a multiple of 4";
inline constexpr std::string_view kBase64BadCharacter =
    "invalid Base64 text: character outside the alphabet";
inline constexpr std::string_view kBase64Invalid = "invalid Base64 text";

// The HTTP client's details, after the kind's phrase.
inline constexpr std::string_view kUnsupportedScheme = "unsupported scheme";
inline constexpr std::string_view kTimedOut = "timed out";
inline constexpr std::string_view kIdleLimit = "no data within the idle limit";
inline constexpr std::string_view kTransportFailure = "transport failure";
inline constexpr std::string_view kNoResponse = "no response";
inline constexpr std::string_view kNoTlsClose = "connection ended without TLS close";
inline constexpr std::string_view kTooManyRedirects = "too many redirects";
inline constexpr std::string_view kHeadHandlerFailed = "head handler failed";
inline constexpr std::string_view kBodyHandlerFailed = "body handler failed";
inline constexpr std::string_view kBodySourceFailed = "body source failed";
inline constexpr std::string_view kBodySourceOverran = "body source overran its buffer";
inline constexpr std::string_view kCallbackThrew = "callback threw";

// The HTTP client's phrase for each kind of failure.
inline constexpr std::string_view kHttpBuilder = "builder error";
inline constexpr std::string_view kHttpRequest = "error sending request";
inline constexpr std::string_view kHttpRedirect = "error following redirect";
inline constexpr std::string_view kHttpBody = "request or response body error";
inline constexpr std::string_view kHttpDecode = "error decoding response body";
inline constexpr std::string_view kHttpUpgrade = "error upgrading connection";
inline constexpr std::string_view kHttpCancelled = "request cancelled";
inline constexpr std::string_view kForUrl = " for url (";

inline std::string refused_redirect(std::string_view location) {
  return "refused redirect to " + std::string(location);
}

inline std::string callback_threw(std::string_view what) {
  return "callback threw: " + std::string(what);
}

inline std::string body_ended_early(std::size_t pulled, std::size_t declared) {
  return "body ended after " + std::to_string(pulled) + " of " + std::to_string(declared) +
         " bytes";
}

// Installer packages and the Downloads folder.
inline constexpr std::string_view kInvalidInstallerFormat = "invalid updater binary format";
inline constexpr std::string_view kDownloadsFolderNotFound =
    "Windows-Downloadordner wurde nicht gefunden";

inline std::string unsafe_installer_entry(std::string_view name) {
  std::string text(kInvalidInstallerFormat);
  text += ": the archive entry \"";
  text += name;
  text += "\" points outside the archive's folder";
  return text;
}

// Semantic versions: the version as given, then why it is not one.
inline std::string invalid_version(std::string_view text, std::string_view why) {
  std::string message = "Invalid semantic version \"";
  message += text;
  message += "\": ";
  message += why;
  return message;
}
inline constexpr std::string_view kNotMajorMinorPatch = "expected major.minor.patch";
inline std::string version_not_a_number(std::string_view part) {
  return std::string(part) + " version is not a number";
}
inline std::string version_leading_zero(std::string_view part) {
  return std::string(part) + " version has a leading zero";
}
inline std::string empty_identifier(std::string_view part) {
  return "empty " + std::string(part) + " identifier";
}
inline std::string identifier_bad_character(std::string_view part, std::string_view id) {
  return "invalid character in " + std::string(part) + " identifier \"" + std::string(id) + "\"";
}
inline std::string identifier_leading_zero(std::string_view part, std::string_view id) {
  return "numeric " + std::string(part) + " identifier \"" + std::string(id) +
         "\" has a leading zero";
}

// The signed release against the one the endpoint announced.
inline std::string signed_for_other_version(std::string_view signed_version,
                                            std::string_view announced_version) {
  std::string message = "The update was signed for version ";
  message += signed_version;
  message += " but the update endpoint announced version ";
  message += announced_version;
  message +=
      ". The endpoint response may have been tampered with to force installing a different "
      "release.";
  return message;
}

// A system error: its own text and its number.
inline constexpr std::string_view kUnknownOsError = "Unknown error";
inline std::string os_error(std::string_view message, int number) {
  return std::string(message) + " (os error " + std::to_string(number) + ")";
}

}  // namespace zepra::support::texts
