#include "services/transfer_events.hpp"

#include <gtest/gtest.h>

namespace zepra::services {
namespace {

using state::TransferProgress;

// The reused text must always equal the record's own writing, also when a
// fixed field changes between two events or two transfers interleave.
TEST(TransferProgressJson, EqualsTheRecordsOwnWritingThroughATransferAndAcrossTransfers) {
  const TransferProgress down{"t1",
                              "a \"b\".bin",
                              "download",
                              0,
                              300,
                              "running",
                              "/home/u/Downloads/ZEPRA Control Center/a.bin",
                              std::nullopt};
  const TransferProgress up{"t2", "\xe2\x82\xac.txt", "upload",     0,
                            5,    "running",          std::nullopt, std::nullopt};
  std::vector<TransferProgress> steps;
  for (std::uint64_t n : {0, 100, 200}) {
    auto d = down;
    d.transferred = n;
    steps.push_back(d);
    auto u = up;
    u.transferred = n / 100;
    steps.push_back(u);
  }
  auto done = down;
  done.transferred = 300;
  done.status = "completed";
  steps.push_back(done);
  auto failed = up;
  failed.error = "kaputt";
  failed.status = "odd \"status\"";
  steps.push_back(failed);
  auto other_total = down;
  other_total.total = 301;
  steps.push_back(other_total);
  auto bad_utf8 = up;
  bad_utf8.name = "x\xff.txt";
  steps.push_back(bad_utf8);
  for (const auto& step : steps) {
    EXPECT_EQ(transfer_progress_json(step), state::to_json_text(state::to_json(step)))
        << step.id << " " << step.transferred;
    EXPECT_EQ(transfer_progress_json(step), state::to_json_text(state::to_json(step)));  // cached
  }
}

}  // namespace
}  // namespace zepra::services
