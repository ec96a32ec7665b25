#include <glib.h>
#include <libnotify/notify.h>

#include <future>
#include <thread>

#include "framework/gtk/facilities/factories.hpp"

namespace zepra::fw::gtk {

namespace {

constexpr const char* kNotifierGone = "notifications have been shut down";

// Servers that speak markup would read page- or server-supplied text as
// markup; escaped, every server shows it as the plain text it is. Quotes
// matter only inside attribute values, which this text never becomes.
std::string as_plain_text(const std::string& text) {
  gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
  std::string out;
  for (const char* p = valid; *p; ++p) {
    switch (*p) {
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
        out += *p;
    }
  }
  g_free(valid);
  return out;
}

struct ShowJob {
  Notification notification;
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
  explicit LibnotifyNotifier(std::string app_name)
      : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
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
    g_main_context_unref(context_);  // drops jobs never run; they answer kNotifierGone
  }

  Status show(const Notification& notification) override {
    auto* job = new ShowJob{notification, {}, false};
    auto result = job->done.get_future();
    g_main_context_invoke_full(context_, G_PRIORITY_DEFAULT, &LibnotifyNotifier::run, job,
                               &LibnotifyNotifier::drop);
    return result.get();
  }

 private:
  static gboolean run(gpointer data) {
    auto* job = static_cast<ShowJob*>(data);
    std::string title = as_plain_text(job->notification.title);
    std::string body = as_plain_text(job->notification.body);
    NotifyNotification* n = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    GError* error = nullptr;
    if (notify_notification_show(n, &error)) {
      job->answer({});
    } else {
      job->answer(fail(error ? error->message : "the notification could not be shown"));
      g_clear_error(&error);
    }
    g_object_unref(n);
    return G_SOURCE_REMOVE;
  }

  static void drop(gpointer data) {
    auto* job = static_cast<ShowJob*>(data);
    if (!job->answered) job->answer(fail(kNotifierGone));
    delete job;
  }

  GMainContext* context_;
  GMainLoop* loop_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<Notifier> make_linux_notifier(const AppContext& context) {
  return std::make_unique<LibnotifyNotifier>(context.product_name);
}

}  // namespace zepra::fw::gtk
