#pragma once

#include <string>
#include <vector>

#include "framework/backend.hpp"

namespace zepra::fw::gtk {

// One script that hands a whole batch to the page's bridge, events in order:
// `__deliver([[name, [payload, ...]], ...])`, consecutive events of one name
// grouped. Payloads are JSON texts.
std::string event_batch_script(const std::vector<EmittedEvent>& batch);

}  // namespace zepra::fw::gtk
