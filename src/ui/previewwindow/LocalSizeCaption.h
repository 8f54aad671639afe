// The size caption in the user's regional format: the kilobytes grouped with the
// locale's thousands separator.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

namespace tavistry {

// The size caption for byteCount bytes, the kilobytes grouped with locale's
// group separator, or a comma when the locale has none.
QString LocalSizeCaption(std::uint64_t byteCount, const QLocale& locale = QLocale::system());

}  // namespace tavistry
