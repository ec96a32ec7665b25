#pragma once

#include <type_traits>
#include <utility>

#include "framework/app.hpp"
#include "support/result.hpp"

namespace zepra::services {

// Runs file work that answers a Result on a blocking thread and waits for it; a step
// that ends without a result reads "background task failed".
template <class F>
auto on_blocking(fw::App& app, F work) -> std::invoke_result_t<F> {
  auto outcome = app.runtime().run_blocking(std::move(work));
  if (!outcome) return fail(outcome.error());
  return std::move(*outcome);
}

}  // namespace zepra::services
