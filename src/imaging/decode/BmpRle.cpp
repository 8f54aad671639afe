// The RLE4/RLE8 expander: a run paints one index (RLE8) or two alternating
// indices (RLE4); escape 0 ends a row, 1 ends the picture, 2 moves the pen, and
// any larger count introduces that many literal indices padded to 16 bits.
#include "imaging/decode/BmpRle.h"

#include <algorithm>

namespace tavistry {
namespace {

constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

// Where the next pixel goes, in stream coordinates; kept 64-bit because runs
// and deltas can push it far past the picture before the data ends.
class RlePen {
 public:
  RlePen(const std::array<Rgb, 256>& palette, bool topDown, Bitmap& picture)
      : palette_(palette), topDown_(topDown), picture_(picture) {}

  bool pastLastRow() const { return row_ >= picture_.height(); }
  void newLine() {
    x_ = 0;
    ++row_;
  }
  void move(std::uint8_t dx, std::uint8_t dy) {
    x_ += dx;
    row_ += dy;
  }

  // Paints `count` pixels whose indices `indexAt(i)` gives, clipped at the edge.
  template <typename IndexAt>
  void paint(std::int64_t count, IndexAt indexAt) {
    const std::int64_t visible = std::clamp<std::int64_t>(picture_.width() - x_, 0, count);
    if (visible > 0 && !pastLastRow()) {
      const std::int32_t y = topDown_ ? static_cast<std::int32_t>(row_)
                                      : picture_.height() - 1 - static_cast<std::int32_t>(row_);
      std::uint8_t* pixel = picture_.row(y) + 3 * x_;
      for (std::int64_t i = 0; i < visible; ++i, pixel += 3) {
        const Rgb colour = palette_[indexAt(i)];
        pixel[0] = colour.blue;
        pixel[1] = colour.green;
        pixel[2] = colour.red;
      }
    }
    x_ += count;
  }

 private:
  const std::array<Rgb, 256>& palette_;
  bool topDown_;
  Bitmap& picture_;
  std::int64_t x_ = 0;
  std::int64_t row_ = 0;
};

}  // namespace

void ExpandBmpRle(std::span<const std::uint8_t> data, BmpRleKind kind,
                  const std::array<Rgb, 256>& palette, bool topDown, Bitmap& picture) {
  const bool rle4 = kind == BmpRleKind::Rle4;
  // The index of pixel i of a run or literal: RLE4 holds two per byte, high nibble first.
  auto nibble = [](std::uint8_t byte, std::int64_t i) -> std::uint8_t {
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
  };
  RlePen pen(palette, topDown, picture);
  std::size_t at = 0;
  while (data.size() - at >= 2 && !pen.pastLastRow()) {
    const std::uint8_t count = data[at];
    const std::uint8_t value = data[at + 1];
    at += 2;
    if (count > 0) {
      if (rle4) {
        pen.paint(count, [&](std::int64_t i) { return nibble(value, i); });
      } else {
        pen.paint(count, [&](std::int64_t) { return value; });
      }
    } else if (value == kEndOfLine) {
      pen.newLine();
    } else if (value == kEndOfBitmap) {
      return;
    } else if (value == kDelta) {
      if (data.size() - at < 2)
        return;
      pen.move(data[at], data[at + 1]);
      at += 2;
    } else {
      const std::size_t bytes = rle4 ? (value + 1u) / 2 : value;
      const auto literal = data.subspan(at, std::min(bytes, data.size() - at));
      // A literal cut off by the end of the data paints the indices it has.
      const std::int64_t available =
          std::min<std::int64_t>(value, rle4 ? 2 * static_cast<std::int64_t>(literal.size())
                                             : static_cast<std::int64_t>(literal.size()));
      if (rle4) {
        pen.paint(available, [&](std::int64_t i) { return nibble(literal[i / 2], i); });
      } else {
        pen.paint(available, [&](std::int64_t i) { return literal[static_cast<std::size_t>(i)]; });
      }
      if (literal.size() < bytes)
        return;
      at += bytes + (bytes % 2);  // literals are padded to a 16-bit boundary
      at = std::min(at, data.size());
    }
  }
}

}  // namespace tavistry
