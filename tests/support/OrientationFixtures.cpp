// EXIF fixtures written field by field in the chosen byte order, and the
// upright reference built from the orientation tag's definitions.
#include "support/OrientationFixtures.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "support/JpegFixtures.h"
#include "support/PngFixtures.h"

namespace tavistry::test {
namespace {

constexpr std::uint16_t kAsciiType = 2;
// An IFD entry holds a 2-byte tag, a 2-byte type, a 4-byte count and a 4-byte value field.
constexpr std::size_t kEntryBytes = 12;

class FieldWriter {
 public:
  explicit FieldWriter(ByteOrder order) : bigEndian_(order == ByteOrder::Motorola) {}

  // Writes the low count bytes of value in the writer's byte order. For example, put(42, 2) gives
  // 00 2A for Motorola and 2A 00 for Intel.
  void put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) {
      const int shift = bigEndian_ ? 8 * (count - 1 - i) : 8 * i;
      bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  // Returns a reference, so that WriteExif can pad the buffer in place between fields.
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  bool bigEndian_;
  std::vector<std::uint8_t> bytes_;
};

// What an APP1 segment carries: the "Exif" identifier and two zero bytes, then
// the block.
std::vector<std::uint8_t> ExifSegmentPayload(const std::vector<std::uint8_t>& exif) {
  // Six bytes of identifier come before the TIFF header, so offsets inside the block stay relative
  // to its own start.
  std::vector<std::uint8_t> payload{'E', 'x', 'i', 'f', 0, 0};
  payload.insert(payload.end(), exif.begin(), exif.end());
  return payload;
}

}  // namespace

// The 8-byte header is written first: the byte order mark, 42 and the IFD offset. After it come
// the entry count, 12 bytes per entry and the 4-byte next-IFD offset.
std::vector<std::uint8_t> WriteExif(ByteOrder order, const std::vector<ExifEntry>& entries,
                                    std::uint32_t ifdOffset, std::uint32_t nextIfd) {
  FieldWriter out(order);
  out.put(order == ByteOrder::Intel ? 0x4949 : 0x4D4D, 2);  // "II" or "MM"
  out.put(42, 2);
  out.put(ifdOffset, 4);
  // Pads with zeros up to ifdOffset. The max keeps the header whole: an offset below 8 leaves the
  // IFD at byte 8 while the header still names the smaller offset.
  out.bytes().resize(std::max<std::size_t>(ifdOffset, out.bytes().size()), 0);
  out.put(static_cast<std::uint32_t>(entries.size()), 2);
  for (const ExifEntry& entry : entries) {
    out.put(entry.tag, 2);
    out.put(entry.type, 2);
    out.put(entry.count, 4);
    // A SHORT is written in the field's first two bytes, followed by two zero bytes, in either
    // byte order. Any other type is written as a 32-bit value, so its byte sequence also follows
    // the order.
    if (entry.type == kExifShort) {
      out.put(entry.value, 2);
      out.put(0, 2);
    } else {
      out.put(entry.value, 4);
    }
  }
  out.put(nextIfd, 4);
  return out.bytes();
}

// subIfd works out to 8 + 2 + 4 * 12 + 4 = 62. That is exactly the size of the first block, so the
// sub-IFD appended at 399 begins where the pointer entry says.
std::vector<std::uint8_t> CameraExif(std::uint16_t value, ByteOrder order) {
  constexpr std::uint32_t kIfdOffset = 8;
  constexpr std::uint32_t kEntries = 4;
  // The sub-IFD follows IFD 0: its count, entries and next-IFD offset.
  const std::uint32_t subIfd = kIfdOffset + 2 + kEntries * kEntryBytes + 4;
  std::vector<std::uint8_t> exif =
      WriteExif(order, {
                           {0x010F, kAsciiType, 4, 0x54617600},  // make "Tav"
                           {kOrientationTag, kExifShort, 1, value},
                           {0x0128, kExifShort, 1, 2},      // resolution unit: inches
                           {0x8769, kExifLong, 1, subIfd},  // EXIF sub-IFD
                       });
  // The sub-block is built with its own header and the IFD at 8, so its first 8 bytes are dropped
  // when it is appended. Its next-IFD offset is 0.
  const std::vector<std::uint8_t> sub =
      WriteExif(order, {{0x9000, 7, 4, 0x30323332}}, 8);  // EXIF version "0232"
  exif.insert(exif.end(), sub.begin() + 8, sub.end());
  return exif;
}

std::vector<std::uint8_t> WithApp1Segment(const std::vector<std::uint8_t>& jpeg,
                                          const std::vector<std::uint8_t>& payload) {
  return WithJpegSegment(jpeg, 0xE1, payload);
}

std::vector<std::uint8_t> WithJpegExif(const std::vector<std::uint8_t>& jpeg,
                                       const std::vector<std::uint8_t>& exif) {
  // ExifSegmentPayload adds the identifier here. WithApp1Segment takes any payload as it is, which
  // allows segments without it.
  return WithApp1Segment(jpeg, ExifSegmentPayload(exif));
}

std::vector<std::uint8_t> WithPngExif(const std::vector<std::uint8_t>& png,
                                      const std::vector<std::uint8_t>& exif) {
  return WithChunkBefore(png, "IDAT", "eXIf", exif);
}

// Orientations 5 to 8 swap width and height. For a 4 x 2 picture in orientation 6, upright (0,0)
// reads stored (0,1) and upright (1,0) reads stored (0,0).
Bitmap UprightReference(const Bitmap& stored, int orientation) {
  const std::int32_t w = stored.width(), h = stored.height();
  const bool turns = orientation >= 5;
  Bitmap upright(turns ? h : w, turns ? w : h);
  for (std::int32_t y = 0; y < upright.height(); ++y) {
    for (std::int32_t x = 0; x < upright.width(); ++x) {
      std::int32_t storedX = x, storedY = y;
      // clang-format off
      switch (orientation) {
        case 1: break;
        case 2: storedX = w - 1 - x; break;
        case 3: storedX = w - 1 - x; storedY = h - 1 - y; break;
        case 4: storedY = h - 1 - y; break;
        case 5: storedX = y; storedY = x; break;
        case 6: storedX = y; storedY = h - 1 - x; break;
        case 7: storedX = w - 1 - y; storedY = h - 1 - x; break;
        case 8: storedX = w - 1 - y; storedY = x; break;
        default: throw std::invalid_argument("orientation " + std::to_string(orientation));
      }
      // clang-format on
      const Rgb colour = stored.colourAt(storedX, storedY);
      // Each pixel is written as three bytes at 3 * x in the row, in the order blue, green, red.
      std::uint8_t* pixel = upright.row(y) + 3 * x;
      pixel[0] = colour.blue;
      pixel[1] = colour.green;
      pixel[2] = colour.red;
    }
  }
  // The key is copied so that UprightMismatch can compare it.
  upright.setTransparent(stored.transparent());
  upright.setTransparentColour(stored.transparentColour());
  return upright;
}

// The checks run in a fixed order: format, size, pixels, colour table, then key. The first
// difference found is the one reported. Pixels are compared through colourAt, so indexed and
// 24-bit storage compare by colour.
std::optional<std::string> UprightMismatch(const Bitmap& upright, const Bitmap& stored,
                                           int orientation) {
  if (upright.pixelFormat() != stored.pixelFormat())
    return "another pixel format";
  const Bitmap expected = UprightReference(stored, orientation);
  if (upright.width() != expected.width() || upright.height() != expected.height()) {
    return std::to_string(upright.width()) + " x " + std::to_string(upright.height()) +
           " instead of " + std::to_string(expected.width()) + " x " +
           std::to_string(expected.height());
  }
  for (std::int32_t y = 0; y < upright.height(); ++y) {
    for (std::int32_t x = 0; x < upright.width(); ++x) {
      if (upright.colourAt(x, y) != expected.colourAt(x, y))
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  // The table is compared with stored's rather than the reference's, because the reference carries
  // only colours and the key.
  if (upright.colourTable() != stored.colourTable())
    return "another colour table";
  if (upright.transparent() != stored.transparent() ||
      upright.transparentColour() != stored.transparentColour()) {
    return "another transparency key";
  }
  return std::nullopt;
}

std::vector<NamedFile> ExifSeedFiles() {
  std::vector<NamedFile> seeds;
  for (std::uint16_t value = 1; value <= 8; ++value) {
    // Even values are written Intel and odd ones Motorola, so both byte orders appear among the
    // eight.
    const ByteOrder order = value % 2 == 0 ? ByteOrder::Intel : ByteOrder::Motorola;
    seeds.push_back({"camera-" + std::to_string(value) + ".exif", CameraExif(value, order)});
  }
  // Gives the orientation as a LONG instead of a SHORT.
  seeds.push_back({"long.exif", WriteExif(ByteOrder::Intel, {{kOrientationTag, kExifLong, 1, 6}})});
  // IFD 0 sits at 8, and both its sub-IFD pointer and its next-IFD offset point back to 8.
  seeds.push_back({"loop.exif", WriteExif(ByteOrder::Motorola, {{0x8769, kExifLong, 1, 8}}, 8, 8)});
  seeds.push_back({"segment-6.app1", ExifSegmentPayload(CameraExif(6, ByteOrder::Intel))});
  return seeds;
}

}  // namespace tavistry::test
