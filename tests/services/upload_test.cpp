#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>

#include "common/quoted.hpp"
#include "services/transfer_fixture.hpp"

namespace zepra::services {
namespace {

using namespace testing;
using zepra::testing::write_file;

// What the panel received for one upload.
struct Received {
  std::mutex lock;
  std::string body;
  std::optional<std::string> content_length;
};

class Upload : public TransferTest {
 protected:
  // Puts `path` into the selection as the dialog would, under `selection`.
  void select(const std::filesystem::path& path, const std::string& selection = "sel") {
    state->selected_files.with([&](auto& map) { map[selection] = path.string(); });
  }

  std::filesystem::path make_file(const std::string& name, const std::string& bytes) {
    write_file(files / name, bytes);
    return files / name;
  }

  void accept_into(Received& received, int status = 200) {
    server.route("PUT", "/api/transfer/up", [&received, status](HttpsExchange& x) {
      std::string body = x.read_body_text();
      {
        std::lock_guard guard(received.lock);
        received.body = std::move(body);
        if (auto length = x.request().header("Content-Length")) received.content_length = *length;
      }
      x.send_head(status);
    });
  }

  Status upload(const std::string& id = "t1", const std::string& selection = "sel") {
    return upload_file(app(), *state, settings, id, selection, transfer_url("up"));
  }
};

TEST_F(Upload, SendsTheFileInPiecesAndAnnouncesEachOne) {
  const std::string bytes = pattern_bytes(10000);
  select(make_file("daten.bin", bytes));
  Received received;
  accept_into(received);

  ASSERT_TRUE(upload());
  EXPECT_EQ(received.body, bytes);
  EXPECT_EQ(received.content_length, "10000");
  for (const auto* window : {"main", "widget"}) {
    EXPECT_EQ(steps(window), (std::vector<Step>{{"running", 4096, 10000},
                                                {"running", 8192, 10000},
                                                {"running", 10000, 10000},
                                                {"completed", 10000, 10000}}));
  }
  EXPECT_EQ(progress_events().back().dump(),
            R"({"id":"t1","name":"daten.bin","direction":"upload","transferred":10000,)"
            R"("total":10000,"status":"completed","path":null,"error":null})");
  EXPECT_FALSE(registered("t1"));
}

// The client's buffer holds many pieces; each still has its own event, in order.
TEST_F(Upload, ALargeFileArrivesWholeWithOneEventPerPiece) {
  const std::size_t size = 1024 * 1024 + 7;
  const std::string bytes = pattern_bytes(size);
  select(make_file("gross.bin", bytes));
  Received received;
  accept_into(received);

  ASSERT_TRUE(upload());
  EXPECT_EQ(received.body, bytes);
  EXPECT_EQ(received.content_length, std::to_string(size));
  const auto seen = steps();
  ASSERT_EQ(seen.size(), size / 4096 + 2);
  for (std::size_t i = 0; i + 2 < seen.size(); ++i) {
    ASSERT_EQ(seen[i], (Step{"running", (i + 1) * 4096, size})) << "event " << i;
  }
  EXPECT_EQ(seen[seen.size() - 2], (Step{"running", size, size}));
  EXPECT_EQ(seen.back(), (Step{"completed", size, size}));
}

TEST_F(Upload, AnEmptyFileGivesOnlyTheCompletedEvent) {
  select(make_file("leer", ""));
  Received received;
  accept_into(received);
  ASSERT_TRUE(upload());
  EXPECT_EQ(received.content_length, "0");
  EXPECT_EQ(steps(), (std::vector<Step>{{"completed", 0, 0}}));
}

TEST_F(Upload, TheLengthIsTakenWhenTheUploadStarts) {
  const auto path = make_file("wächst.txt", "kurz");
  select(path);
  write_file(path, "inzwischen länger");
  Received received;
  accept_into(received);
  ASSERT_TRUE(upload());
  EXPECT_EQ(received.body, "inzwischen länger");
  EXPECT_EQ(progress_events().back()["name"], "wächst.txt");
}

TEST_F(Upload, ASelectionServesOneAttempt) {
  select(make_file("a.txt", "a"));
  Received received;
  accept_into(received, 500);
  EXPECT_EQ(upload(), fail("Upload fehlgeschlagen (500 Internal Server Error)"));
  EXPECT_EQ(upload(), fail("Die Dateiauswahl ist ungültig oder wurde bereits verwendet"));
  EXPECT_EQ(upload_file(app(), *state, settings, "t1", "never", transfer_url("up")),
            fail("Die Dateiauswahl ist ungültig oder wurde bereits verwendet"));
}

TEST_F(Upload, ARefusedAddressLeavesTheSelectionUsable) {
  select(make_file("a.txt", "a"));
  Received received;
  accept_into(received);
  EXPECT_EQ(upload_file(app(), *state, settings, "t1", "sel", server.url("/api/other/up")),
            fail("Die Übertragungsadresse gehört nicht zum ZEPRA Control Center"));
  EXPECT_EQ(upload_file(app(), *state, settings, "t1", "sel", "no address"),
            fail("Ungültige Übertragungsadresse"));
  EXPECT_TRUE(upload());
}

struct StatusCase {
  int status;
  std::string text;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const StatusCase& c) {
  return os << "HTTP " << c.status << " fails with " << zepra::testing::quoted(c.text);
}

class UploadStatus : public Upload, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(UploadStatus, OutsideTwoHundredsFailsWithoutACompletedEvent) {
  select(make_file("a.txt", pattern_bytes(5000)));
  Received received;
  accept_into(received, GetParam().status);
  EXPECT_EQ(upload(), fail("Upload fehlgeschlagen (" + GetParam().text + ")"));
  for (const auto& step : steps()) EXPECT_EQ(step.status, "running");
  EXPECT_FALSE(registered("t1"));
}

INSTANTIATE_TEST_SUITE_P(Statuses, UploadStatus,
                         ::testing::Values(StatusCase{404, "404 Not Found"},
                                           StatusCase{503, "503 Service Unavailable"},
                                           StatusCase{499, "499 <unknown status code>"}));

// The answer's head decides; what follows it is never read.
TEST_F(Upload, TheHeadOfASuccessfulAnswerIsEnoughWhateverFollowsIt) {
  select(make_file("a.txt", pattern_bytes(5000)), "broken");
  select(make_file("b.txt", pattern_bytes(5000)), "endless");
  server.route("PUT", "/api/transfer/broken", [](HttpsExchange& x) {
    x.drain_body();
    x.send_head(200, {}, 100);
    x.send_body("short");
    x.close_connection();
  });
  server.route("PUT", "/api/transfer/endless", [](HttpsExchange& x) {
    x.drain_body();
    x.send_head(200, {}, 1000);
    x.stall();
  });
  EXPECT_TRUE(upload_file(app(), *state, settings, "t1", "broken", transfer_url("broken")));
  auto endless = in_background([&] {
    return upload_file(app(), *state, settings, "t2", "endless", transfer_url("endless"));
  });
  ASSERT_EQ(endless.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(endless.get());
  const auto seen = steps();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), (Step{"completed", 5000, 5000}));
}

TEST_F(Upload, NoServerGivesTheClientsText) {
  select(make_file("a.txt", "a"));
  const std::string url = "https://127.0.0.1:1/api/transfer/up";
  EXPECT_EQ(upload_file(app(), *state, settings, "t1", "sel", url),
            fail("error sending request for url (" + url + ")"));
  EXPECT_FALSE(registered("t1"));
}

TEST_F(Upload, FilesThatCannotBeReadGiveTheSystemsText) {
  select(files / "gone.txt");
  EXPECT_EQ(upload(), fail("No such file or directory (os error 2)"));
  select(files / "\xff.bin");
  EXPECT_EQ(upload(), fail("Ungültiger Dateiname"));
  EXPECT_TRUE(steps().empty());
}

TEST_F(Upload, AFileThatShrinksWhileSentEndsAsCancelled) {
  const auto path = files / "big.bin";
  write_file(path, "");
  std::filesystem::resize_file(path, 256u << 20);
  select(path);
  server.route("PUT", "/api/transfer/up", [path](HttpsExchange& x) {
    std::byte buf[8192];
    (void)x.read_body(buf);
    std::filesystem::resize_file(path, 0);
    x.drain_body();
    x.send_head(200);
  });
  EXPECT_EQ(upload(), fail("Upload wurde abgebrochen"));
  EXPECT_NE(steps().back().status, "completed");
}

TEST_F(Upload, ACancelEndsTheBodyAtOnce) {
  const auto path = files / "big.bin";
  write_file(path, "");
  std::filesystem::resize_file(path, 256u << 20);
  select(path);
  server.route("PUT", "/api/transfer/up", HttpsServer::stall_upload(64 * 1024));
  auto done = in_background([&] { return upload(); });
  ASSERT_TRUE(server.wait_for_stalls(1));
  cancel_transfer(*state, "someone else");
  EXPECT_TRUE(registered("t1"));

  const auto cancelled_at = std::chrono::steady_clock::now();
  cancel_transfer(*state, "t1");
  ASSERT_EQ(done.wait_for(5s), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled_at, 1s);
  EXPECT_EQ(done.get(), fail("Upload wurde abgebrochen"));
  EXPECT_FALSE(registered("t1"));
  const auto seen = steps();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().status, "running");
  EXPECT_LT(seen.back().transferred, 256u << 20);
}

TEST_F(Upload, ACancelEndsTheWaitForAnAnswer) {
  select(make_file("a.txt", pattern_bytes(10000)));
  server.route("PUT", "/api/transfer/up", [](HttpsExchange& x) {
    x.drain_body();
    x.stall();
  });
  auto done = in_background([&] { return upload(); });
  ASSERT_TRUE(server.wait_for_stalls(1));
  const auto cancelled_at = std::chrono::steady_clock::now();
  cancel_transfer(*state, "t1");
  ASSERT_EQ(done.wait_for(5s), std::future_status::ready);
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled_at, 1s);
  EXPECT_EQ(done.get(), fail("Upload wurde abgebrochen"));
  EXPECT_EQ(steps().size(), 3u);  // the three pieces, nothing after
}

TEST_F(Upload, TheRunTimesEndEndsAWaitForAnAnswer) {
  select(make_file("a.txt", pattern_bytes(10000)));
  server.route("PUT", "/api/transfer/up", [](HttpsExchange& x) {
    x.drain_body();
    x.stall();
  });
  const auto ended =
      end_run_time_during([&] { return upload(); }, [&] { return server.wait_for_stalls(1); });
  ASSERT_TRUE(ended) << "the run time waited for the upload";
  EXPECT_EQ(*ended, fail("Upload wurde abgebrochen"));
  EXPECT_FALSE(registered("t1"));
}

TEST_F(Upload, ASecondUploadUnderTheSameIdTakesOverTheCancel) {
  select(make_file("a.txt", "first"), "s1");
  select(make_file("b.txt", "second"), "s2");
  server.route("PUT", "/api/transfer/up", [](HttpsExchange& x) {
    x.drain_body();
    x.stall();
  });
  auto first = in_background([&] { return upload("dup", "s1"); });
  ASSERT_TRUE(server.wait_for_stalls(1));
  auto second = in_background([&] { return upload("dup", "s2"); });
  ASSERT_TRUE(server.wait_for_stalls(2));

  cancel_transfer(*state, "dup");
  ASSERT_EQ(second.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(second.get(), fail("Upload wurde abgebrochen"));
  EXPECT_EQ(first.wait_for(200ms), std::future_status::timeout);
  server.stop();
  ASSERT_EQ(first.wait_for(5s), std::future_status::ready);
  EXPECT_NE(first.get(), fail("Upload wurde abgebrochen"));
}

TEST_F(Upload, APipeInPlaceOfThePickedFileIsRefusedWithoutWaiting) {
  // The picked file was replaced by a pipe that nobody writes to.
  const auto pipe = files / "daten.bin";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  select(pipe);
  Received received;
  accept_into(received);
  auto result = in_background([&] { return upload(); });
  if (result.wait_for(5s) != std::future_status::ready) {
    // Frees an open that waits for a writer, so the test can end.
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    FAIL() << "the upload waited in open";
  }
  EXPECT_EQ(result.get(), fail("Die gewählte Datei ist keine reguläre Datei"));
  EXPECT_FALSE(registered("t1"));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Upload, TheFirstOfTwoUploadsUnderOneIdLeavesTheSecondCancellable) {
  select(make_file("a.txt", "first"), "s1");
  select(make_file("b.txt", "second"), "s2");
  std::promise<void> release_first;
  std::shared_future<void> released = release_first.get_future().share();
  server.route("PUT", "/api/transfer/up", [released](HttpsExchange& x) {
    if (x.read_body_text() == "first" && wait_released(x, released)) {
      x.send_head(200);
      return;
    }
    x.stall();
  });
  auto first = in_background([&] { return upload("dup", "s1"); });
  ASSERT_TRUE(zepra::testing::eventually(10s, [&] { return registered("dup"); }));
  auto second = in_background([&] { return upload("dup", "s2"); });
  ASSERT_TRUE(server.wait_for_stalls(1));

  release_first.set_value();
  ASSERT_EQ(first.wait_for(5s), std::future_status::ready);
  EXPECT_TRUE(first.get());
  EXPECT_TRUE(registered("dup")) << "the first upload's end removed the second one's entry";

  cancel_transfer(*state, "dup");
  ASSERT_EQ(second.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(second.get(), fail("Upload wurde abgebrochen"));
  EXPECT_FALSE(registered("dup"));
}

}  // namespace
}  // namespace zepra::services
