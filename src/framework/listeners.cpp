/*
 * Tracks which document each window shows and files listeners under it. A call from an unknown
 * document retires the current one, which drops its listeners and remembers its number as gone.
 * Those numbers are never forgotten, so a window must not reuse one.
 */
#include "framework/listeners.hpp"

#include "framework/texts.hpp"

namespace zepra::fw {

Status ListenerRegistry::listen(const std::string& window, std::uint64_t document,
                                const std::string& event, std::uint64_t handler) {
  // Checked first because `page_seen` ignores a gone document without an error, and the lines
  // below would then hand the window's listeners back to it.
  if (auto gone = gone_.find(window); gone != gone_.end() && gone->second.contains(document)) {
    return fail(texts::kPageGone);
  }
  page_seen(window, document);
  auto& listeners = windows_[window];
  listeners.document = document;
  listeners.handlers[event].insert(handler);
  return {};
}

void ListenerRegistry::page_seen(const std::string& window, std::uint64_t document) {
  auto current = current_.find(window);
  if (current != current_.end() && current->second == document) return;
  if (auto gone = gone_.find(window); gone != gone_.end() && gone->second.contains(document)) {
    return;
  }
  // A new document of the window: the one before it has gone, even when no
  // navigation was reported for it.
  if (current != current_.end()) document_gone(window);
  current_[window] = document;
}

void ListenerRegistry::unlisten(const std::string& window, std::uint64_t document,
                                const std::string& event, std::uint64_t handler) {
  auto it = windows_.find(window);
  // A late call from an earlier document must not remove a handler of the present one.
  if (it == windows_.end() || it->second.document != document) return;
  auto handlers = it->second.handlers.find(event);
  if (handlers == it->second.handlers.end()) return;
  handlers->second.erase(handler);
  // Empty entries are dropped at both levels, so `empty()` and `pages()` count only windows that
  // still have a listener.
  if (handlers->second.empty()) it->second.handlers.erase(handlers);
  if (it->second.handlers.empty()) windows_.erase(it);
}

void ListenerRegistry::document_gone(const std::string& window) {
  if (auto current = current_.find(window); current != current_.end()) {
    // If document 2 calls while 1 is current, 1 lands here and its later `listen` fails.
    gone_[window].insert(current->second);
    current_.erase(current);
  }
  windows_.erase(window);
}

std::vector<ListenerRegistry::Page> ListenerRegistry::pages() const {
  std::vector<Page> out;
  out.reserve(windows_.size());
  for (const auto& [window, listeners] : windows_) {
    Page page{window, listeners.document, {}};
    for (const auto& [event, ids] : listeners.handlers) page.events.insert(event);
    out.push_back(std::move(page));
  }
  return out;
}

}  // namespace zepra::fw
