// The lists of --files-from: names split by newline or NUL, empty ones
// skipped, names with spaces and newlines kept whole.
#include "cli/pictures/PictureList.h"

#include <gtest/gtest.h>

namespace tavistry {
namespace {

TEST(PictureList, SplitsNamesByTheirEnd) {
  using Names = std::vector<std::string>;
  const struct {
    std::string text;
    char separator;
    Names names;
  } cases[] = {
      {"a.jpg\nb c.png\n", '\n', {"a.jpg", "b c.png"}},
      {"a.jpg\n\nlast.bmp", '\n', {"a.jpg", "last.bmp"}},
      {"", '\n', {}},
      {std::string("new\nline.jpg\0b.png\0", 19), '\0', {"new\nline.jpg", "b.png"}},
      {std::string("\0\0a.jpg", 7), '\0', {"a.jpg"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SplitNameList(c.text, c.separator), c.names) << c.text;
}

}  // namespace
}  // namespace tavistry
