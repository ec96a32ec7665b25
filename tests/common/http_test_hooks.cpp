// The test-only side of src/support/http_test_hooks.hpp: linked into test programs alone.
#include "support/http_test_hooks.hpp"

#include <mutex>
#include <utility>

namespace zepra::support::testing {
namespace {

std::mutex& pem_lock() {
  static std::mutex lock;
  return lock;
}

std::string& pem_value() {
  static std::string value;
  return value;
}

}  // namespace

std::string extra_trusted_ca_pem() {
  std::lock_guard guard(pem_lock());
  return pem_value();
}

void set_extra_trusted_ca_pem(std::string pem) {
  std::lock_guard guard(pem_lock());
  pem_value() = std::move(pem);
}

}  // namespace zepra::support::testing
