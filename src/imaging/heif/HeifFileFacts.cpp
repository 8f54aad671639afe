// The first bytes of a HEIF file, the codec its brands name and where it ends.
#include "HeifFileFacts.h"

#include <algorithm>
#include <array>
#include <optional>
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

const char* CodecOfBrand(std::string_view name) {
  for (const BrandCodec& entry : kBrandCodecs) {
    if (entry.brand == name)
      return entry.codec;
  }
  return nullptr;
}

// Brands of layouts libheif 1.15 predates: a file of one of them that libheif
// refuses is newer than it, not damaged.
constexpr std::array<std::string_view, 1> kNewerLayoutBrands = {"mif3"};

bool IsType(std::span<const std::uint8_t> type, std::string_view name) {
  return std::string_view(reinterpret_cast<const char*>(type.data()), type.size()) == name;
}

// The top-level boxes looked at for where a file ends: a cut file ends in
// one of its first few, and the walk stays a few reads for any input.
constexpr int kMostTopLevelBoxes = 64;

}  // namespace

HeifFileFacts ReadHeifFileFacts(const ByteSource& source, PictureFormat format) {
  HeifFileFacts facts;
  facts.format = format;
  facts.firstBytes.resize(kFactBytes);
  facts.firstBytes.resize(source.readAt(0, facts.firstBytes));
  const auto firstType = ByteReader(facts.firstBytes, ByteOrder::BigEndian).bytes(4, 4);
  facts.startsWithFtyp = firstType && IsType(*firstType, "ftyp");
  facts.codec = CodecOfBrands(facts.firstBytes);
  facts.newerLayoutBrand = NewerLayoutBrandOf(facts.firstBytes);
  facts.ending = HeifEndingOf(source);
  return facts;
}

HeifEnding HeifEndingOf(const ByteSource& source) {
  // size (32 bits; 1: a 64-bit size follows the type; 0: to the file's end), type
  constexpr std::size_t kHeaderBytes = 8, kLongHeaderBytes = 16;
  bool metaWhole = false;
  std::uint64_t offset = 0;
  for (int box = 0; box < kMostTopLevelBoxes && offset < source.size(); ++box) {
    std::array<std::uint8_t, kLongHeaderBytes> header{};
    const std::size_t got = source.readAt(offset, header);
    const ByteReader reader(std::span<const std::uint8_t>(header.data(), got),
                            ByteOrder::BigEndian);
    const auto shortSize = reader.u32(0);
    const auto type = reader.bytes(4, 4);
    if (!shortSize || !type)
      return metaWhole ? HeifEnding::InImageData : HeifEnding::InHeader;
    if (*shortSize == 0)
      return HeifEnding::Whole;
    std::optional<std::uint64_t> size = *shortSize;
    if (*shortSize == 1) {
      const auto high = reader.u32(kHeaderBytes), low = reader.u32(kHeaderBytes + 4);
      size = high && low ? std::optional(std::uint64_t{*high} << 32 | *low) : std::nullopt;
    }
    if (!size)
      return metaWhole ? HeifEnding::InImageData : HeifEnding::InHeader;
    if (*size < kHeaderBytes)
      return HeifEnding::Whole;  // no box: libheif judges such a file
    if (*size > source.size() - offset)
      return metaWhole ? HeifEnding::InImageData : HeifEnding::InHeader;
    metaWhole = metaWhole || IsType(*type, "meta");
    offset += *size;
  }
  return HeifEnding::Whole;
}

namespace {

// The brands of the ftyp box at the start of bytes, the major one first;
// none when there is no such box.
std::vector<std::string_view> BrandsOf(std::span<const std::uint8_t> bytes) {
  // size, "ftyp", major brand, minor version, compatible brands to the box's end
  constexpr std::uint64_t kMajorBrand = 8, kCompatibleBrands = 16, kBrandBytes = 4;
  const ByteReader reader(bytes, ByteOrder::BigEndian);
  const auto boxBytes = reader.u32(0);
  const auto type = reader.bytes(4, 4);
  if (!boxBytes || !type || !IsType(*type, "ftyp"))
    return {};
  const std::uint64_t end = std::min<std::uint64_t>(*boxBytes, bytes.size());
  std::vector<std::uint64_t> brandOffsets = {kMajorBrand};
  for (std::uint64_t offset = kCompatibleBrands; offset + kBrandBytes <= end; offset += kBrandBytes)
    brandOffsets.push_back(offset);
  std::vector<std::string_view> brands;
  for (const std::uint64_t offset : brandOffsets) {
    const auto brand = reader.bytes(offset, kBrandBytes);
    if (brand && offset + kBrandBytes <= end)
      brands.emplace_back(reinterpret_cast<const char*>(brand->data()), brand->size());
  }
  return brands;
}

}  // namespace

std::string CodecOfBrands(std::span<const std::uint8_t> bytes) {
  for (const std::string_view brand : BrandsOf(bytes)) {
    if (const char* codec = CodecOfBrand(brand))
      return codec;
  }
  return {};
}

std::string NewerLayoutBrandOf(std::span<const std::uint8_t> bytes) {
  for (const std::string_view brand : BrandsOf(bytes)) {
    if (std::find(kNewerLayoutBrands.begin(), kNewerLayoutBrands.end(), brand) !=
        kNewerLayoutBrands.end()) {
      return std::string(brand);
    }
  }
  return {};
}

}  // namespace tavistry
