// The windows' font: one family list, so every window falls back alike.
#include "ui/shared/WindowFont.h"

#include <QString>
#include <QStringList>

namespace tavistry {

QFont WindowFont() {
  QFont font;
  // The first family is the one the windows were designed with; the others have
  // the same metrics or at least cover Japanese.
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                    QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
  font.setPixelSize(12);
  return font;
}

}  // namespace tavistry
