/*
 * Runs whole downloads against a test HTTPS server and checks the files left on disk, the progress
 * events sent to the windows and the result returned. A download gathers its data in a part file
 * beside the target and takes the final name only at the end, so the tests look at the folder
 * during and after the transfer. Tests that need a moment in the middle run the download in the
 * background, hold the server's answer back and wait for an event before they act. Cancelling
 * works by id and only while that id is registered.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "services/transfer_fixture.hpp"

namespace zepra::services {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using zepra::testing::eventually;
using zepra::testing::read_file;
using zepra::testing::write_file;

// The bytes the server's canned handlers send.
std::string served_bytes(std::size_t size) {
  std::string out(size, '\0');
  // Byte 0 is 'a', byte 25 is 'z' and byte 26 is 'a' again. A lost 4096-byte chunk would show,
  // since 4096 is no multiple of 26.
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>('a' + i % 26);
  return out;
}

class Download : public TransferTest {
 protected:
  fs::path folder() const { return home / "Downloads" / "ZEPRA Control Center"; }

  // Blocks until the download has ended. The size is the one the page claims, which the server's
  // declared length overrides. Tests with two downloads in flight must pass different ids.
  Result<std::string> download(const std::string& name, std::uint64_t size = 0,
                               const std::string& id = "d1", const std::string& path = "file") {
    return download_file(app(), *state, settings, id, transfer_url(path), name, size);
  }

  // Fills the download folder with "report.pdf" and "report (2).pdf" to "report (9999).pdf".
  void take_every_counted_name() {
    fs::create_directories(folder());
    write_file(folder() / "report.pdf", "");
    // Counting starts at 2 because the plain name is the first. With the numbers up to 9999 taken,
    // only the name with the process id is left to try.
    for (int n = 2; n <= 9999; ++n) {
      write_file(folder() / ("report (" + std::to_string(n) + ").pdf"), "");
    }
  }

  std::vector<std::string> folder_names() {
    std::vector<std::string> names;
    // The download creates the folder itself, so after an early failure it may not exist; that
    // counts as empty.
    if (!fs::exists(folder())) return names;
    for (const auto& entry : fs::directory_iterator(folder())) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. Sorted, "same (2).bin" comes before "same.bin", as a space
    // sorts before a dot.
    std::ranges::sort(names);
    return names;
  }

  // A handler that sends the head and `first`, then waits for `release` before it sends
  // `rest`.
  static zepra::testing::HttpsHandler in_two_parts(std::string first, std::string rest,
                                                   std::shared_future<void> release) {
    // Captures by copy, because the handler runs after this function has returned. The head
    // declares the length of both parts, so "first" and "second" give 11, and the client keeps
    // waiting after the first 5 bytes.
    return [=](HttpsExchange& x) {
      x.send_head(200, {}, first.size() + rest.size());
      x.send_body(first);
      if (wait_released(x, release)) x.send_body(rest);
    };
  }
};

TEST_F(Download, StoresTheFileAndAnnouncesEveryChunk) {
  server.route("GET", "/api/transfer/file", HttpsServer::stream_bytes(10000, false, 4096));
  auto result = download("daten.bin", 1);
  const fs::path target = folder() / "daten.bin";
  ASSERT_EQ(result, target.string());
  EXPECT_EQ(read_file(target), served_bytes(10000));
  EXPECT_EQ(folder_names(), std::vector<std::string>{"daten.bin"});

  for (const auto* window : {"main", "widget"}) {
    const auto events = progress_events(window);
    // How the bytes are split into chunks is not fixed, so the test asks for at least one running
    // event and the final one, with counts that grow strictly up to 10000.
    ASSERT_GE(events.size(), 2u);
    std::uint64_t last = 0;
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
      EXPECT_EQ(events[i]["status"], "running");
      EXPECT_GT(events[i]["transferred"].get<std::uint64_t>(), last);
      last = events[i]["transferred"];
      EXPECT_EQ(events[i]["total"], 10000);  // the declared length, not the page's size
    }
    EXPECT_EQ(last, 10000u);
    // Compares the whole text, which also fixes the order of the keys and the null in "error".
    EXPECT_EQ(events.back().dump(),
              R"({"id":"d1","name":"daten.bin","direction":"download","transferred":10000,)"
              R"("total":10000,"status":"completed","path":)" +
                  Json(target.string()).dump() + R"(,"error":null})");
  }
  EXPECT_FALSE(registered("d1"));
}

// The server waits for the event of each chunk before it sends the next. Chunks therefore cannot
// merge, and the exact list of steps can be compared.
TEST_F(Download, OneEventPerChunkAsItArrives) {
  server.route("GET", "/api/transfer/file", [this](HttpsExchange& x) {
    x.send_head(200, {}, 3000);
    for (std::size_t k = 1; k <= 3; ++k) {
      x.send_body(std::string(1000, 'x'));
      // The next chunk goes out only once this one has been announced.
      ASSERT_TRUE(eventually(10s, [&] { return progress_events("main", false).size() >= k; }));
    }
  });
  ASSERT_TRUE(download("drei.bin"));
  EXPECT_EQ(steps(), (std::vector<Step>{{"running", 1000, 3000},
                                        {"running", 2000, 3000},
                                        {"running", 3000, 3000},
                                        {"completed", 3000, 3000}}));
}

TEST_F(Download, AnEmptyBodyGivesAnEmptyFile) {
  server.route("GET", "/api/transfer/file", HttpsServer::respond(200));
  auto result = download("leer.txt", 50);
  ASSERT_TRUE(result);
  EXPECT_EQ(fs::file_size(*result), 0u);
  // Without data there is no running event, and the total is 0, not the 50 the page claimed.
  EXPECT_EQ(steps(), (std::vector<Step>{{"completed", 0, 0}}));
}

TEST_F(Download, WithoutADeclaredLengthThePagesSizeIsTheTotal) {
  server.route("GET", "/api/transfer/file", HttpsServer::stream_bytes(10000, true, 4096));
  ASSERT_TRUE(download("chunked.bin", 123));
  const auto seen = steps();
  ASSERT_GE(seen.size(), 2u);
  for (const auto& step : seen) EXPECT_EQ(step.total, 123u);
  // The page's size is passed on unchecked: the transfer completes with 10000 bytes of a total of
  // 123.
  EXPECT_EQ(seen.back(), (Step{"completed", 10000, 123}));
  EXPECT_EQ(read_file(folder() / "chunked.bin"), served_bytes(10000));
}

TEST_F(Download, AFailedAnswerLeavesNoFile) {
  server.route("GET", "/api/transfer/file", HttpsServer::respond(404, "missing"));
  EXPECT_EQ(download("x.pdf"), fail("Download fehlgeschlagen (404 Not Found)"));
  EXPECT_TRUE(folder_names().empty());
  // A refused answer is reported through the result alone; no window gets an event.
  EXPECT_TRUE(progress_events().empty());
  EXPECT_FALSE(registered("d1"));
}

TEST_F(Download, RefusedArgumentsAreCheckedBeforeAnyConnection) {
  EXPECT_EQ(download("ordner/x.pdf"), fail("Ungültiger Dateiname"));
  EXPECT_EQ(download(".."), fail("Ungültiger Dateiname"));
  EXPECT_EQ(download_file(app(), *state, settings, "d1", server.url("/api/x"), "x.pdf", 0),
            fail("Die Übertragungsadresse gehört nicht zum ZEPRA Control Center"));
  EXPECT_EQ(download_file(app(), *state, settings, "d1", "", "x.pdf", 0),
            fail("Ungültige Übertragungsadresse"));
  TransferSettings homeless = settings;
  // An empty environment makes the folder lookup fail, and that error has to reach the caller
  // unchanged.
  homeless.downloads_folder = [] { return support::downloads_folder({}); };
  EXPECT_EQ(download_file(app(), *state, homeless, "d1", transfer_url("file"), "x.pdf", 0),
            fail("Windows-Downloadordner wurde nicht gefunden"));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(Download, AFileInPlaceOfTheProductFolderFailsWithTheSystemsText) {
  fs::create_directories(home / "Downloads");
  write_file(home / "Downloads" / "ZEPRA Control Center", "not a folder");
  // The folder is created before the request goes out, so this error comes without any connection.
  // 17 is EEXIST on Linux.
  EXPECT_EQ(download("x.pdf"), fail("File exists (os error 17)"));
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(read_file(home / "Downloads" / "ZEPRA Control Center"), "not a folder");
}

TEST_F(Download, ATakenNameGetsACounterButTheEventsKeepTheRequestedName) {
  server.route("GET", "/api/transfer/file", HttpsServer::stream_bytes(10));
  fs::create_directories(folder());
  write_file(folder() / "report.pdf", "mine");
  auto result = download("report.pdf");
  ASSERT_EQ(result, (folder() / "report (2).pdf").string());
  EXPECT_EQ(read_file(folder() / "report.pdf"), "mine");
  for (const auto& e : progress_events()) {
    EXPECT_EQ(e["name"], "report.pdf");
    EXPECT_EQ(e["path"], *result);
  }
  // The id "d1" can be used again because the first download has removed its registration. Two
  // names are taken by now, so the counter goes on to 3.
  EXPECT_EQ(download("report.pdf"), (folder() / "report (3).pdf").string());
}

TEST_F(Download, WhenEveryCounterIsTakenTheProcessIdNamesTheFile) {
  server.route("GET", "/api/transfer/file", HttpsServer::stream_bytes(10));
  take_every_counted_name();
  // This last name has no extension: "report-" and the process id, without ".pdf".
  EXPECT_EQ(download("report.pdf"), (folder() / ("report-" + std::to_string(::getpid()))).string());
}

TEST_F(Download, ATakenProcessIdNameIsNeverWrittenOver) {
  server.route("GET", "/api/transfer/file", HttpsServer::stream_bytes(10));
  take_every_counted_name();
  const fs::path last = folder() / ("report-" + std::to_string(::getpid()));
  write_file(last, "kept");
  // No further name is tried after this one. The download fails before its first event and leaves
  // neither a part file nor a registration.
  EXPECT_EQ(download("report.pdf"), fail("File exists (os error 17)"));
  EXPECT_EQ(read_file(last), "kept");
  EXPECT_FALSE(fs::exists(folder() / ("report-" + std::to_string(::getpid()) + ".download.part")));
  EXPECT_TRUE(steps().empty());
  EXPECT_FALSE(registered("d1"));
}

TEST_F(Download, APartFileLeftBehindIsNeitherReusedNorTouched) {
  server.route("GET", "/api/transfer/file", HttpsServer::stream_bytes(10));
  fs::create_directories(folder());
  write_file(folder() / "x.bin.part", "earlier");
  // A name whose part file exists counts as taken, even though "x.bin" itself is free.
  EXPECT_EQ(download("x.bin"), (folder() / "x (2).bin").string());
  EXPECT_EQ(read_file(folder() / "x.bin.part"), "earlier");
  EXPECT_FALSE(fs::exists(folder() / "x.bin"));
}

TEST_F(Download, TheDataGrowsInThePartFileUntilTheEnd) {
  std::promise<void> release;
  server.route("GET", "/api/transfer/file",
               in_two_parts("first", "second", release.get_future().share()));
  auto done = in_background([&] { return download("README"); });
  ASSERT_TRUE(eventually(10s, [&] { return !progress_events("main", false).empty(); }));
  // A name without an extension gets ".download.part"; a name such as "x.bin" gets just ".part".
  EXPECT_EQ(folder_names(), std::vector<std::string>{"README.download.part"});
  // The event goes out after the chunk has reached the file, so the first 5 bytes can be read as
  // soon as it is seen.
  EXPECT_EQ(read_file(folder() / "README.download.part"), "first");
  EXPECT_TRUE(registered("d1"));
  release.set_value();
  ASSERT_EQ(done.get(), (folder() / "README").string());
  EXPECT_EQ(folder_names(), std::vector<std::string>{"README"});
  EXPECT_EQ(read_file(folder() / "README"), "firstsecond");
}

TEST_F(Download, ABodyThatBreaksOffDeletesThePartFile) {
  server.route("GET", "/api/transfer/file", HttpsServer::break_after(5000, 10000));
  const std::string url = transfer_url("file");
  EXPECT_EQ(download("x.bin"), fail("request or response body error for url (" + url + ")"));
  EXPECT_TRUE(folder_names().empty());
  // The failure is told by the result only. The events stop at "running", and no failed or
  // completed one follows.
  for (const auto& step : steps()) EXPECT_EQ(step.status, "running");
  EXPECT_FALSE(registered("d1"));
}

TEST_F(Download, ABodyEndedWithoutTheTlsCloseIsNoCompletedFile) {
  // Neither a length nor chunked coding: only the end of the connection ends the body.
  auto unframed = [](bool clean) {
    // With no length in the head, the TLS closing message is the only sign that the body is whole.
    // cut_connection leaves it out, so the same 12 bytes count as broken off.
    return [clean](HttpsExchange& x) {
      x.send_raw("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
      x.send_raw("partial data");
      if (clean) {
        x.close_connection();
      } else {
        x.cut_connection();
      }
    };
  };
  server.route("GET", "/api/transfer/cut", unframed(false));
  server.route("GET", "/api/transfer/clean", unframed(true));

  EXPECT_EQ(download("x.bin", 0, "d1", "cut"),
            fail("request or response body error for url (" + transfer_url("cut") + ")"));
  EXPECT_TRUE(folder_names().empty());
  for (const auto& step : steps()) EXPECT_EQ(step.status, "running");
  EXPECT_FALSE(registered("d1"));

  // The plain name is free again because the failed download deleted its part file; a leftover
  // would have led to "x (2).bin".
  ASSERT_EQ(download("x.bin", 0, "d2", "clean"), (folder() / "x.bin").string());
  EXPECT_EQ(read_file(folder() / "x.bin"), "partial data");
  EXPECT_EQ(folder_names(), std::vector<std::string>{"x.bin"});
}

// The panel host setting in its canonical form with a port, as a build with
// "LocalHost:<port>" has it; the page's address may write the host in capitals.
TEST_F(Download, APanelHostWithAPortTakesTransfersOnThatPortOnly) {
  server.route("GET", "/api/transfer/file", HttpsServer::stream_bytes(10));
  settings.panel_host = "localhost:" + std::to_string(server.port());
  const std::string port = std::to_string(server.port());
  // The host is compared without regard to case, but the port must match: both port 1 and an
  // address without a port are refused below.
  EXPECT_EQ(download_file(app(), *state, settings, "d1",
                          "https://LOCALHOST:" + port + "/api/transfer/file", "a.bin", 10),
            (folder() / "a.bin").string());
  EXPECT_EQ(read_file(folder() / "a.bin"), served_bytes(10));
  EXPECT_EQ(download_file(app(), *state, settings, "d2", "https://localhost:1/api/transfer/file",
                          "b.bin", 10),
            fail("Die Übertragungsadresse gehört nicht zum ZEPRA Control Center"));
  EXPECT_EQ(download_file(app(), *state, settings, "d3", "https://localhost/api/transfer/file",
                          "c.bin", 10),
            fail("Die Übertragungsadresse gehört nicht zum ZEPRA Control Center"));
}

TEST_F(Download, NoServerGivesTheClientsText) {
  const std::string url = "https://127.0.0.1:1/api/transfer/file";
  // The address passes the check for the panel, so the error is the client's own and names the
  // full address.
  EXPECT_EQ(download_file(app(), *state, settings, "d1", url, "x.bin", 0),
            fail("error sending request for url (" + url + ")"));
  EXPECT_TRUE(folder_names().empty());
}

TEST_F(Download, ACancelWhileTheServerStallsEndsAtOnce) {
  server.route("GET", "/api/transfer/file", HttpsServer::stall_after(64 * 1024, 1ull << 30));
  auto done = in_background([&] { return download("gross.bin"); });
  ASSERT_TRUE(server.wait_for_stalls(1));
  // Both conditions are needed: a cancel before the registration has no effect, and the last check
  // reads the final event, so there must be one.
  ASSERT_TRUE(
      eventually(10s, [&] { return registered("d1") && !progress_events("main", false).empty(); }));
  // An unknown id is ignored and leaves the running download registered.
  cancel_transfer(*state, "someone else");
  EXPECT_TRUE(registered("d1"));

  const auto cancelled_at = std::chrono::steady_clock::now();
  cancel_transfer(*state, "d1");
  ASSERT_EQ(done.wait_for(5s), std::future_status::ready);
  // The server sends nothing more, so the cancel itself has to wake the waiting read. A cancel
  // noticed only at the next chunk would never be noticed here.
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled_at, 1s);
  EXPECT_EQ(done.get(), fail("Download wurde abgebrochen"));
  EXPECT_TRUE(folder_names().empty());
  EXPECT_FALSE(registered("d1"));
  EXPECT_EQ(steps().back().status, "running");
}

TEST_F(Download, TheRunTimesEndEndsAWaitForAnAnswer) {
  server.route("GET", "/api/transfer/file", [](HttpsExchange& x) { x.stall(); });
  const auto ended = end_run_time_during([&] { return download("gross.bin"); },
                                         [&] { return server.wait_for_stalls(1); });
  ASSERT_TRUE(ended) << "the run time waited for the download";
  // Only a failure is required here, without a fixed text, because the answer has not begun.
  // Compare the next test, where the transfer is already registered.
  EXPECT_FALSE(*ended);
  EXPECT_TRUE(folder_names().empty());
}

TEST_F(Download, TheRunTimesEndEndsAStalledBodyAndDeletesThePartFile) {
  server.route("GET", "/api/transfer/file", HttpsServer::stall_after(64 * 1024, 1ull << 30));
  const auto ended = end_run_time_during([&] { return download("gross.bin"); },
                                         [&] {
                                           // The stall alone is not enough: the server may have
                                           // sent its 64 KiB before the client has registered the
                                           // transfer, and the expected text belongs to a
                                           // registered one.
                                           return server.wait_for_stalls(1) &&
                                                  eventually(10s, [&] { return registered("d1"); });
                                         });
  ASSERT_TRUE(ended) << "the run time waited for the download";
  EXPECT_EQ(*ended, fail("Download wurde abgebrochen"));
  EXPECT_TRUE(folder_names().empty());
  EXPECT_FALSE(registered("d1"));
}

TEST_F(Download, ACancelWhileDataFlowsStopsTheEvents) {
  server.route("GET", "/api/transfer/file", HttpsServer::stream_bytes(1ull << 30));
  auto done = in_background([&] { return download("gross.bin"); });
  // Three events show that data is flowing. The body of 1 GiB is large enough that the cancel
  // arrives well before its end.
  ASSERT_TRUE(eventually(10s, [&] { return progress_events("main", false).size() >= 3; }));
  cancel_transfer(*state, "d1");
  ASSERT_EQ(done.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(done.get(), fail("Download wurde abgebrochen"));
  const auto after = steps();
  EXPECT_EQ(after.back().status, "running");
  EXPECT_LT(after.back().transferred, 1ull << 30);
  EXPECT_TRUE(folder_names().empty());
}

// A transfer is registered only after the answer's head has come. A cancel before that finds
// nothing and is not remembered, so the download runs to its end.
TEST_F(Download, ACancelBeforeTheAnswerChangesNothing) {
  std::promise<void> arrived;
  std::promise<void> release;
  server.route("GET", "/api/transfer/file",
               [&arrived, answer = release.get_future().share()](HttpsExchange& x) {
                 arrived.set_value();
                 if (!wait_released(x, answer)) return;
                 x.send_head(200, {}, 3);
                 x.send_body("abc");
               });
  auto done = in_background([&] { return download("spät.txt"); });
  ASSERT_EQ(arrived.get_future().wait_for(10s), std::future_status::ready);
  EXPECT_FALSE(registered("d1"));
  cancel_transfer(*state, "d1");
  release.set_value();
  ASSERT_EQ(done.get(), (folder() / "spät.txt").string());
  EXPECT_EQ(read_file(folder() / "spät.txt"), "abc");
}

TEST_F(Download, TwoDownloadsOfTheSameNameAtOnceStayApart) {
  std::promise<void> release;
  // A shared future, because both handlers wait for the same release.
  auto released = release.get_future().share();
  server.route("GET", "/api/transfer/one", in_two_parts("one-", "first", released));
  server.route("GET", "/api/transfer/two", in_two_parts("two-", "second", released));
  auto one = in_background([&] { return download("same.bin", 0, "a", "one"); });
  auto two = in_background([&] { return download("same.bin", 0, "b", "two"); });
  // One event from each download means that both have chosen their names and hold their part files
  // at the same time.
  ASSERT_TRUE(eventually(10s, [&] { return progress_events("main", false).size() == 2; }));
  release.set_value();

  const auto first = one.get();
  const auto second = two.get();
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(read_file(*first), "one-first");
  EXPECT_EQ(read_file(*second), "two-second");
  // Which of the two gets the counter depends on timing, so the contents are checked through the
  // returned paths and only the pair of names is fixed.
  EXPECT_EQ(folder_names(), (std::vector<std::string>{"same (2).bin", "same.bin"}));
}

TEST_F(Download, AFileThatAppearsUnderTheTargetNameIsKept) {
  std::promise<void> release;
  server.route("GET", "/api/transfer/file",
               in_two_parts("new ", "data", release.get_future().share()));
  auto done = in_background([&] { return download("bericht.txt"); });
  ASSERT_TRUE(eventually(10s, [&] { return !progress_events("main", false).empty(); }));
  // The name was free when the download began and is taken now. The final step must pick a new
  // name and not replace the file.
  write_file(folder() / "bericht.txt", "the user's own");
  release.set_value();

  const fs::path landed = folder() / "bericht (2).txt";
  ASSERT_EQ(done.get(), landed.string());
  EXPECT_EQ(read_file(folder() / "bericht.txt"), "the user's own");
  EXPECT_EQ(read_file(landed), "new data");
  const auto events = progress_events();
  // The running events still carry the path planned at the start; only the completed event and the
  // result name the file that was really written.
  EXPECT_EQ(events.front()["path"], (folder() / "bericht.txt").string());
  EXPECT_EQ(events.back()["status"], "completed");
  EXPECT_EQ(events.back()["path"], landed.string());
}

}  // namespace
}  // namespace zepra::services
