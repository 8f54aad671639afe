// The size caption with the locale's thousands separator.
#include "ui/previewwindow/LocalSizeCaption.h"

#include <gtest/gtest.h>

#include "../../QtTestPrinters.h"

namespace tavistry {
namespace {

// The expected captions match whole kilobytes taken by integer division plus one: 1500000 / 1024
// is 1464, giving 1465, and 102400 / 1024 is exactly 100 yet still gives 101.
TEST(LocalSizeCaption, GroupsKilobytesWithTheLocalesSeparator) {
  struct Case {
    QLocale locale;
    std::uint64_t bytes;
    const char* caption;
  };
  for (const Case& c : {
           Case{QLocale(QLocale::Japanese, QLocale::Japan), 1500000,
                "ファイルサイズ ： 1,465KB (1500000 ﾊﾞｲﾄ)"},
           Case{QLocale::c(), 1500000, "ファイルサイズ ： 1,465KB (1500000 ﾊﾞｲﾄ)"},
           Case{QLocale(QLocale::German, QLocale::Germany), 1500000,
                "ファイルサイズ ： 1.465KB (1500000 ﾊﾞｲﾄ)"},
           Case{QLocale::c(), 102400, "ファイルサイズ ： 101KB (102400 ﾊﾞｲﾄ)"},
       }) {
    // The trace names the locale, because two cases share the C locale and differ only in size.
    SCOPED_TRACE(c.locale.name().toStdString());
    EXPECT_EQ(LocalSizeCaption(c.bytes, c.locale), QString::fromUtf8(c.caption));
  }
}

}  // namespace
}  // namespace tavistry
