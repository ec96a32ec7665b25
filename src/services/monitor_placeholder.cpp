#include "services/monitor.hpp"

namespace zepra::services {
// Replaced by the reachability monitor.
void run_reachability_monitor(fw::App&, std::stop_token) {}
}  // namespace zepra::services
