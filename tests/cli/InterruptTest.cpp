// tavistry-sheet ended by a signal while it writes its output: the temporary
// file is gone, the old output is as it was, and the process ends by the
// signal, as its shell reports it (128 + the signal's number).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "support/BmpFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// The descriptor the stalled command writes to, in the command.
constexpr int kStallDescriptor = 5;

struct Child {
  pid_t pid = -1;
  int stalled = -1;  // reads one byte once the command stalls in its first fsync
};

// Starts tavistry-sheet with the arguments and the stalling fsync preloaded.
Child StartStalling(const std::vector<std::string>& arguments, const std::string& errors) {
  int ends[2];
  EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  Child child;
  child.pid = ::fork();
  if (child.pid == 0) {
    // Kept open across exec, also when the pipe already had that number.
    ::dup2(ends[1], kStallDescriptor);
    ::fcntl(kStallDescriptor, F_SETFD, 0);
    const int null = ::open("/dev/null", O_RDWR);
    const int log = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    std::vector<char*> argv{const_cast<char*>(TAVISTRY_SHEET_COMMAND)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string preload = std::string("LD_PRELOAD=") + TAVISTRY_STALLING_FSYNC;
    const std::string stall = "TAVISTRY_TEST_STALL_FD=" + std::to_string(kStallDescriptor);
    // The sanitizers' runtime would insist on coming first.
    std::vector<char*> environment{
        const_cast<char*>(preload.c_str()), const_cast<char*>(stall.c_str()),
        const_cast<char*>("ASAN_OPTIONS=verify_asan_link_order=0"), nullptr};
    ::execve(argv[0], argv.data(), environment.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  child.stalled = ends[0];
  return child;
}

TEST(Interrupt, SignalWhileWritingRemovesTheTemporaryFileAndEndsBySignal) {
  const struct {
    int signal;
    bool noClobber;
  } cases[] = {
      {SIGINT, false},
      {SIGTERM, false},
      {SIGHUP, false},
      {SIGINT, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.noClobber ? ", -n" : ""));
    const TemporaryFolder folder;
    const TemporaryFolder logs;
    WriteBytes(folder.file("a.bmp"), test::BmpFileOf(test::PatternBitmap(400, 300, 1)));
    const std::vector<std::uint8_t> old = {1, 2, 3};
    if (!c.noClobber)
      WriteBytes(folder.file("out.jpg"), old);
    std::vector<std::string> arguments = {"-o", folder.file("out.jpg"), folder.file("a.bmp")};
    if (c.noClobber)
      arguments.insert(arguments.begin(), "-n");

    const Child child = StartStalling(arguments, logs.file("stderr"));
    char byte = 0;
    ASSERT_EQ(::read(child.stalled, &byte, 1), 1)
        << "the command ended before writing: " << Text(ReadBytes(logs.file("stderr")));
    ::close(child.stalled);
    // The sheet is in its temporary file, not yet renamed.
    EXPECT_EQ(folder.names().size(), c.noClobber ? 2u : 3u);
    ASSERT_EQ(::kill(child.pid, c.signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child.pid, &status, 0), child.pid);

    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    if (c.noClobber) {
      EXPECT_EQ(folder.names(), std::vector<std::string>{"a.bmp"});
    } else {
      std::vector<std::string> names = folder.names();
      std::sort(names.begin(), names.end());
      EXPECT_EQ(names, (std::vector<std::string>{"a.bmp", "out.jpg"}));
      EXPECT_EQ(ReadBytes(folder.file("out.jpg")), old);
    }
  }
}

}  // namespace
}  // namespace tavistry
