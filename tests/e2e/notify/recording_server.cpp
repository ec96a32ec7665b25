/*
 * Runs a python-dbusmock notification daemon as a child process and talks to it over the session
 * bus. start() spawns the child and waits until it owns the notification name; until then the mock
 * calls have nobody to answer them. Reading calls, clearing them and replacing method bodies all
 * go through call_mock(), whose reply the caller must release. stop() ends the child and waits for
 * the name to vanish, so the bus connection has to outlive it.
 */
#include "recording_server.hpp"

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace zepra::e2e {

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kMockInterface = "org.freedesktop.DBus.Mock";
constexpr auto kStartLimit = std::chrono::seconds(10);

// The template's own Notify body: the id to replace, else a fresh one.
constexpr const char* kAnsweringCode =
    "if args[1]:\n"
    "    ret = args[1]\n"
    "else:\n"
    "    ret = self.next_id\n"
    "    self.next_id += 1\n";

// Takes ownership of the error and frees it, so callers must not touch it afterwards; null gives a
// fixed text.
std::string taken_message(GError* error) {
  std::string text = error ? error->message : "unknown failure";
  g_clear_error(&error);
  return text;
}

// As a Python string literal; the texts given here are plain ASCII.
std::string python_text(const std::string& text) {
  // Quotes and backslashes get a backslash, so it's becomes 'it\'s'. A line break would pass
  // unescaped and end the literal early.
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

}  // namespace

RecordingServer::RecordingServer() {
  // Null when the bus cannot be reached, which start() reports as a failure.
  bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
}

RecordingServer::~RecordingServer() {
  // Has to come before the unref: stop() still asks the bus who owns the name.
  stop();
  if (bus_) g_object_unref(bus_);
}

Status RecordingServer::start() {
  if (!bus_) return fail("no session bus");
  // A child is already running, so a second start keeps it.
  if (pid_ > 0) return {};
  const char* argv[] = {"/usr/bin/python3",    "-m",   "dbusmock", "--session", "-t",
                        "notification_daemon", nullptr};
  GError* error = nullptr;
  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib would detach the child, and the waitpid() in stop()
  // could not collect it.
  if (!g_spawn_async(nullptr, const_cast<char**>(argv), nullptr,
                     GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
                     nullptr, &pid_, &error)) {
    return fail(taken_message(error));
  }
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  // Spawning returns before Python has claimed the name, so poll for it. A child that exits early
  // is noticed only when the limit runs out.
  while (!owns_name()) {
    if (std::chrono::steady_clock::now() > deadline) {
      stop();
      return fail("the recording server did not come up");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

void RecordingServer::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  g_spawn_close_pid(pid_);
  // Makes a repeated stop() return at once and lets start() spawn a new child.
  pid_ = 0;
  // Gone from the bus too, so the next request finds no server.
  const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
  while (owns_name() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool RecordingServer::owns_name() {
  GVariant* reply = g_dbus_connection_call_sync(
      bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", kName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
      nullptr);
  // A failed query counts as not owned, which also ends the wait in stop().
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

// On success the caller owns the reply and must unref it. A floating `parameters` is consumed by
// the call.
Result<GVariant*> RecordingServer::call_mock(const char* method, GVariant* parameters,
                                             const GVariantType* reply_type) {
  GError* error = nullptr;
  GVariant* reply =
      g_dbus_connection_call_sync(bus_, kName, kPath, kMockInterface, method, parameters,
                                  reply_type, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (!reply) return fail(taken_message(error));
  return reply;
}

Result<std::vector<NotifyCall>> RecordingServer::notify_calls() {
  auto reply = call_mock("GetCalls", nullptr, G_VARIANT_TYPE("(a(tsav))"));
  if (!reply) return fail(reply.error());
  std::vector<NotifyCall> calls;
  GVariantIter* iter = nullptr;
  g_variant_get(*reply, "(a(tsav))", &iter);
  guint64 time = 0;
  const gchar* method = nullptr;
  GVariantIter* args = nullptr;
  // The loop frees `args` before each next round and after the last, so `continue` is fine, but a
  // `break` would leak it. `method` points into the reply and needs no freeing.
  while (g_variant_iter_loop(iter, "(t&sav)", &time, &method, &args)) {
    if (std::string_view(method) != "Notify") continue;
    std::vector<std::string> texts;
    GVariant* boxed = nullptr;
    // Each element of "av" arrives as a variant box around the real argument, so both box and
    // content are released.
    while ((boxed = g_variant_iter_next_value(args))) {
      GVariant* arg = g_variant_get_variant(boxed);
      // Arguments that are not strings leave an empty text, which keeps the positions: the summary
      // stays at 3 and the body at 4.
      texts.push_back(g_variant_is_of_type(arg, G_VARIANT_TYPE_STRING)
                          ? g_variant_get_string(arg, nullptr)
                          : "");
      g_variant_unref(arg);
      g_variant_unref(boxed);
    }
    // app_name, replaces_id, app_icon, summary, body, ...
    if (texts.size() >= 5) calls.push_back({texts[0], texts[3], texts[4]});
  }
  g_variant_iter_free(iter);
  g_variant_unref(*reply);
  return calls;
}

Status RecordingServer::clear_calls() {
  auto reply = call_mock("ClearCalls", nullptr, nullptr);
  if (!reply) return fail(reply.error());
  g_variant_unref(*reply);
  return {};
}

Status RecordingServer::set_notify_code(const std::string& code) {
  // Interface, method, input signature, output signature and the Python body to run on each call.
  auto reply = call_mock(
      "AddMethod", g_variant_new("(sssss)", kName, "Notify", "susssasa{sv}i", "u", code.c_str()),
      nullptr);
  if (!reply) return fail(reply.error());
  g_variant_unref(*reply);
  return {};
}

Status RecordingServer::refuse_notify(const std::string& name, const std::string& message) {
  // Message M and name N give: raise dbus.exceptions.DBusException('M', name='N').
  return set_notify_code("raise dbus.exceptions.DBusException(" + python_text(message) +
                         ", name=" + python_text(name) + ")\n");
}

Status RecordingServer::set_capabilities(const std::vector<std::string>& capabilities) {
  std::string list = "ret = [";
  // "body" and "actions" give ['body', 'actions', ]; Python accepts the trailing comma, and no
  // capabilities give [].
  for (const auto& capability : capabilities) list += python_text(capability) + ", ";
  list += "]\n";
  auto reply = call_mock("AddMethod",
                         g_variant_new("(sssss)", kName, "GetCapabilities", "", "as", list.c_str()),
                         nullptr);
  if (!reply) return fail(reply.error());
  g_variant_unref(*reply);
  return {};
}

Status RecordingServer::answer_notify() {
  return set_notify_code(kAnsweringCode);
}

}  // namespace zepra::e2e
