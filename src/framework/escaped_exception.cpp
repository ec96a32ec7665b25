#include "framework/escaped_exception.hpp"

#include <cstdio>
#include <exception>

namespace zepra::fw {

void report_escaped_exception(std::string_view where) noexcept {
  const char* what = "an exception of unknown type";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::fprintf(stderr, "%.*s ended with an exception: %s\n", static_cast<int>(where.size()),
               where.data(), what);
  std::fflush(stderr);
}

}  // namespace zepra::fw
