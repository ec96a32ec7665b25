/*
 * Collects what an application is made of and turns it into an App in one pass. The setters only
 * store options and note a facility's kind in `order_`; nothing is created until `build`.
 * `build_app` makes the App first, because facility callbacks keep a pointer to it, then fills a
 * slot for each facility, tries to become the single instance, installs the facilities and
 * prepares the backend. A builder serves one build, since the managed states and hooks are moved
 * out of it.
 */
#include "framework/builder.hpp"

#include <unistd.h>

#include <algorithm>
#include <climits>

#include "framework/escaped_exception.hpp"
#include "framework/texts.hpp"
#include "framework/unavailable.hpp"

namespace zepra::fw {

namespace {

// Gives an empty string when getcwd fails, for example because the directory was removed; the
// start goes on with that.
std::string current_dir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// Shortcut handlers run inside the loop and report to no one: whatever they
// throw stays here.
class ContainedShortcuts final : public GlobalShortcut {
 public:
  explicit ContainedShortcuts(std::unique_ptr<GlobalShortcut> inner) : inner_(std::move(inner)) {}
  Status register_shortcut(const std::string& accelerator,
                           std::function<void(ShortcutState)> handler) override {
    // An empty handler can still be registered and then does nothing when pressed. The inner
    // object's Status passes through unchanged, so a refused accelerator still reaches the caller.
    return inner_->register_shortcut(accelerator, [handler = std::move(handler)](ShortcutState s) {
      try {
        if (handler) handler(s);
      } catch (...) {
        report_escaped_exception("the shortcut handler");
      }
    });
  }

 private:
  std::unique_ptr<GlobalShortcut> inner_;
};
}  // namespace

// As with the other option setters, a second call replaces the options but adds the kind to
// `order_` again, so two calls leave two entries there and one set of options.
Builder& Builder::single_instance(SingleInstanceOptions options) {
  single_instance_ = std::move(options);
  order_.push_back(FacilityKind::SingleInstance);
  return *this;
}
Builder& Builder::autostart(AutostartOptions options) {
  autostart_ = std::move(options);
  order_.push_back(FacilityKind::Autostart);
  return *this;
}
Builder& Builder::file_dialog() {
  order_.push_back(FacilityKind::FileDialog);
  return *this;
}
Builder& Builder::notifications() {
  order_.push_back(FacilityKind::Notifications);
  return *this;
}
Builder& Builder::url_opener(UrlOpenerOptions options) {
  url_opener_ = options;
  order_.push_back(FacilityKind::UrlOpener);
  return *this;
}
Builder& Builder::process() {
  order_.push_back(FacilityKind::Process);
  return *this;
}
Builder& Builder::updater(UpdaterOptions options) {
  updater_ = options;
  order_.push_back(FacilityKind::Updater);
  return *this;
}
Builder& Builder::global_shortcut() {
  order_.push_back(FacilityKind::GlobalShortcut);
  return *this;
}
Builder& Builder::on_command(std::function<bool(App&, Invocation&)> handler) {
  hooks_.command = std::move(handler);
  return *this;
}
Builder& Builder::on_setup(std::function<Status(App&)> hook) {
  hooks_.setup = std::move(hook);
  return *this;
}
Builder& Builder::on_window_event(std::function<void(App&, WindowEventContext&)> hook) {
  hooks_.window_event = std::move(hook);
  return *this;
}
Builder& Builder::clock(std::shared_ptr<Clock> clock) {
  clock_ = std::move(clock);
  return *this;
}
Builder& Builder::args(std::vector<std::string> args) {
  args_ = std::move(args);
  return *this;
}

Result<std::unique_ptr<App>> Builder::build(AppContext context, std::unique_ptr<Backend> backend) {
  // A thread the system cannot give while the facilities start is a failed
  // start like any other, never an abort.
  try {
    return build_app(std::move(context), std::move(backend));
  } catch (const std::exception& e) {
    // Only exceptions derived from std::exception become a failed Result; anything else thrown
    // passes on to the caller.
    return fail(e.what());
  }
}

Result<std::unique_ptr<App>> Builder::build_app(AppContext context,
                                                std::unique_ptr<Backend> backend) {
  if (!backend) return fail(texts::kNoBackend);
  auto clock = clock_ ? clock_ : std::make_shared<SystemClock>();
  auto app = std::make_unique<App>(std::move(context), std::move(backend), std::move(states_),
                                   std::move(hooks_), std::move(clock), args_);
  // The `backend` argument is empty after the move above, so from here the backend is reached
  // through the App that owns it.
  Backend& b = app->backend();
  // Checked before a facility is made, so an unusable backend is never asked for one.
  if (auto usable = b.usable(); !usable) return fail(usable.error());
  const AppContext& ctx = app->context();
  auto has = [&](FacilityKind k) { return std::ranges::find(order_, k) != order_.end(); };

  Facilities f;
  f.order = order_;
  if (has(FacilityKind::SingleInstance)) {
    // The App lives on the heap, so this pointer stays valid when the unique_ptr is returned. The
    // callback is copied because the lambda can outlive the builder.
    App* raw = app.get();
    auto callback = single_instance_.on_second_start;
    f.single_instance =
        b.make_single_instance(ctx, [raw, callback](std::vector<std::string> a, std::string cwd) {
          if (!callback) return;
          try {
            callback(*raw, std::move(a), std::move(cwd));
          } catch (...) {
            report_escaped_exception("the second-start handler");
          }
        });
  } else {
    f.single_instance = unavailable_single_instance();
  }
  // An unregistered facility still gets an object: the App's accessors dereference these slots
  // without a null check.
  const std::string not_registered(texts::kFacilityNotRegistered);
  f.autostart = has(FacilityKind::Autostart) ? b.make_autostart(ctx, autostart_)
                                             : unavailable_autostart(not_registered);
  f.file_dialog = has(FacilityKind::FileDialog) ? b.make_file_dialog()
                                                : unavailable_file_dialog(not_registered);
  f.notifier = has(FacilityKind::Notifications) ? b.make_notifier(ctx)
                                                : unavailable_notifier(not_registered);
  f.url_opener = has(FacilityKind::UrlOpener) ? b.make_url_opener(url_opener_)
                                              : unavailable_url_opener(not_registered);
  f.process = has(FacilityKind::Process) ? b.make_process_control()
                                         : unavailable_process_control(not_registered);
  // Made even without an updater. `make_updater` takes the object by dereference, and moving `f`
  // later leaves it at the same address. Facilities declares the updater after it, so the updater
  // is destroyed first.
  f.installer_starter = b.make_installer_starter();
  if (has(FacilityKind::Updater)) {
    App* raw = app.get();
    f.updater = make_updater(
        ctx, *f.installer_starter, [raw](int code) { raw->exit(code); }, updater_);
  } else {
    f.updater = unavailable_updater(not_registered);
  }
  f.global_shortcut = has(FacilityKind::GlobalShortcut)
                          ? std::make_unique<ContainedShortcuts>(b.make_global_shortcut())
                          : unavailable_global_shortcut(not_registered);

  auto acquired = f.single_instance->acquire(app->args(), current_dir());
  // Installed before the outcome is looked at, so the App owns the facilities on the failing and
  // handed-over paths too.
  app->install_facilities(std::move(f));
  // Two layers of answer: an error fails the build, while a successful false means another
  // instance took over and yields a null App inside a successful Result.
  if (!acquired) return fail(acquired.error());
  if (!*acquired) return std::unique_ptr<App>();  // handed over: the caller ends with 0
  if (auto prepared = b.prepare(); !prepared) return fail(prepared.error());
  return app;
}

}  // namespace zepra::fw
