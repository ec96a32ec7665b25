/*
 * Carries the state of a single HTTP transfer between libcurl's C callbacks and the client that
 * started it. Curl calls the three static functions with an untyped pointer as their last
 * argument, and the accessors then tell the client what has been gathered: the parsed head, a
 * redirect target, an error, the cancel flag and the time of last activity. The plan is held by
 * value, but the request and the stop token are held by reference, so both must outlive the
 * exchange.
 */
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "support/http_address.hpp"
#include "support/http_error.hpp"
#include "support/http_request.hpp"
#include "support/http_response_head.hpp"

namespace zepra::support {

// One request and its response on the client's curl handle: the transfer callbacks
// and what they learn. A redirect ends an exchange; the client starts the next one from
// follow_plan().
class HttpExchange {
 public:
  struct Plan {
    HttpMethod method = HttpMethod::Get;
    HttpAddress address{};
    std::vector<HttpHeader> headers{};
    bool with_body = false;  // the caller's body source is sent
  };

  HttpExchange(const Plan& plan, const HttpRequest& request, const std::stop_token& stop,
               bool may_redirect);
  ~HttpExchange();
  // A copy would share the raw header_list_ pointer, and error_buffer() hands out an address
  // inside this very object.
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

  // Static because curl's C interface takes plain function pointers. For the header and write
  // callbacks, curl treats a return value other than size * count as an error and ends the
  // transfer.
  static std::size_t header_callback(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t write_callback(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t read_callback(char* data, std::size_t size, std::size_t count, void* self);

  [[nodiscard]] const HttpAddress& address() const { return plan_.address; }
  [[nodiscard]] HttpMethod method() const { return plan_.method; }
  [[nodiscard]] std::optional<std::uint64_t> upload_length() const;
  [[nodiscard]] curl_slist* header_list() const { return header_list_; }
  [[nodiscard]] char* error_buffer() { return error_buffer_; }

  [[nodiscard]] bool cancelled() const { return cancelled_; }
  // When a byte of the answer last arrived or one of the request body last left.
  [[nodiscard]] std::chrono::steady_clock::time_point last_activity() const {
    return last_activity_;
  }
  [[nodiscard]] bool final_head_arrived() const { return final_head_; }
  [[nodiscard]] bool stops_after_head() const { return request_.stop_after_head; }
  [[nodiscard]] const std::optional<HttpAddress>& redirect_target() const { return redirect_; }

  // Moves the error out but leaves the optional engaged, so a second call would yield a moved-from
  // error.
  [[nodiscard]] std::optional<HttpError> take_failure() { return std::move(failure_); }
  [[nodiscard]] const HttpResponseHead& head() { return parser_.head(); }
  [[nodiscard]] HttpResponseHead take_head() { return std::move(parser_.head()); }
  [[nodiscard]] Plan follow_plan() const;
  [[nodiscard]] std::string describe(CURLcode code) const;

 private:
  bool on_complete_head();
  void fail(HttpErrorKind kind, std::string detail,
            std::optional<std::string> callback_error = std::nullopt);
  std::size_t pull(std::span<std::byte> buf);

  Plan plan_;
  const HttpRequest& request_;
  const std::stop_token& stop_;
  bool may_redirect_;
  curl_slist* header_list_ = nullptr;
  char error_buffer_[CURL_ERROR_SIZE] = {};

  HttpHeadParser parser_;
  bool final_head_ = false;
  std::optional<HttpAddress> redirect_;
  std::optional<HttpError> failure_;
  bool cancelled_ = false;
  std::uint64_t pulled_ = 0;
  // Starts at construction, so idle time can be measured before the first byte moves.
  std::chrono::steady_clock::time_point last_activity_ = std::chrono::steady_clock::now();
};

}  // namespace zepra::support
