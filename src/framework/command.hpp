#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/json.hpp"
#include "framework/texts.hpp"

namespace zepra::fw {

// Who made a call, as the web engine reports it (never what page script says).
struct CallOrigin {
  std::string window;  // label of the calling window
  std::string url;     // address of the frame that made the call
  bool main_frame = true;
  // The page document the call came from, as the web process numbers them;
  // listeners belong to it and end with it.
  std::uint64_t document = 0;
};

// Settles one page call exactly once; safe from any thread. A responder that
// is dropped unanswered rejects the call, so a page never waits forever.
class Responder {
 public:
  using Reply = std::function<void(bool ok, std::string json)>;

  Responder() = default;
  explicit Responder(Reply reply);
  Responder(Responder&&) noexcept = default;
  // The call this one held, if still unanswered, is rejected first.
  Responder& operator=(Responder&& other) noexcept;
  ~Responder();

  void resolve(const Json& value);
  void reject(std::string_view message);
  bool answered() const;

 private:
  struct Shared;
  void reject_unanswered() noexcept;
  std::shared_ptr<Shared> shared_;
};

struct Invocation {
  std::string command;
  Json args = Json::object();
  CallOrigin origin;
  Responder responder;
};

}  // namespace zepra::fw
