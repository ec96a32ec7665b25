#pragma once

#include <gio/gio.h>

#include <string>
#include <vector>

#include "support/result.hpp"

namespace zepra::e2e {

struct NotifyCall {
  std::string app_name;
  std::string summary;
  std::string body;
  bool operator==(const NotifyCall&) const = default;
};

// A recording notification server (python3-dbusmock's notification_daemon
// template) on the session bus, started and stopped by the test. Its calls
// are blocking bus calls; use it off the application's loop.
class RecordingServer {
 public:
  RecordingServer();
  ~RecordingServer();
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;

  // Returns once the server owns the notification service's name.
  Status start();
  void stop();

  // Every Notify the server got since it started or was last cleared, the
  // ones it refused included.
  Result<std::vector<NotifyCall>> notify_calls();
  Status clear_calls();
  // From now on Notify answers the bus error `name` with `message` ...
  Status refuse_notify(const std::string& name, const std::string& message);
  // ... or answers with a notification id, as the template does.
  Status answer_notify();
  // From now on GetCapabilities answers `capabilities`.
  Status set_capabilities(const std::vector<std::string>& capabilities);

 private:
  Result<GVariant*> call_mock(const char* method, GVariant* parameters, const GVariantType* reply);
  Status set_notify_code(const std::string& code);
  bool owns_name();

  GDBusConnection* bus_ = nullptr;
  GPid pid_ = 0;
};

}  // namespace zepra::e2e
