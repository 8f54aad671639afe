// The byte reader of the binary formats: both byte orders, signed values, and
// every read that does not lie wholly inside the bytes coming back empty, for
// offsets near the end and far past it alike.
#include "imaging/io/ByteReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace tavistry {
namespace {

// The last two bytes read as 0xFFFE little-endian, which is -2 signed, and as 0xFEFF big-endian,
// which is -257.
constexpr std::array<std::uint8_t, 6> kBytes{0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF};

TEST(ByteReader, ReadsEitherByteOrder) {
  const ByteReader little(kBytes, ByteOrder::LittleEndian);
  const ByteReader big(kBytes, ByteOrder::BigEndian);
  EXPECT_EQ(little.u16(0), 0x0201u);
  EXPECT_EQ(big.u16(0), 0x0102u);
  EXPECT_EQ(little.u32(1), 0xFE040302u);
  EXPECT_EQ(big.u32(1), 0x020304FEu);
  EXPECT_EQ(little.i16(4), -2);
  EXPECT_EQ(big.i16(4), -257);
  // Bytes 03 04 FE FF read little-endian have the top bit set, so the signed read is negative.
  EXPECT_EQ(little.i32(2), static_cast<std::int32_t>(0xFFFE0403u));
}

TEST(ByteReader, ReadsThatRunPastTheEndAreEmpty) {
  const ByteReader reader(kBytes, ByteOrder::LittleEndian);
  constexpr std::uint64_t kFarAway = std::numeric_limits<std::uint64_t>::max() - 1;
  struct Case {
    std::uint64_t offset;
    bool u16;
    bool u32;
  };
  // With six bytes, offset 2 leaves exactly four, so a 32-bit read still fits. Offset 3 leaves
  // three, enough only for 16 bits. kFarAway would wrap a 64-bit offset plus length.
  for (const Case c :
       {Case{2, true, true}, Case{3, true, false}, Case{4, true, false}, Case{5, false, false},
        Case{6, false, false}, Case{kFarAway, false, false}}) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(reader.u16(c.offset).has_value(), c.u16);
    EXPECT_EQ(reader.i16(c.offset).has_value(), c.u16);
    EXPECT_EQ(reader.u32(c.offset).has_value(), c.u32);
    EXPECT_EQ(reader.i32(c.offset).has_value(), c.u32);
  }
  EXPECT_EQ(reader.bytes(4, 2)->size(), 2u);
  // A zero-length read at the very end is present but empty, not missing.
  EXPECT_EQ(reader.bytes(6, 0)->size(), 0u);
  EXPECT_FALSE(reader.bytes(4, 3));
  // A count near the 64-bit maximum must not wrap past the end check.
  EXPECT_FALSE(reader.bytes(1, kFarAway));
  EXPECT_FALSE(ByteReader({}, ByteOrder::BigEndian).u16(0));
}

TEST(ByteReader, StoresWhatItReads) {
  for (const ByteOrder order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
    std::array<std::uint8_t, 4> stored{};
    StoreU32(stored.data(), 0x89ABCDEFu, order);
    EXPECT_EQ(ByteReader(stored, order).u32(0), 0x89ABCDEFu);
  }
  std::array<std::uint8_t, 4> big{};
  StoreU32(big.data(), 0x0D0A1A0Au, ByteOrder::BigEndian);
  // Big-endian stores the most significant byte first.
  EXPECT_EQ(big, (std::array<std::uint8_t, 4>{0x0D, 0x0A, 0x1A, 0x0A}));
}

}  // namespace
}  // namespace tavistry
