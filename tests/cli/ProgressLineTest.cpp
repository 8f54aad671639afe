// The progress line: in place on a terminal (and cleared for messages), whole
// lines per percent elsewhere, and on a terminal by default only once a run
// has taken more than a second, by a clock the test turns.
#include "cli/output/ProgressLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tavistry {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A clock the test moves by changing now. clock() hands ProgressLine a lambda that captures this,
// so the ManualClock must outlive the ProgressLine. Each test declares it before the ProgressLine
// for that reason.
struct ManualClock {
  steady_clock::time_point now{};
  ProgressLine::Clock clock() {
    return [this] { return now; };
  }
};

// Every show starts with "\r" and overwrites the previous line. "drawn 1 of 10" is three
// characters shorter than "checked 10 of 10", so three spaces pad out the longer line. clear
// blanks the 38 characters of the last text ("tavistry-sheet: drawn 1 of 10 pictures"), not the
// padding. The second clear adds nothing, since the output holds only one blanking.
TEST(ProgressLine, OnATerminalRewritesOneLineAndClearsIt) {
  std::ostringstream out;
  ManualClock time;
  ProgressLine progress(out, ProgressMode::Always, true, time.clock());
  progress.show("checked", 9, 10);
  progress.show("checked", 10, 10);
  progress.show("drawn", 1, 10);
  progress.clear();
  progress.clear();
  EXPECT_EQ(out.str(),
            "\rtavistry-sheet: checked 9 of 10 pictures"
            "\rtavistry-sheet: checked 10 of 10 pictures"
            "\rtavistry-sheet: drawn 1 of 10 pictures   "
            "\r" +
                std::string(38, ' ') + "\r");
}

// Off a terminal a line is written when the whole percent changes, plus the first call. For done 1
// and 2 the percent is 0, since 200 / 300 is 0; done 3 is the first at 1 percent. Percents 0 to
// 100 make the 101 lines, and clear adds none.
TEST(ProgressLine, ElsewhereWritesALinePerPercent) {
  std::ostringstream out;
  ManualClock time;
  ProgressLine progress(out, ProgressMode::Always, false, time.clock());
  for (std::size_t done = 1; done <= 300; ++done)
    progress.show("drawn", done, 300);
  progress.clear();
  std::istringstream lines(out.str());
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line))
    all.push_back(line);
  ASSERT_EQ(all.size(), 101u);
  EXPECT_EQ(all.front(), "tavistry-sheet: drawn 1 of 300 pictures");
  EXPECT_EQ(all[1], "tavistry-sheet: drawn 3 of 300 pictures");
  EXPECT_EQ(all.back(), "tavistry-sheet: drawn 300 of 300 pictures");
}

// The 999 and 1000 ms rows put the WhenSlow threshold at one second, reached rather than passed.
// Off a terminal, WhenSlow stays silent even after five seconds, while Always writes at once.
TEST(ProgressLine, ByDefaultOnlyOnATerminalAndOnlyWhenSlow) {
  const struct {
    ProgressMode mode;
    bool terminal;
    milliseconds elapsed;
    bool shown;
  } cases[] = {
      {ProgressMode::WhenSlow, true, milliseconds(999), false},
      {ProgressMode::WhenSlow, true, milliseconds(1000), true},
      {ProgressMode::WhenSlow, false, milliseconds(5000), false},
      {ProgressMode::Off, true, milliseconds(5000), false},
      {ProgressMode::Always, false, milliseconds(0), true},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    ManualClock time;
    ProgressLine progress(out, c.mode, c.terminal, time.clock());
    // The clock moves only after construction, so the elapsed time is counted from when the
    // ProgressLine was made.
    time.now += c.elapsed;
    progress.show("drawn", 1, 2);
    EXPECT_EQ(!out.str().empty(), c.shown) << c.elapsed.count() << " ms";
  }
}

}  // namespace
}  // namespace tavistry
