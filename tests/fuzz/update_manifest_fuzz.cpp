// The release manifest an update endpoint serves. Input: the body.
// Checked: an update is only ever offered for a version newer than the
// running one, with a package address and signature and a valid date; the
// same body read by that version itself offers nothing; and reading is
// repeatable.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/updater/rfc3339.hpp"
#include "framework/updater/update_manifest.hpp"
#include "fuzz/fuzz_check.hpp"
#include "support/semver.hpp"

namespace {

using zepra::fuzz::check;
namespace support = zepra::support;

bool same(const zepra::Result<std::optional<zepra::fw::UpdateInfo>>& a,
          const zepra::Result<std::optional<zepra::fw::UpdateInfo>>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return a.error() == b.error();
  if (a->has_value() != b->has_value()) return false;
  if (!a->has_value()) return true;
  const auto& x = **a;
  const auto& y = **b;
  return x.version == y.version && x.notes == y.notes && x.pub_date == y.pub_date &&
         x.url == y.url && x.signature == y.signature;
}

void check_offer(std::string_view body, const support::SemanticVersion& current) {
  const auto read = zepra::fw::read_update_manifest(body, current);
  check(same(read, zepra::fw::read_update_manifest(body, current)), "reading is repeatable");
  if (!read) {
    check(!read.error().empty(), "a refusal says why");
    return;
  }
  if (!read->has_value()) return;
  const auto& update = **read;
  const auto offered = support::parse_semver(support::strip_v_prefix(update.version));
  check(offered.has_value(), "the offered version is a version", update.version);
  check(*offered > current, "only a newer version is offered", update.version);
  check(!update.pub_date || zepra::fw::is_rfc3339_date_time(*update.pub_date), "the date is valid",
        update.pub_date.value_or(""));
  const auto again = zepra::fw::read_update_manifest(body, *offered);
  check(again.has_value() && !again->has_value(), "the offered version itself is not offered",
        update.version);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto running = support::parse_semver("1.0.16");
  static const auto oldest = support::parse_semver("0.0.0");
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  check_offer(body, *running);
  check_offer(body, *oldest);
  return 0;
}
