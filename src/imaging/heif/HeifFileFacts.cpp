// The first bytes of a HEIF file and the codec its brands name.
#include "HeifFileFacts.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "imaging/io/ByteReader.h"

namespace tavistry {
namespace {

// Enough for the ftyp box of any phone or encoder seen: the major brand and
// a dozen compatible ones.
constexpr std::size_t kFactBytes = 96;

struct BrandCodec {
  std::string_view brand;
  const char* codec;
};

constexpr std::array<BrandCodec, 10> kBrandCodecs = {{
    {"heic", "HEVC"},
    {"heix", "HEVC"},
    {"heim", "HEVC"},
    {"heis", "HEVC"},
    {"hevc", "HEVC"},
    {"hevx", "HEVC"},
    {"hevm", "HEVC"},
    {"hevs", "HEVC"},
    {"avif", "AV1"},
    {"avis", "AV1"},
}};

const char* CodecOfBrand(std::span<const std::uint8_t> brand) {
  const std::string_view name(reinterpret_cast<const char*>(brand.data()), brand.size());
  for (const BrandCodec& entry : kBrandCodecs) {
    if (entry.brand == name)
      return entry.codec;
  }
  return nullptr;
}

}  // namespace

HeifFileFacts ReadHeifFileFacts(const ByteSource& source, PictureFormat format) {
  HeifFileFacts facts;
  facts.format = format;
  facts.firstBytes.resize(kFactBytes);
  facts.firstBytes.resize(source.readAt(0, facts.firstBytes));
  facts.codec = CodecOfBrands(facts.firstBytes);
  return facts;
}

std::string CodecOfBrands(std::span<const std::uint8_t> bytes) {
  // size, "ftyp", major brand, minor version, compatible brands to the box's end
  constexpr std::uint64_t kMajorBrand = 8, kCompatibleBrands = 16, kBrandBytes = 4;
  const ByteReader reader(bytes, ByteOrder::BigEndian);
  const auto boxBytes = reader.u32(0);
  const auto type = reader.bytes(4, 4);
  if (!boxBytes || !type ||
      std::string_view(reinterpret_cast<const char*>(type->data()), type->size()) != "ftyp") {
    return {};
  }
  const std::uint64_t end = std::min<std::uint64_t>(*boxBytes, bytes.size());
  std::vector<std::uint64_t> brandOffsets = {kMajorBrand};
  for (std::uint64_t offset = kCompatibleBrands; offset + kBrandBytes <= end; offset += kBrandBytes)
    brandOffsets.push_back(offset);
  for (const std::uint64_t offset : brandOffsets) {
    const auto brand = reader.bytes(offset, kBrandBytes);
    if (!brand || offset + kBrandBytes > end)
      continue;
    if (const char* codec = CodecOfBrand(*brand))
      return codec;
  }
  return {};
}

}  // namespace tavistry
