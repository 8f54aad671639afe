// The size caption's figures: a whole kilobyte figure rounded up the way the
// preview's title has always shown it.
#include "sheet/SizeCaption.h"

namespace tavistry {

std::uint64_t CaptionKilobytes(std::uint64_t byteCount) noexcept {
  return byteCount / 1024 + 1;
}

std::string GroupThousands(std::uint64_t value, std::string_view separator) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const std::size_t remaining = digits.size() - i;
    if (i > 0 && remaining % 3 == 0)
      grouped += separator;
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace tavistry
