/*
 * Checks the whole-transfer helpers over real pipes: data arrives complete, failures carry the
 * system's message, and a UniqueFd gives up its descriptor on move. The readers stop at the end of
 * the stream, which comes when the write end is closed, so the tests reset it once the data is
 * written.
 */
#include "support/fd_io.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace zepra::support {
namespace {

struct Pipe {
  Pipe() {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    read_end = UniqueFd(fds[0]);
    write_end = UniqueFd(fds[1]);
  }
  UniqueFd read_end;
  UniqueFd write_end;
};

// More than a pipe holds, so both ends loop over short reads and writes.
TEST(FdIo, LargeTextCrossesAPipeWhole) {
  Pipe pipe;
  std::string text(1 << 20, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + 3);
  std::thread writer([&] {
    EXPECT_TRUE(write_all(pipe.write_end.get(), text));
    // Without this close read_all would wait forever for more data and the join would not be
    // reached.
    pipe.write_end.reset();
  });
  auto read = read_all(pipe.read_end.get());
  writer.join();
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, text);
}

TEST(FdIo, FailuresCarryTheSystemsText) {
  Pipe pipe;
  pipe.read_end.reset();
  struct sigaction ignore {};
  // Writing to a pipe without a reader raises SIGPIPE, which ends the process by default. Ignored,
  // it leaves write to fail with EPIPE, the error 32 checked below.
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  ::sigaction(SIGPIPE, &ignore, &previous);
  const auto written = write_all(pipe.write_end.get(), std::string_view("x"));
  ::sigaction(SIGPIPE, &previous, nullptr);
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "Broken pipe (os error 32)");

  const auto read = read_all(-1);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(), "Bad file descriptor (os error 9)");
}

TEST(FdIo, RawReadStopsAtTheEndOfTheStream) {
  Pipe pipe;
  ASSERT_EQ(write_all_raw(pipe.write_end.get(), "abc", 3), 0);
  pipe.write_end.reset();
  char buffer[8] = {};
  // Asks for 8 bytes and gets 3: a short count marks the end of the stream, not an error.
  EXPECT_EQ(read_full_raw(pipe.read_end.get(), buffer, sizeof buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(UniqueFdTest, ClosesOnceAndHandsOverOnMove) {
  Pipe pipe;
  const int fd = pipe.read_end.get();
  UniqueFd moved = std::move(pipe.read_end);
  EXPECT_FALSE(pipe.read_end);
  EXPECT_EQ(moved.get(), fd);
  EXPECT_TRUE(close_checked(std::move(moved)));
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // closed
}

}  // namespace
}  // namespace zepra::support
