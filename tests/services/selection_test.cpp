#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "common/quoted.hpp"
#include "services/transfer_fixture.hpp"

namespace zepra::services {
namespace {

namespace fs = std::filesystem;
using namespace testing;
using zepra::testing::write_file;

class Selection : public TransferTest {
 protected:
  void answer(std::optional<std::vector<fs::path>> paths) {
    harness->backend().scripted([&](fw::headless::Scripted& s) { s.dialog_answer = paths; });
  }

  std::map<std::string, std::string> stored() { return state->selected_files.get(); }

  static void expect_uuid_v4(const std::string& id) {
    ASSERT_EQ(id.size(), 36u) << id;
    for (std::size_t i = 0; i < id.size(); ++i) {
      if (i == 8 || i == 13 || i == 18 || i == 23) {
        EXPECT_EQ(id[i], '-') << id;
      } else {
        EXPECT_TRUE(std::isdigit(id[i]) || (id[i] >= 'a' && id[i] <= 'f')) << id;
      }
    }
    EXPECT_EQ(id[14], '4') << id;
    EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
  }
};

TEST_F(Selection, ListsPickedFilesInOrderAndSkipsFolders) {
  write_file(files / "zwei.txt", "22");
  write_file(files / "leer", "");
  write_file(files / "Übersicht.pdf", "12345");
  fs::create_directory(files / "ordner");
  fs::create_directory_symlink(files / "ordner", files / "zum ordner");
  fs::create_symlink(files / "zwei.txt", files / "zu zwei");
  answer(std::vector<fs::path>{files / "zwei.txt", files / "ordner", files / "leer",
                               files / "zum ordner", files / "Übersicht.pdf", files / "zu zwei"});

  auto result = select_upload_files(app(), *state);
  ASSERT_TRUE(result) << result.error();
  ASSERT_TRUE(result->is_array());
  ASSERT_EQ(result->size(), 4u);
  const std::vector<std::pair<std::string, std::uint64_t>> expected{
      {"zwei.txt", 2}, {"leer", 0}, {"Übersicht.pdf", 5}, {"zu zwei", 2}};
  std::set<std::string> ids;
  const auto map = stored();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& item = (*result)[i];
    ASSERT_EQ(item.size(), 3u);
    EXPECT_EQ(item.begin().key(), "id");
    expect_uuid_v4(item["id"]);
    EXPECT_EQ(item["name"], expected[i].first);
    EXPECT_EQ(item["size"], expected[i].second);
    ids.insert(item["id"].get<std::string>());
    ASSERT_TRUE(map.contains(item["id"]));
    EXPECT_EQ(map.at(item["id"]), (files / expected[i].first).string());
  }
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_EQ(map.size(), 4u);
}

TEST_F(Selection, ACancelledDialogGivesNothingAndEndsEarlierSelections) {
  write_file(files / "a.txt", "a");
  answer(std::vector<fs::path>{files / "a.txt"});
  auto first = select_upload_files(app(), *state);
  ASSERT_TRUE(first);
  const std::string id = (*first)[0]["id"];

  answer(std::nullopt);
  auto second = select_upload_files(app(), *state);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->dump(), "[]");
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(upload_file(app(), *state, settings, "t", id, transfer_url("up")),
            fail("Die Dateiauswahl ist ungültig oder wurde bereits verwendet"));
}

TEST_F(Selection, OnlyTheLatestIdsOfTheSameFileStayValid) {
  write_file(files / "a.txt", "a");
  answer(std::vector<fs::path>{files / "a.txt"});
  auto first = select_upload_files(app(), *state);
  auto second = select_upload_files(app(), *state);
  ASSERT_TRUE(first && second);
  EXPECT_NE((*first)[0]["id"], (*second)[0]["id"]);
  const auto map = stored();
  EXPECT_EQ(map.size(), 1u);
  EXPECT_TRUE(map.contains((*second)[0]["id"]));
}

TEST_F(Selection, SkipsPipesSocketsAndDevices) {
  write_file(files / "a.txt", "a");
  ASSERT_EQ(::mkfifo((files / "pipe").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (files / "sock").string();
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink(files / "pipe", files / "to pipe");
  answer(std::vector<fs::path>{files / "pipe", files / "sock", "/dev/null", files / "to pipe",
                               files / "a.txt"});

  auto result = select_upload_files(app(), *state);
  ::close(sock);
  ASSERT_TRUE(result) << result.error();
  ASSERT_EQ(result->size(), 1u);
  EXPECT_EQ((*result)[0]["name"], "a.txt");
  EXPECT_EQ(stored().size(), 1u);
}

struct BadPick {
  std::string label;
  std::string file;  // created unless it is a dangling link or missing
  std::string text;
};

// Names the case in test names and failure messages.
std::ostream& operator<<(std::ostream& os, const BadPick& c) {
  return os << c.label << " fails with " << zepra::testing::quoted(c.text);
}

class SelectionFailure : public Selection, public ::testing::WithParamInterface<BadPick> {};

TEST_P(SelectionFailure, DropsTheWholeListAndEarlierSelections) {
  write_file(files / "ok.txt", "ok");
  answer(std::vector<fs::path>{files / "ok.txt"});
  ASSERT_TRUE(select_upload_files(app(), *state));
  ASSERT_EQ(stored().size(), 1u);

  const auto& c = GetParam();
  if (c.label == "NotUtf8") write_file(files / c.file, "x");
  if (c.label == "DanglingLink") fs::create_symlink(files / "nowhere", files / c.file);
  answer(std::vector<fs::path>{files / "ok.txt", files / c.file});
  EXPECT_EQ(select_upload_files(app(), *state), fail(c.text));
  EXPECT_TRUE(stored().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionFailure,
    ::testing::Values(BadPick{"Missing", "gone.txt", "No such file or directory (os error 2)"},
                      BadPick{"DanglingLink", "link", "No such file or directory (os error 2)"},
                      BadPick{"NotUtf8", "\xfe\xff.bin", "Ungültiger Dateiname"}),
    [](const auto& info) { return info.param.label; });

TEST_F(Selection, AFailingDialogKeepsTheEarlierSelection) {
  write_file(files / "ok.txt", "ok");
  answer(std::vector<fs::path>{files / "ok.txt"});
  ASSERT_TRUE(select_upload_files(app(), *state));
  harness->backend().scripted(
      [](fw::headless::Scripted& s) { s.dialog_answer = fail("no display"); });
  EXPECT_EQ(select_upload_files(app(), *state), fail("no display"));
  EXPECT_EQ(stored().size(), 1u);
}

}  // namespace
}  // namespace zepra::services
