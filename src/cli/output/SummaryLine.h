// The lines that report a written sheet: the summary on standard error, in the
// user's locale where it can show more than ASCII, and the --porcelain line on
// standard output, the same in every locale, for scripts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavistry {

// What the summary line may use of the user's locale.
struct SummaryStyle {
  std::string timesSign = "x";     // "×" where the character set is UTF-8
  std::string thousandsSeparator;  // the locale's, none in the C locale
};

// The style of the locale now in effect (setlocale was called): "×" only for
// UTF-8, so that under the C or POSIX locale the line is plain ASCII.
SummaryStyle StyleOfLocale();

struct WrittenSheet {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint64_t bytes = 0;
  std::optional<int> quality;  // JPEG only
};

// "480 × 1340, 61416 bytes, 60 KB, quality 68": the kilobytes as the window's
// title counts them, grouped with the style's separator.
std::string SummaryText(const WrittenSheet& sheet, const SummaryStyle& style);

// "480 1340 61416 68 OUTPUT\n": width, height, bytes, quality ("-" for PNG)
// and the output as given (as ShownName shows it), separated by one space;
// the output comes last, so a name with spaces stays whole.
std::string PorcelainLine(const WrittenSheet& sheet, const std::string& output);

}  // namespace tavistry
