/*
 * Hands the cancellation of a transfer, by id, to the desktop state.
 */
#include "services/transfers.hpp"

namespace zepra::services {

void cancel_transfer(state::DesktopState& state, const std::string& id) {
  state.cancel_transfer(id);
}

}  // namespace zepra::services
