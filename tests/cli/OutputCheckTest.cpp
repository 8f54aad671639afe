// The sheet's height against the one format it is written in: JPEG stops at
// its 65500 rows, PNG only where its header's 31 bits end.
#include "cli/output/OutputCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "cli/ExitStatus.h"

namespace tavistry {
namespace {

TEST(OutputCheck, SheetHeightIsCheckedAgainstTheOutputFormatOnly) {
  constexpr std::int64_t kPngLimit = 2147483647;
  const struct {
    std::int64_t height;
    OutputFormat format;
    std::string refusal;  // empty: written
  } cases[] = {
      {65500, OutputFormat::Jpeg, ""},
      {65501, OutputFormat::Jpeg,
       "the sheet would be 65501 pixels high; a JPEG file holds at most 65500: use fewer "
       "pictures, a smaller box or a smaller margin"},
      {65501, OutputFormat::Png, ""},
      {kPngLimit, OutputFormat::Png, ""},
      {kPngLimit + 1, OutputFormat::Png,
       "the sheet would be 2147483648 pixels high; a PNG file holds at most 2147483647: use "
       "fewer pictures, a smaller box or a smaller margin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + (c.format == OutputFormat::Png ? " png" : " jpeg"));
    const std::optional<OutputRefusal> refusal = CheckSheetHeight(c.height, c.format);
    if (c.refusal.empty()) {
      EXPECT_FALSE(refusal) << refusal->message;
    } else {
      ASSERT_TRUE(refusal);
      EXPECT_EQ(refusal->exitCode, kExitUsage);
      EXPECT_EQ(refusal->message, c.refusal);
    }
  }
}

}  // namespace
}  // namespace tavistry
