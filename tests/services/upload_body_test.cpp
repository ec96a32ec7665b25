#include "services/upload_body.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "services/transfer_fixture.hpp"

namespace zepra::services {
namespace {

using namespace testing;
using zepra::testing::write_file;

struct FillCase {
  std::size_t file_size;
  std::size_t buffer_size;
  std::vector<std::size_t> pulls;  // what each pull answers, up to the first 0
  std::vector<std::uint64_t> announced;
};

class UploadBodyFill : public TransferTest, public ::testing::WithParamInterface<FillCase> {
 protected:
  state::TransferProgress progress(std::uint64_t total) {
    return {.id = "t1",
            .name = "daten.bin",
            .direction = "upload",
            .transferred = 0,
            .total = total,
            .status = "running",
            .path = std::nullopt,
            .error = std::nullopt};
  }
};

// The client offers its whole send buffer; it is filled with consecutive pieces of at
// most 4096 bytes, each announced on its own.
TEST_P(UploadBodyFill, FillsTheOfferedBufferPieceByPiece) {
  const auto& c = GetParam();
  const std::string bytes = pattern_bytes(c.file_size);
  write_file(files / "daten.bin", bytes);
  auto file = TransferFile::open_for_reading(files / "daten.bin");
  ASSERT_TRUE(file) << file.error();
  UploadBody body(app(), progress(c.file_size), *file, std::stop_token{});

  std::vector<std::byte> buf(c.buffer_size);
  std::vector<std::size_t> pulls;
  std::string sent;
  for (int guard = 0; guard < 100; ++guard) {
    auto n = body.pull(buf);
    ASSERT_TRUE(n) << n.error();
    pulls.push_back(*n);
    if (*n == 0) break;
    sent.append(reinterpret_cast<const char*>(buf.data()), *n);
  }
  EXPECT_EQ(pulls, c.pulls);
  EXPECT_EQ(sent, bytes);
  std::vector<std::uint64_t> announced;
  for (const auto& step : steps()) {
    EXPECT_EQ(step.status, "running");
    EXPECT_EQ(step.total, c.file_size);
    announced.push_back(step.transferred);
  }
  EXPECT_EQ(announced, c.announced);
}

INSTANTIATE_TEST_SUITE_P(
    Buffers, UploadBodyFill,
    ::testing::Values(FillCase{10000, 65536, {10000, 0}, {4096, 8192, 10000}},
                      FillCase{10000, 4096, {4096, 4096, 1808, 0}, {4096, 8192, 10000}},
                      FillCase{10000, 6000, {6000, 4000, 0}, {4096, 6000, 10000}},
                      FillCase{20480, 16384, {16384, 4096, 0}, {4096, 8192, 12288, 16384, 20480}},
                      FillCase{0, 65536, {0}, {}}));

TEST_F(UploadBodyFill, ACancelBeforeThePullReadsAndAnnouncesNothing) {
  write_file(files / "daten.bin", pattern_bytes(10000));
  auto file = TransferFile::open_for_reading(files / "daten.bin");
  ASSERT_TRUE(file) << file.error();
  std::stop_source token;
  token.request_stop();
  UploadBody body(app(), progress(10000), *file, token.get_token());
  std::vector<std::byte> buf(65536);
  EXPECT_EQ(body.pull(buf), fail("Übertragung abgebrochen"));
  EXPECT_TRUE(steps().empty());
  std::byte first{};
  EXPECT_EQ(file->read({&first, 1}), Result<std::size_t>(1)) << "the file was read";
}

}  // namespace
}  // namespace zepra::services
