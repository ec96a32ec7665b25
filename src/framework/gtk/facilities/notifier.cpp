#include <glib.h>
#include <libnotify/notify.h>

#include <future>
#include <thread>

#include "framework/gtk/facilities/factories.hpp"
#include "framework/gtk/texts.hpp"
#include "framework/gtk/thread_hand_off.hpp"

namespace zepra::fw::gtk {

namespace {

// The bus carries UTF-8 only; a stray byte would fail the whole call.
std::string valid_utf8(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

// A server that reads markup in bodies would take page- or server-supplied
// text as markup; escaped, it shows the plain text it is. Quotes matter only
// inside attribute values, which this text never becomes.
std::string escape_markup(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Asked anew for every notification: the server may be replaced meanwhile.
bool server_reads_body_markup() {
  GList* caps = notify_get_server_caps();
  bool markup = false;
  for (GList* c = caps; c; c = c->next) {
    if (g_strcmp0(static_cast<const char*>(c->data), "body-markup") == 0) markup = true;
  }
  g_list_free_full(caps, g_free);
  return markup;
}

struct ShowJob {
  Notification notification;
  std::string desktop_id;
  std::promise<Status> done;
  bool answered = false;

  void answer(Status status) {
    answered = true;
    done.set_value(std::move(status));
  }
};

// libnotify is not thread-safe, and its calls wait on the bus. So one thread
// of ours owns it: every show() is handed to that thread's own main context
// and waited for there, which serialises libnotify without a lock held
// across bus I/O and without ever waiting on the program's loop.
class LibnotifyNotifier final : public Notifier {
 public:
  LibnotifyNotifier(std::string app_name, std::string desktop_id)
      : desktop_id_(std::move(desktop_id)),
        context_(g_main_context_new()),
        loop_(g_main_loop_new(context_, FALSE)) {
    thread_ = std::thread([this, name = std::move(app_name)] {
      g_main_context_push_thread_default(context_);
      notify_init(name.c_str());
      g_main_loop_run(loop_);
      notify_uninit();
      g_main_context_pop_thread_default(context_);
    });
  }

  ~LibnotifyNotifier() override {
    // Quit from inside the loop: a quit before the thread reached
    // g_main_loop_run would be forgotten.
    g_main_context_invoke(
        context_,
        [](gpointer loop) -> gboolean {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);  // drops jobs never run; they answer texts::kNotifierGone
  }

  Status show(const Notification& notification) override {
    auto* job = new ShowJob{notification, desktop_id_, {}, false};
    auto result = job->done.get_future();
    handed_over(job);
    g_main_context_invoke_full(context_, G_PRIORITY_DEFAULT, &LibnotifyNotifier::run, job,
                               &LibnotifyNotifier::drop);
    return result.get();
  }

 private:
  static gboolean run(gpointer data) {
    taken_over(data);
    auto* job = static_cast<ShowJob*>(data);
    const std::string& desktop_id = job->desktop_id;
    // A summary is plain text to every server; only the body may be markup.
    const std::string title = valid_utf8(job->notification.title);
    std::string body = valid_utf8(job->notification.body);
    if (server_reads_body_markup()) body = escape_markup(body);
    // The installed desktop entry's name and icon, as the autostart entry's.
    NotifyNotification* n = notify_notification_new(
        title.c_str(), body.c_str(), desktop_id.empty() ? nullptr : desktop_id.c_str());
    if (!desktop_id.empty()) {
      notify_notification_set_hint(n, "desktop-entry", g_variant_new_string(desktop_id.c_str()));
    }
    GError* error = nullptr;
    if (notify_notification_show(n, &error)) {
      job->answer({});
    } else {
      job->answer(fail(error ? std::string_view(error->message) : texts::kNotificationNotShown));
      g_clear_error(&error);
    }
    g_object_unref(n);
    return G_SOURCE_REMOVE;
  }

  static void drop(gpointer data) {
    taken_over(data);
    auto* job = static_cast<ShowJob*>(data);
    if (!job->answered) job->answer(fail(texts::kNotifierGone));
    delete job;
  }

  std::string desktop_id_;
  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<Notifier> make_linux_notifier(const AppContext& context) {
  return std::make_unique<LibnotifyNotifier>(context.product_name, context.package.crate_name);
}

}  // namespace zepra::fw::gtk
