// The orientation tag read from EXIF blocks: every value in both byte orders
// amid the entries a camera writes, and a table of damaged, cut, looping and
// misfiled blocks that all read as upright.
#include "imaging/orientation/ExifOrientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/OrientationFixtures.h"

namespace tavistry {
namespace {

using test::ByteOrder;
using test::ExifEntry;
using test::kExifLong;
using test::kExifShort;
using test::kOrientationTag;
using test::WriteExif;

// Values 1 to 8 are cast straight to Orientation, so each enumerator must equal its tag value.
TEST(ExifOrientation, ReadsEveryValueInBothByteOrders) {
  for (const ByteOrder order : {ByteOrder::Intel, ByteOrder::Motorola}) {
    for (std::uint16_t value = 1; value <= 8; ++value) {
      SCOPED_TRACE(std::to_string(value) + (order == ByteOrder::Intel ? " II" : " MM"));
      EXPECT_EQ(ReadExifOrientation(test::CameraExif(value, order)),
                static_cast<Orientation>(value));
    }
  }
}

// IFD 0 is the only table read: where the other offsets lead does not matter.
TEST(ExifOrientation, ReadsIfdZeroWhereverItIsAndFollowsNothingElse) {
  // The first entry's value, 20, is an offset the reader must not follow; however the two blocks
  // place things, orientation 8 must still read as a quarter turn anticlockwise.
  const std::vector<ExifEntry> entries{{0x8769, kExifLong, 1, 20},
                                       {kOrientationTag, kExifShort, 1, 8}};
  EXPECT_EQ(ReadExifOrientation(WriteExif(ByteOrder::Motorola, entries, 20, 20)),
            Orientation::Rotate90Anticlockwise);
  EXPECT_EQ(ReadExifOrientation(WriteExif(ByteOrder::Intel, entries, 8, 0xFFFFFFFF)),
            Orientation::Rotate90Anticlockwise);
}

// Shortens a copy of the block to size bytes, cutting it mid-structure.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Overwrites bytes from offset at with the given ones; the patch must fit inside the block.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at,
                                  std::vector<std::uint8_t> with) {
  std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

TEST(ExifOrientation, AnythingButOneWellFormedValueReadsUpright) {
  // A first entry of type 2 comes before the orientation entry, so a reader that stops at entry
  // one would miss the value 6.
  const std::vector<std::uint8_t> good =
      WriteExif(ByteOrder::Intel, {{0x010F, 2, 4, 0}, {kOrientationTag, kExifShort, 1, 6}});
  ASSERT_EQ(ReadExifOrientation(good), Orientation::Rotate90Clockwise);
  // The 8-byte header (byte order, 42, IFD 0 offset) and the 2-byte entry count put the first
  // entry at 10, so the orientation entry starts at 22 and its value at 30.
  constexpr std::size_t kOrientationEntry = 8 + 2 + 12;
  const auto orientationEntry = [](std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    return WriteExif(ByteOrder::Intel, {{kOrientationTag, type, count, value}});
  };
  // Cutting at 31 leaves one of the value's two bytes; writing {0, 6} at 30 reads as 1536 in Intel
  // order; announcing 65535 entries leaves only one present after the cut; and 0xFFFFFFFE as the
  // IFD 0 offset lies far past any block.
  const struct {
    const char* what;
    std::vector<std::uint8_t> exif;
  } cases[] = {
      {"empty", {}},
      {"header cut", Cut(good, 7)},
      {"unknown byte order", Patched(good, 0, {'I', 'M'})},
      {"not 42", Patched(good, 2, {43, 0})},
      {"IFD 0 past the end", Patched(good, 4, {0xFF, 0, 0, 0})},
      {"IFD 0 offset near 4 GB", Patched(good, 4, {0xFE, 0xFF, 0xFF, 0xFF})},
      {"entry count cut", Cut(good, 9)},
      {"table cut before the tag", Cut(good, kOrientationEntry)},
      {"value cut", Cut(good, kOrientationEntry + 9)},
      {"65535 entries announced", Patched(Cut(good, kOrientationEntry), 8, {0xFF, 0xFF})},
      {"no orientation entry", WriteExif(ByteOrder::Motorola, {{0x0128, kExifShort, 1, 6}})},
      {"LONG instead of SHORT", orientationEntry(kExifLong, 1, 6)},
      {"two values", orientationEntry(kExifShort, 2, 6)},
      {"no value", orientationEntry(kExifShort, 0, 6)},
      {"value 0", orientationEntry(kExifShort, 1, 0)},
      {"value 9", orientationEntry(kExifShort, 1, 9)},
      {"value 65535", orientationEntry(kExifShort, 1, 0xFFFF)},
      {"value in the other byte order", Patched(good, kOrientationEntry + 8, {0, 6})},
      {"the first orientation entry is bad, a later one good",
       WriteExif(ByteOrder::Intel,
                 {{kOrientationTag, kExifShort, 1, 9}, {kOrientationTag, kExifShort, 1, 6}})},
  };
  // Each damaged block reads as upright rather than failing, and only the first orientation entry
  // counts, even when a later one is valid.
  for (const auto& [what, exif] : cases)
    EXPECT_EQ(ReadExifOrientation(exif), Orientation::Upright) << what;
}

TEST(ExifOrientation, OnlyExifSegmentsOfJpegFilesHoldExif) {
  // The six-byte prefix "Exif" followed by two zero bytes is stripped, leaving only the two bytes
  // after it.
  const std::vector<std::uint8_t> exif{'E', 'x', 'i', 'f', 0, 0, 'M', 'M'};
  const auto block = ExifOfJpegSegment(exif);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->size(), 2u);
  EXPECT_EQ((*block)[0], 'M');
  const std::string xmp = "http://ns.adobe.com/xap/1.0/";
  // An XMP segment's identifier is not an Exif prefix, so no block comes back.
  EXPECT_FALSE(ExifOfJpegSegment({reinterpret_cast<const std::uint8_t*>(xmp.data()), xmp.size()}));
  // Five bytes fall one short of the prefix, so the segment holds no Exif.
  EXPECT_FALSE(ExifOfJpegSegment(std::vector<std::uint8_t>{'E', 'x', 'i', 'f', 0}));
}

}  // namespace
}  // namespace tavistry
