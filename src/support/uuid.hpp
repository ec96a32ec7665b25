#pragma once

#include <string>

namespace zepra::support {

// A random version-4 UUID in its 36-character hyphenated lower-case form, drawn from the
// system's random source.
[[nodiscard]] std::string random_uuid_v4();

}  // namespace zepra::support
