// The GTK backend's start-up job comes before work that other threads queued
// while the app was being built, such as a second start's hand-over, which
// must find the windows made and the setup hook run.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/backend.hpp"
#include "framework/context.hpp"
#include "framework/gtk/backend_factory.hpp"

namespace zepra::e2e {
namespace {

TEST(GtkStartOrder, StartJobRunsBeforeWorkQueuedEarlierFromAnotherThread) {
  auto backend = fw::gtk::make_gtk_backend();
  fw::AppContext context;
  context.product_name = "ZEPRA Control Center";
  context.identifier = "example.zepra.control.startorder";
  backend->attach(context, {});

  std::vector<std::string> order;
  std::thread early([&] {
    backend->post([&] {
      order.push_back("queued earlier");
      backend->quit(0);
    });
  });
  early.join();
  const int code = backend->run([&] { order.push_back("start-up job"); });

  EXPECT_EQ(code, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"start-up job", "queued earlier"}));
}

}  // namespace
}  // namespace zepra::e2e
