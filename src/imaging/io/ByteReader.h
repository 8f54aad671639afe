// Reading the integers of binary file formats out of their bytes: little-endian
// (BMP, icons, metafiles, TIFF "II") or big-endian (PNG, TIFF "MM"), every read
// checked against the end of the bytes, and storing them the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tavistry {

enum class ByteOrder : std::uint8_t { LittleEndian, BigEndian };

class ByteReader {
 public:
  // bytes must outlive the reader.
  ByteReader(std::span<const std::uint8_t> bytes, ByteOrder order) noexcept
      : bytes_(bytes), order_(order) {}

  std::size_t size() const noexcept { return bytes_.size(); }

  // Whether the count bytes from offset all lie within the bytes. Offsets and
  // counts are 64-bit, so that one computed from a file's fields cannot wrap.
  bool holds(std::uint64_t offset, std::uint64_t count) const noexcept {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }

  // The count bytes from offset, or nothing when they do not all lie within.
  std::optional<std::span<const std::uint8_t>> bytes(std::uint64_t offset,
                                                     std::uint64_t count) const noexcept {
    if (!holds(offset, count))
      return std::nullopt;
    return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(count));
  }

  // The integer stored at offset, or nothing when its bytes do not all lie within.
  std::optional<std::uint16_t> u16(std::uint64_t offset) const noexcept {
    if (!holds(offset, 2))
      return std::nullopt;
    return static_cast<std::uint16_t>(load(static_cast<std::size_t>(offset), 2));
  }
  std::optional<std::uint32_t> u32(std::uint64_t offset) const noexcept {
    if (!holds(offset, 4))
      return std::nullopt;
    return load(static_cast<std::size_t>(offset), 4);
  }
  std::optional<std::int16_t> i16(std::uint64_t offset) const noexcept {
    const std::optional<std::uint16_t> value = u16(offset);
    if (!value)
      return std::nullopt;
    return static_cast<std::int16_t>(*value);
  }
  std::optional<std::int32_t> i32(std::uint64_t offset) const noexcept {
    const std::optional<std::uint32_t> value = u32(offset);
    if (!value)
      return std::nullopt;
    return static_cast<std::int32_t>(*value);
  }

 private:
  // The count bytes from offset, which lie within, as one unsigned value.
  std::uint32_t load(std::size_t offset, std::size_t count) const noexcept {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t byte = order_ == ByteOrder::BigEndian ? i : count - 1 - i;
      value = (value << 8) | bytes_[offset + byte];
    }
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  ByteOrder order_;
};

// Stores value in the four bytes from out, in order.
inline void StoreU32(std::uint8_t* out, std::uint32_t value, ByteOrder order) noexcept {
  for (std::size_t i = 0; i < 4; ++i, value >>= 8)
    out[order == ByteOrder::BigEndian ? 3 - i : i] = static_cast<std::uint8_t>(value);
}

}  // namespace tavistry
