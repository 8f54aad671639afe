// Bytes held in memory as a ByteSource: a picture read from standard input, a
// fuzzer's input, an encoded sheet decoded again for its preview.
#pragma once

#include <cstdint>
#include <span>

#include "imaging/io/ByteSource.h"
#include "imaging/io/FileBytes.h"

namespace tavistry {

class MemorySource final : public ByteSource {
 public:
  // Takes the bytes and keeps them.
  explicit MemorySource(FileBytes bytes);
  // Reads bytes that the caller keeps alive for as long as the source.
  explicit MemorySource(std::span<const std::uint8_t> bytes);

  std::uint64_t size() const noexcept override { return bytes_.size(); }
  // Never throws.
  std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const override;
  std::optional<std::span<const std::uint8_t>> held() const noexcept override { return bytes_; }

 private:
  FileBytes kept_;
  std::span<const std::uint8_t> bytes_;
};

}  // namespace tavistry
