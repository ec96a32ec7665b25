/*
 * Changes the shared state in steps that must not interleave: each method does its look-up and its
 * change under one lock of the member concerned. A transfer is registered under its id, and its
 * entry goes again by cancel or by unregister. An update check is bracketed by try_begin_update
 * and end_update.
 */
#include "state/desktop_state.hpp"

namespace zepra::state {

bool DesktopState::try_begin_update() {
  return update_running.with([](bool& running) {
    if (running) return false;
    running = true;
    return true;
  });
}

// Clears the flag without checking who set it, so it is only for the caller that got true from
// try_begin_update.
void DesktopState::end_update() {
  update_running.set(false);
}

void DesktopState::register_transfer(const std::string& id, std::stop_source token) {
  transfers.with([&](auto& map) { map.insert_or_assign(id, std::move(token)); });
}

void DesktopState::unregister_transfer(const std::string& id, const std::stop_source& token) {
  transfers.with([&](auto& map) {
    auto it = map.find(id);
    // Stop sources compare equal when they share one stop state, so a copy kept by the transfer
    // still matches its entry.
    if (it != map.end() && it->second == token) map.erase(it);
  });
}

void DesktopState::cancel_transfer(const std::string& id) {
  // Cancelled after the lock is released: the token's callbacks may do work.
  auto token = transfers.with([&](auto& map) -> std::optional<std::stop_source> {
    auto it = map.find(id);
    if (it == map.end()) return std::nullopt;
    std::stop_source taken = std::move(it->second);
    map.erase(it);
    return taken;
  });
  if (token) token->request_stop();
}

// Moves the path out and erases the entry under one lock, so an id works once: a second call gets
// nullopt.
std::optional<std::string> DesktopState::take_selection(const std::string& id) {
  return selected_files.with([&](auto& map) -> std::optional<std::string> {
    auto it = map.find(id);
    if (it == map.end()) return std::nullopt;
    std::string path = std::move(it->second);
    map.erase(it);
    return path;
  });
}

bool DesktopState::was_notified(const std::string& id) const {
  return notified_ids.with([&](const auto& set) { return set.contains(id); });
}

void DesktopState::remember_notified(const std::string& id) {
  notified_ids.with([&](auto& set) {
    set.insert(id);
    // The 500th distinct id is still kept; the 501st empties the set, itself included.
    if (set.size() > kNotifiedCap) set.clear();
  });
}

}  // namespace zepra::state
