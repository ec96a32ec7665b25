/*
 * Takes a page's flat message apart in two steps. read_page_call cuts it at the first three
 * newlines into the frame address, a main-frame flag with the document number, the command name as
 * JSON, and the argument text, which it leaves unparsed. read_page_arguments parses that text
 * separately, after checking its Unicode, depth and value count. page_call_message joins the same
 * parts into one message. A refusal comes back as a failed result that carries its text.
 */
#include "framework/page_call.hpp"

#include "framework/json_depth.hpp"
#include "framework/unicode_text.hpp"
#include "framework/webext/bridge_protocol.hpp"
#include "support/json_depth.hpp"

namespace zepra::fw {

namespace {

// Reads decimal digits only and writes `out` only on success. Twenty digits is the length of the
// largest 64-bit value, 18446744073709551615, so longer input is refused even if it starts with
// zeros.
bool read_document(std::string_view digits, std::uint64_t& out) {
  if (digits.empty() || digits.size() > 20) return false;
  std::uint64_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    const std::uint64_t next = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Some twenty-digit numbers still overflow. Multiplication then wraps, and dividing by ten no
    // longer gives the earlier value back.
    if (next / 10 != value) return false;
    value = next;
  }
  out = value;
  return true;
}

// More than `limit` values (and object keys) in JSON text, counted by the
// separators and openings outside strings; a scan before parsing.
bool json_values_over(std::string_view text, std::size_t limit) {
  // Starts at one for the outermost value. `{"a":[1,2]}` has one each of `{`, `:`, `[` and `,`, so
  // it counts as five: object, key, array and two numbers. An empty `[]` counts as two, slightly
  // more than it holds.
  std::size_t count = 1;
  support::scan_json_structure(text, [&](char c, int) {
    if (c == ',' || c == ':' || c == '[' || c == '{') ++count;
    return count <= limit;
  });
  return count > limit;
}

}  // namespace

Result<PageCallHead> read_page_call(std::string window, std::string_view message) {
  if (message.size() > kMaxPageMessageBytes)
    return fail(texts::message_too_large_message(message.size(), kMaxPageMessageBytes));
  const std::size_t uri_end = message.find('\n');
  if (uri_end == std::string_view::npos) return fail(texts::kMalformedCall);
  const std::size_t doc_end = message.find('\n', uri_end + 1);
  // The second line needs at least the flag character; with an empty line, the flag read below
  // would be the newline itself.
  if (doc_end == std::string_view::npos || doc_end < uri_end + 2) {
    return fail(texts::kMalformedCall);
  }
  const char flag = message[uri_end + 1];
  std::uint64_t document = 0;
  if ((flag != '0' && flag != '1') ||
      !read_document(message.substr(uri_end + 2, doc_end - uri_end - 2), document)) {
    return fail(texts::kMalformedCall);
  }
  const std::size_t name_end = message.find('\n', doc_end + 1);
  if (name_end == std::string_view::npos) return fail(texts::kMalformedCall);
  const std::string_view name_json = message.substr(doc_end + 1, name_end - doc_end - 1);
  // Before parsing, which would refuse it with a message quoting the name.
  if (!is_well_formed_json_text(name_json)) return fail(texts::kNameNotUnicode);
  Json name = parse_json_text(name_json);
  if (name.is_discarded() || !name.is_string()) return fail(texts::kMalformedCall);

  PageCallHead head;
  head.origin.window = std::move(window);
  head.origin.url = std::string(message.substr(0, uri_end));
  head.origin.main_frame = flag == '1';
  head.origin.document = document;
  head.command = name.get<std::string>();
  // The rest is taken whole, so newlines inside the arguments survive. The other fields are
  // copies, but this view is valid only while the caller's message buffer lives.
  head.args_text = message.substr(name_end + 1);
  return head;
}

Result<Json> read_page_arguments(const std::string& command, std::string_view text) {
  if (!is_well_formed_json_text(text)) return fail(texts::args_not_unicode_message(command));
  // Checked on the text, so nothing that deep is ever built.
  if (support::json_nests_deeper_than(text, static_cast<int>(kMaxJsonDepth))) {
    return fail(texts::nested_too_deep_message(command));
  }
  if (json_values_over(text, kMaxPageArgumentValues)) {
    return fail(texts::too_many_values_message(command, kMaxPageArgumentValues));
  }
  Json args = parse_json_text(text);
  if (args.is_discarded()) return fail(texts::args_not_json_message(command));
  return args;
}

// `command_json` must already be a quoted JSON string without a raw newline, because
// read_page_call ends the name at the next newline.
std::string page_call_message(std::string_view frame_uri, bool main_frame, std::uint64_t document,
                              std::string_view command_json, std::string_view args_text) {
  std::string message = bridge_protocol::call_header(frame_uri, main_frame, document);
  message.reserve(message.size() + command_json.size() + args_text.size() + 1);
  message += command_json;
  message += '\n';
  message += args_text;
  return message;
}

}  // namespace zepra::fw
