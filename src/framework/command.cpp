#include "framework/command.hpp"

#include <mutex>

namespace zepra::fw {

struct Responder::Shared {
  std::mutex mutex;  // guards reply
  Reply reply;       // emptied once used

  void settle(bool ok, std::string json) {
    Reply taken;
    {
      std::lock_guard lock(mutex);
      taken = std::move(reply);
      reply = nullptr;
    }
    if (taken) taken(ok, std::move(json));
  }
  bool done() {
    std::lock_guard lock(mutex);
    return !reply;
  }
};

Responder::Responder(Reply reply) : shared_(std::make_shared<Shared>()) {
  shared_->reply = std::move(reply);
}

Responder& Responder::operator=(Responder&& other) noexcept {
  if (this != &other) {
    reject_unanswered();
    shared_ = std::move(other.shared_);
  }
  return *this;
}

Responder::~Responder() {
  reject_unanswered();
}

void Responder::reject_unanswered() noexcept {
  if (shared_ && shared_.use_count() == 1 && !shared_->done()) {
    shared_->settle(false, Json(texts::kNoAnswer).dump());
  }
}

void Responder::resolve(const Json& value) {
  if (shared_) shared_->settle(true, value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void Responder::reject(std::string_view message) {
  if (shared_) {
    shared_->settle(false, Json(message).dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

bool Responder::answered() const {
  return !shared_ || shared_->done();
}

}  // namespace zepra::fw
