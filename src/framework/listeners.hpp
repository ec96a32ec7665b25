#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/result.hpp"

namespace zepra::fw {

// Who listens to which event, per window and page document; kept on the
// native side so that an event goes only to pages that asked for it. A
// document that goes away takes its listeners with it. Loop thread only.
class ListenerRegistry {
 public:
  struct Page {
    std::string window;
    std::uint64_t document = 0;
    std::set<std::string> events;  // names with at least one listener
  };

  // False (with the text for the page) when the document has gone already.
  Status listen(const std::string& window, std::uint64_t document, const std::string& event,
                std::uint64_t handler);
  void unlisten(const std::string& window, std::uint64_t document, const std::string& event,
                std::uint64_t handler);
  // Any call from a main frame: a document not seen before replaces the one
  // before it, whose listeners end.
  void page_seen(const std::string& window, std::uint64_t document);
  // The window's page was replaced (navigation, reload) or the window closed.
  void document_gone(const std::string& window);

  // Every page that has a listener now.
  std::vector<Page> pages() const;
  bool empty() const { return windows_.empty(); }

 private:
  struct WindowListeners {
    std::uint64_t document = 0;
    std::map<std::string, std::set<std::uint64_t>> handlers;  // event -> handler ids
  };
  std::map<std::string, WindowListeners> windows_;
  // Documents that have gone, per window: a late call from one is refused.
  std::map<std::string, std::set<std::uint64_t>> gone_;
  // The document each window showed last, listening or not.
  std::map<std::string, std::uint64_t> current_;
};

}  // namespace zepra::fw
