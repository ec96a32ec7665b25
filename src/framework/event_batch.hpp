#pragma once

#include <set>
#include <string>
#include <vector>

#include "framework/backend.hpp"

namespace zepra::fw {

// The batch one page receives: the events of `batch` it listens to, in
// order, as one JSON text [[name, [payload, ...]], ...] with each run of one
// name grouped. Payloads are already JSON texts, so this only copies bytes.
// Empty when the page listens to none of them.
std::string page_batch_json(const std::vector<EmittedEvent>& batch,
                            const std::set<std::string>& listened);

}  // namespace zepra::fw
