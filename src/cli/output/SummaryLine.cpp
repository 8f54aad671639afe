// The summary line and the porcelain line of a written sheet.
#include "cli/output/SummaryLine.h"

#include <clocale>
#include <string_view>

#include "cli/output/LocaleCodeset.h"
#include "cli/pictures/ShownName.h"
#include "sheet/SizeCaption.h"

namespace tavistry {

// Starts from the ASCII defaults and changes only what the locale offers; localeconv's
// thousands_sep is empty in the C locale, so the kilobytes stay ungrouped there.
SummaryStyle StyleOfLocale() {
  SummaryStyle style;
  if (LocaleIsUtf8())
    style.timesSign = "×";
  const char* separator = std::localeconv()->thousands_sep;
  if (separator != nullptr)
    style.thousandsSeparator = separator;
  return style;
}

std::string SummaryText(const WrittenSheet& sheet, const SummaryStyle& style) {
  // Only the kilobyte figure is grouped; the exact byte count stays plain digits.
  std::string text =
      std::to_string(sheet.width) + " " + style.timesSign + " " + std::to_string(sheet.height) +
      ", " + std::to_string(sheet.bytes) + " bytes, " +
      GroupThousands(CaptionKilobytes(sheet.bytes), style.thousandsSeparator) + " KB";
  // Left out entirely when no quality was set.
  if (sheet.quality)
    text += ", quality " + std::to_string(*sheet.quality);
  return text;
}

// Ignores the style, so scripts read the same fields in every locale.
std::string PorcelainLine(const WrittenSheet& sheet, const std::string& output) {
  return std::to_string(sheet.width) + " " + std::to_string(sheet.height) + " " +
         std::to_string(sheet.bytes) + " " +
         (sheet.quality ? std::to_string(*sheet.quality) : std::string("-")) + " " +
         ShownName(output) + "\n";
}

}  // namespace tavistry
