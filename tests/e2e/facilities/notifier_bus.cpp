#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <memory>
#include <thread>
#include <utility>

#include "e2e/notify/recording_server.hpp"
#include "framework/gtk/facilities/factories.hpp"
#include "framework/linux/main_loop.hpp"

namespace zepra::fw::gtk {
namespace {

using testing::pump_until;

using e2e::RecordingServer;

// The server's recorded Notify calls; none when it cannot be asked.
std::vector<e2e::NotifyCall> calls_of(RecordingServer& server) {
  auto calls = server.notify_calls();
  return calls ? *calls : std::vector<e2e::NotifyCall>{};
}

std::unique_ptr<Notifier> make_notifier() {
  AppContext ctx;
  ctx.product_name = "ZEPRA Control Center";
  return make_linux_notifier(ctx);
}

// The summary is plain text to every server and goes as it is; the body is
// escaped only for a server that reads markup in it.
TEST(LinuxNotifier, SendsTheTitleAsItIsAndEscapesTheBodyOnlyForAMarkupServer) {
  RecordingServer server;
  ASSERT_TRUE(server.start());
  auto notifier = make_notifier();

  struct Case {
    Notification shown;
    std::string summary;
    std::string plain_body;   // to a server without "body-markup": as it is
    std::string markup_body;  // to one that reports it
  };
  const Case cases[] = {
      {{"Server erreichbar", "Alles gut"}, "Server erreichbar", "Alles gut", "Alles gut"},
      {{"Backup & Restore <fertig>", "Backup & Restore <fertig>"},
       "Backup & Restore <fertig>",
       "Backup & Restore <fertig>",
       "Backup &amp; Restore &lt;fertig&gt;"},
      {{"<b>fett</b> & mehr", "<a href=\"https://x\">klick</a> 'q'"},
       "<b>fett</b> & mehr",
       "<a href=\"https://x\">klick</a> 'q'",
       "&lt;a href=\"https://x\"&gt;klick&lt;/a&gt; 'q'"},
      {{"&amp;", "<img src=x onerror=alert(1)>"},
       "&amp;",
       "<img src=x onerror=alert(1)>",
       "&lt;img src=x onerror=alert(1)&gt;"},
      // The bus carries UTF-8 only: a stray byte becomes the replacement character.
      {{"bad \xff byte", "bad \xfe & byte"},
       "bad \xef\xbf\xbd byte",
       "bad \xef\xbf\xbd & byte",
       "bad \xef\xbf\xbd &amp; byte"},
  };
  const std::vector<std::string> plain_caps = {"body", "actions", "persistence"};
  for (const bool markup : {true, false}) {
    SCOPED_TRACE(markup ? "server reads body markup" : "server shows plain bodies");
    ASSERT_TRUE(server.set_capabilities(
        markup ? std::vector<std::string>{"body", "body-markup", "icon-static"} : plain_caps));
    ASSERT_TRUE(server.clear_calls());
    for (const auto& c : cases) {
      ASSERT_TRUE(notifier->show(c.shown)) << c.shown.title;
    }
    auto calls = calls_of(server);
    ASSERT_EQ(calls.size(), std::size(cases));
    for (std::size_t i = 0; i < calls.size(); ++i) {
      const Case& c = cases[i];
      EXPECT_EQ(calls[i].app_name, "ZEPRA Control Center");
      EXPECT_EQ(calls[i].summary, c.summary);
      EXPECT_EQ(calls[i].body, markup ? c.markup_body : c.plain_body);
    }
  }
}

TEST(LinuxNotifier, ShowsFromWorkersAndFromTheLoopAtOnce) {
  RecordingServer server;
  ASSERT_TRUE(server.start());
  auto notifier = make_notifier();

  constexpr int kWorkers = 6, kEach = 5;
  std::atomic<int> shown{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i) {
        if (notifier->show({"worker " + std::to_string(w), std::to_string(i)})) ++shown;
      }
    });
  }
  // Meanwhile the loop thread shows some of its own from loop callbacks.
  int from_loop = 0;
  for (int i = 0; i < kEach; ++i) {
    g_idle_add(
        [](gpointer data) -> gboolean {
          // The callback runs once and owns its data.
          std::unique_ptr<std::pair<Notifier*, int*>> self(
              static_cast<std::pair<Notifier*, int*>*>(data));
          if (self->first->show({"loop", ""})) ++*self->second;
          return G_SOURCE_REMOVE;
        },
        new std::pair<Notifier*, int*>(notifier.get(), &from_loop));
  }
  pump_until([&] { return from_loop == kEach; });
  for (auto& t : workers) t.join();

  EXPECT_EQ(from_loop, kEach);
  EXPECT_EQ(shown.load(), kWorkers * kEach);
  EXPECT_EQ(calls_of(server).size(), std::size_t(kWorkers * kEach + kEach));
}

TEST(LinuxNotifier, WithoutAServerFailsWithTheBussText) {
  auto result = make_notifier()->show({"t", "b"});
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: "))
      << result.error();
}

}  // namespace
}  // namespace zepra::fw::gtk
