/*
 * Runs one application on the calling thread from build to destruction, with an optional
 * background task that ends the run after a time limit.
 */
#include "gtk_run.hpp"

#include <utility>

#include "framework/gtk/backend_factory.hpp"

namespace zepra::e2e {

void end_run_after(fw::App& app, std::chrono::milliseconds limit, int code) {
  app.runtime().spawn([&app, limit, code](std::stop_token stop) {
    if (app.runtime().sleep_for(limit, stop)) app.exit(code);
  });
}

Result<int> run_on_gtk(fw::Builder& builder, fw::AppContext context,
                       const std::function<void(fw::App*)>& share) {
  auto built = builder.build(std::move(context), fw::gtk::make_gtk_backend());
  if (!built) return fail(built.error());
  // A successful result can still hold a null pointer, which run() below would dereference.
  if (!*built) return fail("the builder handed over no application");
  if (share) share(built->get());
  const int code = (*built)->run();
  if (share) share(nullptr);
  built->reset();
  return code;
}

}  // namespace zepra::e2e
