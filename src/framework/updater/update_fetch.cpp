#include "framework/updater/update_fetch.hpp"

#include <chrono>

#include "framework/texts.hpp"
#include "support/http_client.hpp"
#include "support/http_status.hpp"

namespace zepra::fw {
namespace {

// A server that accepts the connection and then never answers must not hold
// the update flag for ever; the body may take as long as it needs while data
// keeps arriving (the idle limit ends a body that stalls).
constexpr auto kHeadTimeout = std::chrono::seconds(60);

std::string too_large(std::size_t limit) {
  return std::string(texts::kTooLarge) + std::to_string(limit / (1024 * 1024)) + " MiB";
}

}  // namespace

Result<FetchedBody> fetch_whole(const std::string& url, std::string_view accept, std::size_t limit,
                                std::chrono::milliseconds idle_limit) {
  auto client = support::HttpClient::create({.timeout = kHeadTimeout, .idle_limit = idle_limit});
  if (!client) return fail(client.error().text);
  FetchedBody fetched;
  support::HttpRequest request{
      .url = url,
      .headers = {{"Accept", std::string(accept)}},
      .on_head = [&](const support::HttpResponseHead& head) -> Status {
        fetched.status = head.status;
        // The body of a failed answer is of no use: end the transfer here.
        if (!support::is_success_status(head.status)) return fail("");
        const auto declared = head.content_length();
        if (declared && *declared > limit) return fail(too_large(limit));
        return {};
      },
      .on_body = [&](std::span<const std::byte> piece) -> Status {
        if (piece.size() > limit - fetched.body.size()) return fail(too_large(limit));
        fetched.body.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        return {};
      },
  };
  auto head = client->send(request);
  if (fetched.status != 0 && !support::is_success_status(fetched.status)) return fetched;
  if (!head) return fail(head.error().callback_error.value_or(head.error().text));
  return fetched;
}

}  // namespace zepra::fw
