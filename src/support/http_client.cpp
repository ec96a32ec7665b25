#include "support/http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <utility>

#include "support/http_address.hpp"
#include "support/http_exchange.hpp"
#include "support/http_test_hooks.hpp"
#include "support/http_tls_close.hpp"
#include "support/texts.hpp"

namespace zepra::support {

// Weak and hidden: resolved to null at link time unless test code defines it.
namespace testing {
[[gnu::weak, gnu::visibility("hidden")]] std::string extra_trusted_ca_pem();
}  // namespace testing

namespace {

constexpr int kMaxRedirects = 10;
constexpr long kReceiveBufferBytes = 512L * 1024;
constexpr auto kPollStep = std::chrono::milliseconds(100);

struct EasyDeleter {
  void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct MultiDeleter {
  void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

bool curl_ready() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

std::string extra_ca_pem() {
  if (&testing::extra_trusted_ca_pem == nullptr) return {};
  return testing::extra_trusted_ca_pem();
}

HttpErrorKind kind_before_head(CURLcode code) {
  switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpErrorKind::Builder;
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpErrorKind::Redirect;
    case CURLE_BAD_CONTENT_ENCODING:
      return HttpErrorKind::Decode;
    default:
      return HttpErrorKind::Request;
  }
}

enum class DriveEnd { Done, Cancelled, TimedOut, Idle, HeadOnly, Broken };

}  // namespace

struct HttpClient::Impl {
  HttpClientOptions options;
  // Before the pool, so it outlives every pooled connection: their TLS contexts point
  // to it, and closing them at the pool's end still calls into it.
  TlsCloseWatch tls_close;
  // Declared before the easy handle so it goes after it: it holds the connection pool
  // the easy handle uses.
  std::unique_ptr<CURLM, MultiDeleter> multi;
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::atomic<bool> busy{false};

  std::expected<HttpResponseHead, HttpError> send(const HttpRequest& request, std::stop_token stop);

 private:
  void configure(HttpExchange& x, const std::string& ca_pem);
  DriveEnd drive(HttpExchange& x, const std::stop_token& stop,
                 std::optional<std::chrono::steady_clock::time_point> deadline, CURLcode& code);
};

void HttpClient::Impl::configure(HttpExchange& x, const std::string& ca_pem) {
  CURL* e = easy.get();
  curl_easy_reset(e);
  curl_easy_setopt(e, CURLOPT_URL, x.address().text.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, x.error_buffer());
  if (tls_close.available()) {
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &TlsCloseWatch::on_new_context);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &tls_close);
  }
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpExchange::header_callback);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &x);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpExchange::write_callback);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &x);
  if (x.method() == HttpMethod::Put) {
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &HttpExchange::read_callback);
    curl_easy_setopt(e, CURLOPT_READDATA, &x);
    const auto length = x.upload_length();
    curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE,
                     static_cast<curl_off_t>(length ? static_cast<curl_off_t>(*length) : -1));
  } else {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, x.header_list());
  if (!ca_pem.empty()) {
    curl_blob blob{
        .data = const_cast<char*>(ca_pem.data()), .len = ca_pem.size(), .flags = CURL_BLOB_COPY};
    curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
  }
}

DriveEnd HttpClient::Impl::drive(HttpExchange& x, const std::stop_token& stop,
                                 std::optional<std::chrono::steady_clock::time_point> deadline,
                                 CURLcode& code) {
  CURLM* m = multi.get();
  if (curl_multi_add_handle(m, easy.get()) != CURLM_OK) return DriveEnd::Broken;
  // Wakes the poll below at once instead of at its next step.
  std::stop_callback wake(stop, [m] { curl_multi_wakeup(m); });
  DriveEnd end = DriveEnd::Broken;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(m, &running) != CURLM_OK) break;
    int queued = 0;
    bool done = false;
    while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
      if (msg->msg == CURLMSG_DONE) {
        done = true;
        code = msg->data.result;
      }
    }
    if (done) {
      end = DriveEnd::Done;
      break;
    }
    if (stop.stop_requested() || x.cancelled()) {
      end = DriveEnd::Cancelled;
      break;
    }
    if (x.final_head_arrived() && x.stops_after_head()) {
      end = DriveEnd::HeadOnly;
      break;
    }
    auto wait = kPollStep;
    if (options.idle_limit) {
      const auto idle_until = x.last_activity() + *options.idle_limit;
      const auto now = std::chrono::steady_clock::now();
      if (now >= idle_until) {
        end = DriveEnd::Idle;
        break;
      }
      wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(idle_until - now));
    }
    if (deadline && !x.final_head_arrived()) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= *deadline) {
        end = DriveEnd::TimedOut;
        break;
      }
      wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(*deadline - now));
    }
    if (curl_multi_poll(m, nullptr, 0, static_cast<int>(wait.count()), nullptr) != CURLM_OK) {
      break;
    }
  }
  // Removing an unfinished transfer closes its connection; a finished one stays pooled.
  curl_multi_remove_handle(m, easy.get());
  return end;
}

std::expected<HttpResponseHead, HttpError> HttpClient::Impl::send(const HttpRequest& request,
                                                                  std::stop_token stop) {
  [[maybe_unused]] const bool was_busy = busy.exchange(true);
  assert(!was_busy && "HttpClient::send called from two threads at once");
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag = false; }
  } release{busy};

  auto address = parse_http_address(request.url);
  if (!address) return std::unexpected(make_http_error(HttpErrorKind::Builder, std::nullopt));
  if (address->scheme != "https" && address->scheme != "http") {
    return std::unexpected(make_http_error(HttpErrorKind::Builder, address->text,
                                           std::string(texts::kUnsupportedScheme)));
  }

  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (options.timeout) deadline = std::chrono::steady_clock::now() + *options.timeout;
  const std::string ca_pem = extra_ca_pem();

  HttpExchange::Plan plan{.method = request.method,
                          .address = std::move(*address),
                          .headers = request.headers,
                          .with_body = request.method == HttpMethod::Put};
  for (int redirects = 0;; ++redirects) {
    if (stop.stop_requested()) {
      return std::unexpected(make_http_error(HttpErrorKind::Cancelled, plan.address.text));
    }
    HttpExchange x(plan, request, stop, redirects < kMaxRedirects);
    configure(x, ca_pem);
    tls_close.reset();
    CURLcode code = CURLE_OK;
    const DriveEnd end = drive(x, stop, deadline, code);
    const std::string& url = plan.address.text;

    if (end == DriveEnd::Cancelled || x.cancelled()) {
      return std::unexpected(make_http_error(HttpErrorKind::Cancelled, url));
    }
    if (auto failure = x.take_failure()) return std::unexpected(std::move(*failure));
    switch (end) {
      case DriveEnd::TimedOut:
        return std::unexpected(
            make_http_error(HttpErrorKind::Request, url, std::string(texts::kTimedOut)));
      case DriveEnd::Idle:
        return std::unexpected(
            make_http_error(x.final_head_arrived() ? HttpErrorKind::Body : HttpErrorKind::Request,
                            url, std::string(texts::kIdleLimit)));
      case DriveEnd::Broken:
        return std::unexpected(
            make_http_error(HttpErrorKind::Request, url, std::string(texts::kTransportFailure)));
      case DriveEnd::HeadOnly:
        return x.take_head();
      case DriveEnd::Done:
      case DriveEnd::Cancelled:
        break;
    }
    // The head was all that was asked for; how the rest of the answer ended is not.
    if (x.stops_after_head() && x.final_head_arrived()) return x.take_head();
    if (x.redirect_target()) {
      // A redirect whose own body broke off is still followed: its target is known.
      plan = x.follow_plan();
      continue;
    }
    if (code != CURLE_OK) {
      const auto kind = x.final_head_arrived() ? HttpErrorKind::Body : kind_before_head(code);
      return std::unexpected(make_http_error(kind, url, x.describe(code)));
    }
    if (!x.final_head_arrived()) {
      return std::unexpected(
          make_http_error(HttpErrorKind::Request, url, std::string(texts::kNoResponse)));
    }
    // curl takes a connection that just ends for a TLS close; for a body that only the
    // end of the connection delimits, that end may as well be a crash or a cut line.
    if (plan.address.scheme == "https" && body_ends_with_connection(x.head()) &&
        tls_close.available() && !tls_close.seen()) {
      return std::unexpected(
          make_http_error(HttpErrorKind::Body, url, std::string(texts::kNoTlsClose)));
    }
    return x.take_head();
  }
}

std::expected<HttpClient, HttpError> HttpClient::create(HttpClientOptions options) {
  if (!curl_ready()) return std::unexpected(make_http_error(HttpErrorKind::Builder, std::nullopt));
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  impl->multi.reset(curl_multi_init());
  impl->easy.reset(curl_easy_init());
  if (!impl->multi || !impl->easy) {
    return std::unexpected(make_http_error(HttpErrorKind::Builder, std::nullopt));
  }
  return HttpClient(std::move(impl));
}

HttpClient::HttpClient(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HttpClient::HttpClient(HttpClient&&) noexcept = default;
HttpClient& HttpClient::operator=(HttpClient&&) noexcept = default;

HttpClient::~HttpClient() = default;

std::expected<HttpResponseHead, HttpError> HttpClient::send(const HttpRequest& request,
                                                            std::stop_token stop) {
  return impl_->send(request, std::move(stop));
}

}  // namespace zepra::support
