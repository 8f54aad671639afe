// The font every window of the program is designed with.
#pragma once

#include <QFont>

namespace tavistry {

// "ＭＳ Ｐゴシック" at 12 pixels, falling back to fonts of the same metrics or at
// least with Japanese glyphs where it is not installed.
QFont WindowFont();

}  // namespace tavistry
