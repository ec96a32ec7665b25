#include <string>

#include "framework/core_modules.hpp"

namespace zepra::fw {

// Resources are what a page's "new" calls of the image, menu and tray modules would
// create; this program offers none of those to pages, so no id is ever handed out and
// every id names nothing.
bool handle_resources_command(Invocation& call, std::string_view name) {
  if (name != "resources|close") return false;
  const auto rid = call.args.find("rid");
  if (rid == call.args.end() || rid->is_null()) {
    call.responder.reject(missing_key_message(call.command, "rid"));
  } else if (!rid->is_number_unsigned() &&
             !(rid->is_number_integer() && rid->get<long long>() >= 0)) {
    call.responder.reject(
        invalid_args_message(call.command, "rid", "expected a non-negative integer"));
  } else {
    call.responder.reject("resource id " + std::to_string(rid->get<unsigned long long>()) +
                          " is invalid");
  }
  return true;
}

}  // namespace zepra::fw
