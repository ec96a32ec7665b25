#include "support/http_exchange.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "support/texts.hpp"

namespace zepra::support {
namespace {

bool is_redirect_status(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool is_sensitive_header(std::string_view name) {
  return http_name_equals(name, "Authorization") || http_name_equals(name, "Cookie") ||
         http_name_equals(name, "Proxy-Authorization") ||
         http_name_equals(name, "WWW-Authenticate");
}

bool is_body_header(std::string_view name) {
  return http_name_equals(name, "Content-Length") || http_name_equals(name, "Content-Type") ||
         http_name_equals(name, "Content-Encoding") || http_name_equals(name, "Transfer-Encoding");
}

curl_slist* build_header_list(const HttpExchange::Plan& plan) {
  curl_slist* list = nullptr;
  auto add = [&list](const std::string& line) {
    if (curl_slist* grown = curl_slist_append(list, line.c_str())) list = grown;
  };
  for (const auto& h : plan.headers) {
    // curl drops "Name:" with nothing after it; "Name;" sends it empty.
    add(h.value.empty() ? h.name + ";" : h.name + ": " + h.value);
  }
  // Without this curl holds large uploads back waiting for "100 Continue".
  if (plan.method == HttpMethod::Put) add("Expect:");
  return list;
}

// A callback's exception must not cross curl's C frames; it counts as the callback failing.
template <class Call>
auto guarded(Call call) -> decltype(call()) {
  try {
    return call();
  } catch (const std::exception& e) {
    return fail(texts::callback_threw(e.what()));
  } catch (...) {
    return fail(texts::kCallbackThrew);
  }
}

}  // namespace

HttpExchange::HttpExchange(const Plan& plan, const HttpRequest& request,
                           const std::stop_token& stop, bool may_redirect)
    : plan_(plan),
      request_(request),
      stop_(stop),
      may_redirect_(may_redirect),
      header_list_(build_header_list(plan_)) {}

HttpExchange::~HttpExchange() {
  curl_slist_free_all(header_list_);
}

std::optional<std::uint64_t> HttpExchange::upload_length() const {
  if (plan_.method != HttpMethod::Put) return std::nullopt;
  if (!plan_.with_body) return 0;
  return request_.content_length;
}

void HttpExchange::fail(HttpErrorKind kind, std::string detail,
                        std::optional<std::string> callback_error) {
  if (failure_) return;
  failure_ = make_http_error(kind, plan_.address.text, std::move(detail));
  failure_->callback_error = std::move(callback_error);
}

std::size_t HttpExchange::header_callback(char* data, std::size_t size, std::size_t count,
                                          void* self) {
  auto& x = *static_cast<HttpExchange*>(self);
  const std::size_t length = size * count;
  x.last_activity_ = std::chrono::steady_clock::now();
  // Lines after the head that counts are trailers.
  if (x.final_head_ || x.redirect_) return length;
  if (x.parser_.feed({data, length}) != HttpHeadParser::Step::Complete) return length;
  if (x.parser_.head().status < 200) return length;  // interim head; the real one follows
  return x.on_complete_head() ? length : 0;
}

bool HttpExchange::on_complete_head() {
  auto& head = parser_.head();
  const auto location = head.header("Location");
  // A streamed body cannot be sent again, so 307 and 308 end such a request.
  const bool replay_needed = head.status == 307 || head.status == 308;
  if (is_redirect_status(head.status) && location && !(replay_needed && plan_.with_body)) {
    if (!may_redirect_) {
      fail(HttpErrorKind::Redirect, std::string(texts::kTooManyRedirects));
      return false;
    }
    auto target = resolve_http_address(plan_.address, *location);
    if (!target || target->scheme != "https") {
      fail(HttpErrorKind::Redirect, texts::refused_redirect(*location));
      return false;
    }
    redirect_ = std::move(target);
    return true;
  }
  final_head_ = true;
  head.url = plan_.address.text;
  if (request_.on_head) {
    if (auto accepted = guarded([&] { return request_.on_head(head); }); !accepted) {
      fail(HttpErrorKind::Body, std::string(texts::kHeadHandlerFailed), accepted.error());
      return false;
    }
  }
  return true;
}

std::size_t HttpExchange::write_callback(char* data, std::size_t size, std::size_t count,
                                         void* self) {
  auto& x = *static_cast<HttpExchange*>(self);
  const std::size_t length = size * count;
  x.last_activity_ = std::chrono::steady_clock::now();
  if (x.stop_.stop_requested()) {
    x.cancelled_ = true;
    return 0;
  }
  if (!x.final_head_ || x.request_.stop_after_head || !x.request_.on_body) return length;
  const auto* bytes = reinterpret_cast<const std::byte*>(data);
  if (auto taken = guarded([&] { return x.request_.on_body({bytes, length}); }); !taken) {
    x.fail(HttpErrorKind::Body, std::string(texts::kBodyHandlerFailed), taken.error());
    return 0;
  }
  return length;
}

std::size_t HttpExchange::read_callback(char* data, std::size_t size, std::size_t count,
                                        void* self) {
  auto& x = *static_cast<HttpExchange*>(self);
  if (x.stop_.stop_requested()) {
    x.cancelled_ = true;
    return CURL_READFUNC_ABORT;
  }
  return x.pull({reinterpret_cast<std::byte*>(data), size * count});
}

std::size_t HttpExchange::pull(std::span<std::byte> buf) {
  if (!plan_.with_body) return 0;
  // The whole of curl's buffer is offered, so one pull can fill a full TLS record.
  std::size_t room = buf.size();
  const auto declared = request_.content_length;
  if (declared) {
    if (pulled_ >= *declared) return 0;
    room = static_cast<std::size_t>(std::min<std::uint64_t>(room, *declared - pulled_));
  }
  auto written = guarded([&] { return request_.body(buf.first(room)); });
  if (!written) {
    fail(HttpErrorKind::Body, std::string(texts::kBodySourceFailed), written.error());
    return CURL_READFUNC_ABORT;
  }
  if (*written > room) {
    fail(HttpErrorKind::Body, std::string(texts::kBodySourceOverran));
    return CURL_READFUNC_ABORT;
  }
  if (*written == 0 && declared && pulled_ < *declared) {
    fail(HttpErrorKind::Body, texts::body_ended_early(pulled_, *declared));
    return CURL_READFUNC_ABORT;
  }
  pulled_ += *written;
  if (*written > 0) last_activity_ = std::chrono::steady_clock::now();
  return *written;
}

HttpExchange::Plan HttpExchange::follow_plan() const {
  Plan next = plan_;
  next.address = *redirect_;
  const int status = parser_.head().status;
  if (status == 301 || status == 302 || status == 303) {
    next.method = HttpMethod::Get;
    next.with_body = false;
    std::erase_if(next.headers, [](const HttpHeader& h) { return is_body_header(h.name); });
  }
  if (!next.address.same_origin(plan_.address)) {
    std::erase_if(next.headers, [](const HttpHeader& h) { return is_sensitive_header(h.name); });
  }
  return next;
}

std::string HttpExchange::describe(CURLcode code) const {
  if (error_buffer_[0] != '\0') return error_buffer_;
  return curl_easy_strerror(code);
}

}  // namespace zepra::support
