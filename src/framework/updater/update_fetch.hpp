#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "support/result.hpp"

namespace zepra::fw {

struct FetchedBody {
  int status = 0;
  std::string body;
};

// One GET with the given Accept header, its whole body kept in memory up to
// `limit` bytes; a longer body fails. A fresh client per call, so concurrent
// callers never share one. Failures read as the HTTP client reports them; a transfer
// that receives nothing for `idle_limit` is one of them.
[[nodiscard]] Result<FetchedBody> fetch_whole(const std::string& url, std::string_view accept,
                                              std::size_t limit,
                                              std::chrono::milliseconds idle_limit);

}  // namespace zepra::fw
