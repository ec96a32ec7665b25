#pragma once

#include <string>
#include <vector>

#include "framework/backend.hpp"

namespace zepra::fw::gtk {

// One script that hands a whole batch to the page's bridge, events in order.
// Payloads are JSON texts, which are valid script literals as they are.
std::string event_batch_script(const std::vector<EmittedEvent>& batch);

}  // namespace zepra::fw::gtk
