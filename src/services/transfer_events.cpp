#include "services/transfer_events.hpp"

namespace zepra::services {

namespace {

// The payload of one transfer's events, written once: between two chunks only
// `transferred` and `status` change, so the rest is kept as text and the
// record is never built as a JSON value again.
struct WrittenProgress {
  state::TransferProgress fixed;  // the fields that do not change, as written
  std::string head;               // {"id":..,"name":..,"direction":..,"transferred":
  std::string total;              // ,"total":N,"status":
  std::string tail;               // ,"path":..,"error":..}

  bool fits(const state::TransferProgress& p) const {
    return !head.empty() && p.id == fixed.id && p.name == fixed.name &&
           p.direction == fixed.direction && p.total == fixed.total && p.path == fixed.path &&
           p.error == fixed.error;
  }

  void write_fixed(const state::TransferProgress& p) {
    fixed = p;
    const auto text = [](const auto& value) { return state::to_json_text(fw::Json(value)); };
    const auto or_null = [&](const std::optional<std::string>& value) {
      return value ? text(*value) : std::string("null");
    };
    head = "{\"id\":" + text(p.id) + ",\"name\":" + text(p.name) +
           ",\"direction\":" + text(p.direction) + ",\"transferred\":";
    total = ",\"total\":" + std::to_string(p.total) + ",\"status\":";
    tail = ",\"path\":" + or_null(p.path) + ",\"error\":" + or_null(p.error) + "}";
  }

  std::string payload(const state::TransferProgress& p) const {
    std::string out;
    out.reserve(head.size() + total.size() + tail.size() + 40);
    out += head;
    out += std::to_string(p.transferred);
    out += total;
    if (p.status == "running" || p.status == "completed") {
      out += '"';
      out += p.status;
      out += '"';
    } else {
      out += state::to_json_text(fw::Json(p.status));
    }
    out += tail;
    return out;
  }
};

}  // namespace

std::string transfer_progress_json(const state::TransferProgress& progress) {
  // One per thread: a transfer runs on one task, so its events hit the cache.
  thread_local WrittenProgress written;
  if (!written.fits(progress)) written.write_fixed(progress);
  return written.payload(progress);
}

void emit_transfer_progress(fw::App& app, const state::TransferProgress& progress) {
  (void)app.emit_json(kTransferProgressEvent, transfer_progress_json(progress));
}

}  // namespace zepra::services
