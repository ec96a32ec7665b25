/*
 * Helpers that drive the HTTP client in tests: one builds it, one performs a GET and keeps the
 * body it receives, and one generates upload data. The GET and the upload source write into
 * objects of the caller that they hold by reference, so these must live as long as the transfer
 * does.
 */
#include "common/http_test_client.hpp"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace zepra::testing {

support::HttpClient make_test_client(support::HttpClientOptions options) {
  auto client = support::HttpClient::create(options);
  if (!client) throw std::runtime_error(client.error().text);
  return std::move(*client);
}

std::expected<support::HttpResponseHead, support::HttpError> get_collecting(
    support::HttpClient& client, const std::string& url, CollectedBody& body,
    std::stop_token stop) {
  return client.send({.url = url,
                      .on_body = [&body](std::span<const std::byte> chunk) -> Status {
                        body.bytes.append(reinterpret_cast<const char*>(chunk.data()),
                                          chunk.size());
                        body.chunk_sizes.push_back(chunk.size());
                        return {};
                      }},
                     std::move(stop));
}

support::HttpBodySource pattern_source(std::uint64_t size, std::vector<std::size_t>& pulls) {
  // Shared, so copies of the source continue from one position instead of each restarting at 0.
  auto offset = std::make_shared<std::uint64_t>(0);
  return [size, offset, &pulls](std::span<std::byte> buf) -> Result<std::size_t> {
    pulls.push_back(buf.size());
    // With size 10 and 4-byte buffers the pulls return 4, 4, 2 and then 0; the pull that returns 0
    // is recorded too.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), size - *offset));
    for (std::size_t i = 0; i < n; ++i) {
      buf[i] = static_cast<std::byte>('a' + (*offset + i) % 26);
    }
    *offset += n;
    return n;
  };
}

}  // namespace zepra::testing
