#pragma once

#include <cstddef>

namespace zepra::fw::webext {

// The page-side bridge script, generated from bridge.js at build time.
extern const char kBridgeScript[];
extern const std::size_t kBridgeScriptSize;

}  // namespace zepra::fw::webext
