// Taking a name without replacing what has it, by the rename flag and by the
// hard-link fallback alike: a free name is taken, a taken one is refused and
// both names stay as they were.
#include "files/RenameWithoutReplacing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TemporaryFolder;
using test::WriteBytes;

const std::vector<std::uint8_t> kMoved = {'n', 'e', 'w'};
const std::vector<std::uint8_t> kThere = {'o', 'l', 'd'};

struct NamingCase {
  const char* name;
  std::function<void(const std::string& to)> arrange;  // what has the name first
  int error;
};

const NamingCase kCases[] = {
    {"FreeName", [](const std::string&) {}, 0},
    {"File", [](const std::string& to) { WriteBytes(to, kThere); }, EEXIST},
    {"DanglingLink", [](const std::string& to) { fs::create_symlink("nowhere", to); }, EEXIST},
    {"Folder", [](const std::string& to) { fs::create_directory(to); }, EEXIST},
};

struct Step {
  const char* name;
  NoReplaceStep step;
};

const Step kSteps[] = {{"rename flag", RenameWithoutReplacing},
                       {"hard link", LinkWithoutReplacing}};

TEST(RenameWithoutReplacing, TakesAFreeNameAndRefusesATakenOne) {
  for (const Step& step : kSteps) {
    for (const NamingCase& c : kCases) {
      SCOPED_TRACE(std::string(step.name) + ": " + c.name);
      const TemporaryFolder folder;
      const std::string from = folder.write(".out.tmp", kMoved);
      const std::string to = folder.file("out.jpg");
      c.arrange(to);
      const fs::file_status before = fs::symlink_status(to);

      EXPECT_EQ(step.step(from, to), c.error);
      if (c.error == 0) {
        EXPECT_EQ(ReadBytes(to), kMoved);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"out.jpg"});
      } else {
        EXPECT_EQ(ReadBytes(from), kMoved);
        EXPECT_EQ(fs::symlink_status(to).type(), before.type());
        if (fs::is_regular_file(before)) {
          EXPECT_EQ(ReadBytes(to), kThere);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavistry
