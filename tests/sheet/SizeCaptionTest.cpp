// The size caption's figures: the rounded-up kilobytes, grouped in threes.
#include "sheet/SizeCaption.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

TEST(SizeCaption, AddsOneKilobyteEvenToAnExactMultiple) {
  // The result is whole kilobytes plus one. For example, 153600 / 1024 = 150 gives 151, and
  // 1048575999 / 1024 rounds down to 1023999, which gives 1024000.
  EXPECT_EQ(CaptionKilobytes(153600), 151u);
  EXPECT_EQ(CaptionKilobytes(102400), 101u);
  EXPECT_EQ(CaptionKilobytes(1500000), 1465u);
  EXPECT_EQ(CaptionKilobytes(0), 1u);
  EXPECT_EQ(CaptionKilobytes(1023), 1u);
  EXPECT_EQ(CaptionKilobytes(1024), 2u);
  EXPECT_EQ(GroupThousands(CaptionKilobytes(1048575999), "\u202f"), "1\u202f024\u202f000");
}

TEST(SizeCaption, GroupsOnlyFullThrees) {
  // Separators go only between full groups of three counted from the right. An empty separator
  // leaves the digits run together.
  EXPECT_EQ(GroupThousands(0, ","), "0");
  EXPECT_EQ(GroupThousands(999, ","), "999");
  EXPECT_EQ(GroupThousands(100000, ","), "100,000");
  EXPECT_EQ(GroupThousands(1234567, ""), "1234567");
}

}  // namespace
}  // namespace tavistry
