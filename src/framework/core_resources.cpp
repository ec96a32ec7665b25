#include <string>

#include "framework/core_modules.hpp"
#include "framework/texts.hpp"

namespace zepra::fw {

// Resources are what a page's "new" calls of the image, menu and tray modules would
// create; this program offers none of those to pages, so no id is ever handed out and
// every id names nothing.
bool handle_resources_command(Invocation& call, std::string_view name) {
  if (name != "resources|close") return false;
  const auto rid = call.args.find("rid");
  if (rid == call.args.end() || rid->is_null()) {
    call.responder.reject(texts::missing_key_message(call.command, "rid"));
  } else if (!rid->is_number_unsigned() &&
             !(rid->is_number_integer() && rid->get<long long>() >= 0)) {
    call.responder.reject(
        texts::invalid_args_message(call.command, "rid", texts::kExpectedResourceId));
  } else {
    call.responder.reject(texts::invalid_resource_message(rid->get<unsigned long long>()));
  }
  return true;
}

}  // namespace zepra::fw
