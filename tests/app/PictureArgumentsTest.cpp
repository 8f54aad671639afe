// The pictures a start takes from its command line: the first four names,
// absolute, in order.
#include "app/PictureArguments.h"

#include <gtest/gtest.h>

#include <QDir>

#include "../QtTestPrinters.h"

namespace tavistry {
namespace {

TEST(PictureArguments, FirstNamesMadeAbsolute) {
  const QString here = QDir::currentPath();
  const struct {
    QStringList arguments;
    QStringList pictures;
  } cases[] = {
      {{"tavistry"}, {}},
      {{}, {}},
      {{"tavistry", "/abs/a.png", "rel.jpg", "sub/b.bmp"},
       {"/abs/a.png", here + "/rel.jpg", here + "/sub/b.bmp"}},
      {{"tavistry", "1.png", "2.png", "3.png", "4.png", "5.png"},
       {here + "/1.png", here + "/2.png", here + "/3.png", here + "/4.png"}},
      // An empty name stays empty: it takes its slot and fails to load there.
      {{"tavistry", "", "/a.png"}, {"", "/a.png"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PictureArguments(c.arguments, 4), c.pictures) << c.arguments.join(' ').toStdString();
}

}  // namespace
}  // namespace tavistry
