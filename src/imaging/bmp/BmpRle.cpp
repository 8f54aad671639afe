// The RLE4/RLE8 walk: a run paints one index (RLE8) or two alternating
// indices (RLE4); escape 0 ends a row, 1 ends the picture, 2 moves the pen,
// and any larger count introduces that many literal indices padded to 16 bits.
// The pen never moves up or back within a row, so the ops that paint one row
// all follow the op that brought the pen into it.
#include "BmpRle.h"

#include <algorithm>
#include <optional>

namespace tavistry {
namespace {

constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfBitmap = 1;
constexpr std::uint8_t kDelta = 2;

using Pen = BmpRleRows::Pen;

// Where a walk through one row stopped: at the pen entering another row, or
// at the end of the picture, by its escape or because the data ran out.
struct RowWalk {
  std::optional<Pen> next;
  bool dataRanOut = false;
};

// Runs the ops from pen while the pen stays in its row, handing every run and
// literal to paint(x, count, indexAt).
template <typename Paint>
RowWalk WalkRow(std::span<const std::uint8_t> data, BmpRleKind kind, Pen pen, Paint&& paint) {
  constexpr RowWalk kDataRanOut{std::nullopt, true};
  const bool rle4 = kind == BmpRleKind::Rle4;
  // The index of pixel i of a run or literal: RLE4 holds two per byte, high nibble first.
  auto nibble = [](std::uint8_t byte, std::int64_t i) -> std::uint8_t {
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
  };
  std::size_t at = pen.at;
  while (data.size() - at >= 2) {
    const std::uint8_t count = data[at];
    const std::uint8_t value = data[at + 1];
    at += 2;
    if (count > 0) {
      if (rle4) {
        paint(pen.x, count, [&](std::int64_t i) { return nibble(value, i); });
      } else {
        paint(pen.x, count, [&](std::int64_t) { return value; });
      }
      pen.x += count;
    } else if (value == kEndOfLine) {
      return {Pen{at, 0, pen.row + 1}};
    } else if (value == kEndOfBitmap) {
      return {};
    } else if (value == kDelta) {
      if (data.size() - at < 2)
        return kDataRanOut;
      const std::uint8_t dx = data[at];
      const std::uint8_t dy = data[at + 1];
      at += 2;
      pen.x += dx;
      if (dy > 0)
        return {Pen{at, pen.x, pen.row + dy}};
    } else {
      const std::size_t bytes = rle4 ? (value + 1u) / 2 : value;
      const auto literal = data.subspan(at, std::min(bytes, data.size() - at));
      // A literal cut off by the end of the data paints the indices it has.
      const std::int64_t available =
          std::min<std::int64_t>(value, rle4 ? 2 * static_cast<std::int64_t>(literal.size())
                                             : static_cast<std::int64_t>(literal.size()));
      if (rle4) {
        paint(pen.x, available, [&](std::int64_t i) { return nibble(literal[i / 2], i); });
      } else {
        paint(pen.x, available,
              [&](std::int64_t i) { return literal[static_cast<std::size_t>(i)]; });
      }
      pen.x += available;
      if (literal.size() < bytes)
        return kDataRanOut;
      at += bytes + (bytes % 2);  // literals are padded to a 16-bit boundary
      at = std::min(at, data.size());
    }
  }
  return kDataRanOut;
}

}  // namespace

BmpRleRows::BmpRleRows(std::span<const std::uint8_t> data, BmpRleKind kind,
                       const std::array<Rgb, 256>& palette, std::int32_t width, std::int32_t height)
    : data_(data), kind_(kind), palette_(palette), width_(width) {
  const auto ignore = [](std::int64_t, std::int64_t, auto&&) {};
  for (std::optional<Pen> pen = Pen{}; pen && pen->row < height;) {
    entries_.push_back(*pen);
    const RowWalk walk = WalkRow(data_, kind_, *pen, ignore);
    pen = walk.next;
    dataEndsEarly_ = walk.dataRanOut;
  }
}

void BmpRleRows::paintRow(std::int32_t streamRow, std::uint8_t* row) const {
  const auto entry = std::lower_bound(entries_.begin(), entries_.end(), streamRow,
                                      [](const Pen& pen, std::int64_t r) { return pen.row < r; });
  if (entry == entries_.end() || entry->row != streamRow)
    return;  // the data never paints this row
  const auto paint = [&](std::int64_t x, std::int64_t count, auto&& indexAt) {
    const std::int64_t visible = std::clamp<std::int64_t>(width_ - x, 0, count);
    if (visible == 0)
      return;
    std::uint8_t* pixel = row + 3 * x;
    for (std::int64_t i = 0; i < visible; ++i, pixel += 3) {
      const Rgb colour = palette_[indexAt(i)];
      pixel[0] = colour.blue;
      pixel[1] = colour.green;
      pixel[2] = colour.red;
    }
  };
  WalkRow(data_, kind_, *entry, paint);
}

}  // namespace tavistry
