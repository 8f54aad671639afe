// The size caption: its literal texts, the rounded-up kilobytes grouped in
// threes, the bytes ungrouped.
#include "sheet/SizeCaption.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

struct CaptionCase {
  std::uint64_t bytes;
  const char* separator;
  const char* caption;
};

constexpr CaptionCase kCases[] = {
    {153600, ",", "ファイルサイズ ： 151KB (153600 ﾊﾞｲﾄ)"},
    {102400, ",", "ファイルサイズ ： 101KB (102400 ﾊﾞｲﾄ)"},  // exact multiple still adds one
    {1500000, ",", "ファイルサイズ ： 1,465KB (1500000 ﾊﾞｲﾄ)"},
    {1500000, ".", "ファイルサイズ ： 1.465KB (1500000 ﾊﾞｲﾄ)"},
    {0, ",", "ファイルサイズ ： 1KB (0 ﾊﾞｲﾄ)"},
    {1023, ",", "ファイルサイズ ： 1KB (1023 ﾊﾞｲﾄ)"},
    {1024, ",", "ファイルサイズ ： 2KB (1024 ﾊﾞｲﾄ)"},
    {1048575999, "\u202f", "ファイルサイズ ： 1\u202f024\u202f000KB (1048575999 ﾊﾞｲﾄ)"},
};

TEST(SizeCaption, FollowsTheFixedPattern) {
  for (const CaptionCase& c : kCases) {
    EXPECT_EQ(SizeCaption(c.bytes, c.separator), c.caption) << c.bytes;
  }
}

TEST(SizeCaption, GroupsOnlyFullThrees) {
  EXPECT_EQ(GroupThousands(0, ","), "0");
  EXPECT_EQ(GroupThousands(999, ","), "999");
  EXPECT_EQ(GroupThousands(100000, ","), "100,000");
  EXPECT_EQ(GroupThousands(1234567, ""), "1234567");
}

}  // namespace
}  // namespace tavistry
