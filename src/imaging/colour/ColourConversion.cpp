// Applying a row map to a bitmap of any format, keeping the transparency key's
// pixels apart from the converted ones.
#include "imaging/colour/ColourConversion.h"

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "imaging/bitmap/PixelFormat.h"

namespace tavistry {
namespace {

constexpr std::size_t kBytesPerPixel = 3;

bool IsKey(const std::uint8_t* bgr, Rgb key) noexcept {
  return bgr[0] == key.blue && bgr[1] == key.green && bgr[2] == key.red;
}

// Merges the converted form of count pixels into original: key pixels stay,
// and a converted pixel that equals the key is moved one step of blue off it
// (down from full blue, else up), a difference no eye sees.
void MergeAroundKey(std::uint8_t* original, const std::uint8_t* converted, std::size_t count,
                    Rgb key) noexcept {
  for (std::size_t i = 0; i < count; ++i, original += 3, converted += 3) {
    if (IsKey(original, key))
      continue;
    std::memcpy(original, converted, kBytesPerPixel);
    if (IsKey(original, key))
      original[0] = original[0] == 255 ? 254 : static_cast<std::uint8_t>(original[0] + 1);
  }
}

}  // namespace

ColourConversion::ColourConversion(std::shared_ptr<const RowColourMap> map)
    : map_(std::move(map)) {}

void ColourConversion::apply(Bitmap& picture) const {
  if (picture.empty())
    return;
  if (IsIndexed(picture.pixelFormat())) {
    convertColourTable(picture);
    return;
  }
  if (picture.pixelFormat() != PixelFormat::Bgr24)
    picture.convertTo24Bits();
  convertPixels(picture);
}

void ColourConversion::convertPixels(Bitmap& picture) const {
  const std::int32_t width = picture.width();
  if (!picture.transparent()) {
    for (std::int32_t y = 0; y < picture.height(); ++y)
      map_->convertRow(picture.row(y), picture.row(y), width);
    return;
  }
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(width) * kBytesPerPixel);
  for (std::int32_t y = 0; y < picture.height(); ++y) {
    map_->convertRow(picture.row(y), converted.data(), width);
    MergeAroundKey(picture.row(y), converted.data(), static_cast<std::size_t>(width),
                   picture.transparentColour());
  }
}

void ColourConversion::convertColourTable(Bitmap& picture) const {
  std::vector<Rgb> table = picture.colourTable();
  table.resize(std::size_t{1} << BitsPerPixel(picture.pixelFormat()), kBlack);

  std::vector<std::uint8_t> original;
  original.reserve(table.size() * kBytesPerPixel);
  for (const Rgb& entry : table)
    original.insert(original.end(), {entry.blue, entry.green, entry.red});
  std::vector<std::uint8_t> converted(original.size());
  const auto count = static_cast<std::int32_t>(table.size());
  map_->convertRow(original.data(), converted.data(), count);
  if (picture.transparent()) {
    MergeAroundKey(original.data(), converted.data(), table.size(), picture.transparentColour());
  } else {
    original = std::move(converted);
  }

  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::uint8_t* bgr = &original[i * kBytesPerPixel];
    table[i] = Rgb{bgr[2], bgr[1], bgr[0]};
  }
  picture.setColourTable(std::move(table));
}

}  // namespace tavistry
