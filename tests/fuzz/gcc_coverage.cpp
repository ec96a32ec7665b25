// Coverage feedback for libFuzzer when the code is built by GCC.
//
// GCC's -fsanitize-coverage=trace-pc calls __sanitizer_cov_trace_pc() at the
// start of every basic block, a hook libFuzzer no longer serves (its own
// definition only stops the program; this one is linked in its place). Here each
// call bumps one 8-bit counter chosen by the caller's address, and the counters
// (with a table naming one pseudo address per counter) are handed to libFuzzer
// the way clang's inline counters are, so it steers by the blocks reached and
// reports them as cov:. Two blocks may share a counter; with 2^16 counters for
// a few thousand blocks that rarely happens and only blurs the feedback.

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kCounters = std::size_t{1} << 16;

// Zero-initialised statics: valid before any constructor has run.
alignas(64) std::uint8_t counters[kCounters];
alignas(64) std::uintptr_t pc_table[kCounters * 2];

std::size_t slot_of(std::uintptr_t pc) {
  // Fibonacci hashing spreads neighbouring addresses over the table.
  return static_cast<std::size_t>((pc * 0x9E3779B97F4A7C15ull) >> 48) & (kCounters - 1);
}

}  // namespace

extern "C" {
void __sanitizer_cov_8bit_counters_init(std::uint8_t* start, std::uint8_t* stop);
void __sanitizer_cov_pcs_init(const std::uintptr_t* begin, const std::uintptr_t* end);

__attribute__((no_sanitize_address)) void __sanitizer_cov_trace_pc() {
  auto& counter = counters[slot_of(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)))];
  ++counter;
}

// GCC traces floating-point comparisons too; libFuzzer has no use for them.
void __sanitizer_cov_trace_cmpf(float, float) {}
void __sanitizer_cov_trace_cmpd(double, double) {}
}

namespace {

// Runs before libFuzzer's main, as the instrumented modules' own hooks would.
__attribute__((constructor)) void register_counters() {
  for (std::size_t i = 0; i < kCounters; ++i) {
    pc_table[2 * i] = i + 1;  // pseudo addresses; flag 0: not a function entry
    pc_table[2 * i + 1] = 0;
  }
  __sanitizer_cov_8bit_counters_init(counters, counters + kCounters);
  __sanitizer_cov_pcs_init(pc_table, pc_table + 2 * kCounters);
}

}  // namespace
