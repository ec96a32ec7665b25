#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/app.hpp"
#include "framework/backend.hpp"
#include "framework/clock.hpp"
#include "framework/context.hpp"
#include "framework/facilities.hpp"
#include "framework/updater.hpp"
#include "support/result.hpp"

namespace zepra::fw {

// Assembles an application: managed state by type, facilities in the order
// they are registered, the three hooks.
class Builder {
 public:
  template <class T>
  Builder& manage(std::shared_ptr<T> state) {
    states_[typeid(T)] = std::move(state);
    return *this;
  }

  Builder& single_instance(SingleInstanceOptions options);
  Builder& autostart(AutostartOptions options);
  Builder& file_dialog();
  Builder& notifications();
  Builder& url_opener(UrlOpenerOptions options);
  Builder& process();
  Builder& updater(UpdaterOptions options = {});
  Builder& global_shortcut();

  Builder& on_command(std::function<bool(App&, Invocation&)> handler);
  Builder& on_setup(std::function<Status(App&)> hook);
  Builder& on_window_event(std::function<void(App&, WindowEventContext&)> hook);

  // Tests inject a fake clock; the program uses the system clock.
  Builder& clock(std::shared_ptr<Clock> clock);
  Builder& args(std::vector<std::string> args);

  // Builds the application. A null application means the single-instance
  // facility handed this start over to a running instance: end with 0.
  Result<std::unique_ptr<App>> build(AppContext context, std::unique_ptr<Backend> backend);

 private:
  Result<std::unique_ptr<App>> build_app(AppContext context, std::unique_ptr<Backend> backend);

  StateStore states_;
  std::vector<FacilityKind> order_;
  SingleInstanceOptions single_instance_;
  AutostartOptions autostart_;
  UrlOpenerOptions url_opener_;
  UpdaterOptions updater_;
  Hooks hooks_;
  std::shared_ptr<Clock> clock_;
  std::vector<std::string> args_;
};

}  // namespace zepra::fw
