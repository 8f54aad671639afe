// The lines that report a written sheet, in either style, and the porcelain
// line scripts read.
#include "cli/output/SummaryLine.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

TEST(SummaryLine, SummaryInTheLocalesStyle) {
  const WrittenSheet jpeg{480, 1340, 1586000, 68};
  EXPECT_EQ(SummaryText(jpeg, SummaryStyle{}), "480 x 1340, 1586000 bytes, 1549 KB, quality 68");
  EXPECT_EQ(SummaryText(jpeg, SummaryStyle{"×", ","}),
            "480 × 1340, 1586000 bytes, 1,549 KB, quality 68");
  const WrittenSheet png{4000, 3000, 1024, std::nullopt};
  EXPECT_EQ(SummaryText(png, SummaryStyle{}), "4000 x 3000, 1024 bytes, 2 KB");
}

TEST(SummaryLine, PorcelainLineIsTheSameEverywhere) {
  EXPECT_EQ(PorcelainLine({480, 1340, 61416, 68}, "out dir/sheet.jpg"),
            "480 1340 61416 68 out dir/sheet.jpg\n");
  EXPECT_EQ(PorcelainLine({60, 40, 900, std::nullopt}, "a\nb.png"),
            "60 40 900 - 'a'$'\\n''b.png'\n");
}

}  // namespace
}  // namespace tavistry
