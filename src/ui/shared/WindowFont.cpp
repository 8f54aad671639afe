// The windows' font: one family list, so every window falls back alike.
#include "ui/shared/WindowFont.h"

#include <QString>
#include <QStringList>

namespace tavistry {

QFont WindowFont() {
  QFont font;
  // The first family is the one the windows were designed with; then the
  // user interface fonts every Japanese Windows has, then the Linux ones with
  // the same metrics or at least Japanese.
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo UI"),
                    QStringLiteral("Meiryo"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(12);
  return font;
}

}  // namespace tavistry
