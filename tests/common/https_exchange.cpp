/*
 * Carries one request and its response over a TLS connection: request bytes are taken from the
 * connection's inbox and unframed, response bytes are framed and written back. serve() creates an
 * exchange per request, runs the handler on it and then asks keeps_connection(), whose answer
 * rests on flags that the sending methods maintain. An exchange has at most one entry in the
 * shared records, added at its first write, stall or destruction and updated as more body is read.
 * Handlers that wait sleep on the shared condition variable, so stopping the server wakes them.
 */
#include <algorithm>
#include <charconv>
#include <cstring>

#include "common/https_server_shared.hpp"
#include "support/http_status.hpp"

namespace zepra::testing {
namespace {

std::string hex(std::size_t n) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n, 16);
  return std::string(buf, end);
}

}  // namespace

std::optional<std::string_view> RecordedRequest::header(std::string_view name) const {
  for (const auto& h : headers) {
    if (support::http_name_equals(h.name, name)) return h.value;
  }
  return std::nullopt;
}

std::string RecordedRequest::path() const {
  return target.substr(0, target.find('?'));
}

// With neither chunked framing nor a length the body counts as empty and body_done_ starts out
// true. read_body() relies on this: when the body is neither done nor chunked, body_left_ has a
// value.
HttpsExchange::HttpsExchange(TlsConnection& connection, HttpsServerShared& shared,
                             RecordedRequest request, std::optional<std::uint64_t> body_length,
                             bool chunked_body)
    : connection_(connection),
      shared_(shared),
      request_(std::move(request)),
      body_left_(body_length),
      chunked_body_(chunked_body),
      body_done_(!chunked_body && body_length.value_or(0) == 0) {}

HttpsExchange::~HttpsExchange() {
  // Keep-alive needs the rest of the body off the wire before the next request.
  if (keeps_connection()) drain_body();
  publish_record();
}

// The first call appends the request and later ones only refresh body_bytes, so records are
// ordered by first publication, not by arrival. The index stays valid while other threads append,
// because entries are never removed.
void HttpsExchange::publish_record() {
  std::lock_guard guard(shared_.records_lock);
  if (!record_index_) {
    record_index_ = shared_.records.size();
    shared_.records.push_back(request_);
  } else {
    shared_.records[*record_index_].body_bytes = request_.body_bytes;
  }
}

std::size_t HttpsExchange::read_body(std::span<std::byte> buf) {
  auto& inbox = connection_.inbox();
  while (!body_done_ && !buf.empty()) {
    if (chunked_body_ && chunk_left_ == 0) {
      const auto line_end = inbox.find("\r\n");
      if (line_end == std::string::npos) {
        if (!connection_.fill()) return 0;
        continue;
      }
      std::size_t size = 0;
      // Parsing stops at the first character that is no hex digit, so "1a;x=1" gives 26 and a
      // chunk extension is ignored.
      std::from_chars(inbox.data(), inbox.data() + line_end, size, 16);
      if (size == 0) {
        // The last chunk: skip trailers up to the empty line.
        const auto trailers_end = inbox.find("\r\n\r\n", line_end);
        if (inbox.compare(line_end, 4, "\r\n\r\n") == 0) {
          inbox.erase(0, line_end + 4);
        } else if (trailers_end != std::string::npos) {
          inbox.erase(0, trailers_end + 4);
        } else {
          // Nothing has been taken from the inbox yet, so the next round parses the same size line
          // again with more bytes behind it.
          if (!connection_.fill()) return 0;
          continue;
        }
        body_done_ = true;
        break;
      }
      inbox.erase(0, line_end + 2);
      chunk_left_ = size;
    }
    if (inbox.empty() && !connection_.fill()) return 0;
    std::uint64_t allowed = chunked_body_ ? chunk_left_ : *body_left_;
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>({allowed, buf.size(), inbox.size()}));
    std::memcpy(buf.data(), inbox.data(), n);
    inbox.erase(0, n);
    request_.body_bytes += n;
    if (chunked_body_) {
      chunk_left_ -= n;
      if (chunk_left_ == 0) {
        // The CRLF may arrive later than the data. Left in the inbox, it would be read as an empty
        // size line, which parses as 0 and would end the body early.
        while (inbox.size() < 2 && connection_.fill()) {
        }
        inbox.erase(0, std::min<std::size_t>(2, inbox.size()));  // CRLF after the chunk
      }
    } else {
      *body_left_ -= n;
      body_done_ = *body_left_ == 0;
    }
    if (record_index_) publish_record();
    return n;
  }
  return 0;
}

std::string HttpsExchange::read_body_text() {
  std::string text;
  std::byte buf[16 * 1024];
  while (const std::size_t n = read_body(buf)) {
    text.append(reinterpret_cast<const char*>(buf), n);
  }
  return text;
}

std::uint64_t HttpsExchange::drain_body() {
  std::uint64_t total = 0;
  std::byte buf[64 * 1024];
  while (const std::size_t n = read_body(buf)) total += n;
  return total;
}

bool HttpsExchange::write(std::string_view bytes) {
  if (closed_) return false;
  // Published before the bytes leave, so a test that has seen the response also finds its request
  // in requests().
  publish_record();
  if (!connection_.write_all(bytes)) {
    closed_ = true;
    return false;
  }
  return true;
}

bool HttpsExchange::send_head(int status, const std::vector<HttpHeader>& headers,
                              std::optional<std::uint64_t> content_length,
                              std::string_view reason) {
  std::string head = "HTTP/1.1 " + std::to_string(status) + " ";
  head += reason.empty() ? support::reason_phrase(status).value_or("Unknown") : reason;
  head += "\r\n";
  for (const auto& h : headers) head += h.name + ": " + h.value + "\r\n";
  if (content_length) {
    head += "Content-Length: " + std::to_string(*content_length) + "\r\n";
  } else {
    head += "Transfer-Encoding: chunked\r\n";
  }
  head += "\r\n";
  head_sent_ = true;
  chunked_response_ = !content_length;
  response_left_ = content_length;
  // An absent length compares unequal to 0, so a chunked response stays incomplete until
  // finish_body().
  response_complete_ = content_length == 0u;
  return write(head);
}

bool HttpsExchange::send_body(std::string_view bytes) {
  // A chunk of size 0 would end a chunked body, so empty input writes nothing.
  if (bytes.empty()) return !closed_;
  // 300 bytes go out as "12c", CRLF, the data and another CRLF.
  if (chunked_response_) return write(hex(bytes.size()) + "\r\n" + std::string(bytes) + "\r\n");
  if (response_left_) {
    *response_left_ -= std::min<std::uint64_t>(*response_left_, bytes.size());
    response_complete_ = *response_left_ == 0;
  }
  return write(bytes);
}

bool HttpsExchange::finish_body() {
  if (!chunked_response_) return !closed_;
  response_complete_ = true;
  return write("0\r\n\r\n");
}

bool HttpsExchange::send_raw(std::string_view bytes) {
  head_sent_ = true;
  response_complete_ = false;  // unknown framing: the connection ends with this exchange
  return write(bytes);
}

void HttpsExchange::close_connection() {
  closed_ = true;
  connection_.close();
}

void HttpsExchange::cut_connection() {
  closed_ = true;
  connection_.cut();
}

bool HttpsExchange::wait_for(std::chrono::milliseconds time) {
  std::unique_lock guard(shared_.state_lock);
  return !shared_.state_changed.wait_for(guard, time, [this] { return shared_.stopping; });
}

void HttpsExchange::stall() {
  // Comes first so that a test woken by wait_for_stalls() finds this request recorded.
  publish_record();
  std::unique_lock guard(shared_.state_lock);
  ++shared_.stalls;
  shared_.state_changed.notify_all();
  shared_.state_changed.wait(guard, [this] { return shared_.stopping; });
}

// HTTP/1.1 connections persist by default, so a missing Connection header keeps this one. An
// unfinished response rules it out, because the client would take the next head for body bytes.
bool HttpsExchange::keeps_connection() const {
  if (closed_ || !response_complete_ || connection_.closed()) return false;
  const auto connection = request_.header("Connection");
  return !(connection && support::http_name_equals(*connection, "close"));
}

}  // namespace zepra::testing
