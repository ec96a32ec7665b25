#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "framework/gtk/facilities/factories.hpp"
#include "framework/linux/main_loop.hpp"

namespace zepra::fw::gtk {
namespace {

using testing::pump_until;

constexpr const char* kServerName = "org.freedesktop.Notifications";

struct NotifyCall {
  std::string app_name;
  std::string summary;
  std::string body;
};

// A recording notification server (python3-dbusmock) on the private bus.
class RecordingServer {
 public:
  RecordingServer() {
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    const char* argv[] = {"/usr/bin/python3",    "-m",   "dbusmock", "--session", "-t",
                          "notification_daemon", nullptr};
    GError* error = nullptr;
    started_ = g_spawn_async(nullptr, const_cast<char**>(argv), nullptr,
                             GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL),
                             nullptr, nullptr, &pid_, &error);
    if (!started_) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
      return;
    }
    bool appeared = false;
    guint watch = g_bus_watch_name_on_connection(
        bus_, kServerName, G_BUS_NAME_WATCHER_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, gpointer flag) {
          *static_cast<bool*>(flag) = true;
        },
        nullptr, &appeared, nullptr);
    started_ = pump_until([&] { return appeared; });
    g_bus_unwatch_name(watch);
  }
  ~RecordingServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      g_spawn_close_pid(pid_);
    }
    if (bus_) g_object_unref(bus_);
  }

  bool started() const { return started_; }

  std::vector<NotifyCall> notify_calls() {
    std::vector<NotifyCall> calls;
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, kServerName, "/org/freedesktop/Notifications", "org.freedesktop.DBus.Mock",
        "GetCalls", nullptr, G_VARIANT_TYPE("(a(tsav))"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
        nullptr);
    if (!reply) return calls;
    GVariantIter* iter = nullptr;
    g_variant_get(reply, "(a(tsav))", &iter);
    guint64 time = 0;
    const gchar* method = nullptr;
    GVariantIter* args = nullptr;
    while (g_variant_iter_loop(iter, "(t&sav)", &time, &method, &args)) {
      if (std::string_view(method) != "Notify") continue;
      std::vector<std::string> strings;
      GVariant* boxed = nullptr;
      while ((boxed = g_variant_iter_next_value(args))) {
        GVariant* arg = g_variant_get_variant(boxed);
        strings.push_back(g_variant_is_of_type(arg, G_VARIANT_TYPE_STRING)
                              ? g_variant_get_string(arg, nullptr)
                              : "");
        g_variant_unref(arg);
        g_variant_unref(boxed);
      }
      // app_name, replaces_id, app_icon, summary, body, ...
      calls.push_back({strings.at(0), strings.at(3), strings.at(4)});
    }
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return calls;
  }

 private:
  GDBusConnection* bus_ = nullptr;
  GPid pid_ = 0;
  bool started_ = false;
};

std::unique_ptr<Notifier> make_notifier() {
  AppContext ctx;
  ctx.product_name = "ZEPRA Control Center";
  return make_linux_notifier(ctx);
}

TEST(LinuxNotifier, ShowsTitleAndBodyAsPlainTextUnderTheProductName) {
  RecordingServer server;
  ASSERT_TRUE(server.started());
  auto notifier = make_notifier();

  struct Case {
    Notification shown;
    std::string summary;
    std::string body;
  };
  const Case cases[] = {
      {{"Server erreichbar", "Alles gut"}, "Server erreichbar", "Alles gut"},
      {{"<b>fett</b> & mehr", "<a href=\"https://x\">klick</a> 'q'"},
       "&lt;b&gt;fett&lt;/b&gt; &amp; mehr",
       "&lt;a href=\"https://x\"&gt;klick&lt;/a&gt; 'q'"},
      {{"&amp;", "<img src=x onerror=alert(1)>"},
       "&amp;amp;",
       "&lt;img src=x onerror=alert(1)&gt;"},
      {{"bad \xff byte", ""}, "bad \xef\xbf\xbd byte", ""},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(notifier->show(c.shown)) << c.shown.title;
  }
  auto calls = server.notify_calls();
  ASSERT_EQ(calls.size(), std::size(cases));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].app_name, "ZEPRA Control Center");
    EXPECT_EQ(calls[i].summary, cases[i].summary);
    EXPECT_EQ(calls[i].body, cases[i].body);
  }
}

TEST(LinuxNotifier, ShowsFromWorkersAndFromTheLoopAtOnce) {
  RecordingServer server;
  ASSERT_TRUE(server.started());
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
          auto* self = static_cast<std::pair<Notifier*, int*>*>(data);
          if (self->first->show({"loop", ""})) ++*self->second;
          return G_SOURCE_REMOVE;
        },
        new std::pair<Notifier*, int*>(notifier.get(), &from_loop));
  }
  pump_until([&] { return from_loop == kEach; });
  for (auto& t : workers) t.join();

  EXPECT_EQ(from_loop, kEach);
  EXPECT_EQ(shown.load(), kWorkers * kEach);
  EXPECT_EQ(server.notify_calls().size(), std::size_t(kWorkers * kEach + kEach));
}

TEST(LinuxNotifier, WithoutAServerFailsWithTheBussText) {
  auto result = make_notifier()->show({"t", "b"});
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().starts_with("GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: "))
      << result.error();
}

}  // namespace
}  // namespace zepra::fw::gtk
