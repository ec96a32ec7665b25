#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "support/result.hpp"
#include "support/unique_fd.hpp"

namespace zepra::support {

// Writes every byte, retrying after interrupted calls; the error is the system's text.
[[nodiscard]] Status write_all(int fd, std::span<const std::byte> bytes);
[[nodiscard]] Status write_all(int fd, std::string_view bytes);

// Reads until the end of the stream.
[[nodiscard]] Result<std::string> read_all(int fd);

// Reads at most `buffer.size()` bytes once, retrying after interrupted calls; 0 at the end.
[[nodiscard]] Result<std::size_t> read_some(int fd, std::span<std::byte> buffer);

// Closes `fd` and reports a failure, which for a written file may mean lost data.
[[nodiscard]] Status close_checked(UniqueFd fd);

// The same loops for the child of a threaded process between fork and exec, where
// only async-signal-safe calls may run: no allocation, the errno value or 0.
int write_all_raw(int fd, const void* data, std::size_t size) noexcept;
// The count of bytes read before the end of the stream or an error.
std::size_t read_full_raw(int fd, void* data, std::size_t size) noexcept;

}  // namespace zepra::support
