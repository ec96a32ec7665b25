#pragma once

#include <cstdint>
#include <expected>
#include <stop_token>
#include <string>
#include <vector>

#include "support/http_client.hpp"

namespace zepra::testing {

// A client for tests; throws when the transport cannot be set up.
[[nodiscard]] support::HttpClient make_test_client(support::HttpClientOptions options = {});

// What a GET delivered, chunk by chunk.
struct CollectedBody {
  std::string bytes{};
  std::vector<std::size_t> chunk_sizes{};
};

// GETs `url`, keeping the body; the head is the request's result.
[[nodiscard]] std::expected<support::HttpResponseHead, support::HttpError> get_collecting(
    support::HttpClient& client, const std::string& url, CollectedBody& body,
    std::stop_token stop = {});

// A body source of `size` bytes of a pattern that records the size of each pull.
[[nodiscard]] support::HttpBodySource pattern_source(std::uint64_t size,
                                                     std::vector<std::size_t>& pulls);

}  // namespace zepra::testing
