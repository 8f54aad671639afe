// How a picture's file says its colours are meant, whatever its format: an
// embedded ICC profile (JPEG APP2, PNG iCCP, WebP ICCP, HEIF prof), the code
// points of an nclx colour description (HEIF and AVIF), or nothing.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace tavistry {

// The colour channels of the decoded picture a description comes with; a
// profile for other channels does not fit it.
enum class PictureColours { Rgb, Gray };

struct IccProfile {
  std::vector<std::uint8_t> bytes;  // the whole profile, as the file carries it
};

// An nclx description: the code points of ITU-T H.273, as HEIF and AV1 store
// them. Only primaries and transfer concern the conversion: matrix and range
// say how YCbCr becomes RGB, which the decoder has done by then.
struct NclxColours {
  std::uint16_t primaries = 2;
  std::uint16_t transfer = 2;
  std::uint16_t matrix = 2;
  bool fullRange = true;
};

// The code points the conversion knows; 2 means "unspecified" in both.
namespace nclx {
inline constexpr std::uint16_t kPrimariesBt709 = 1;  // and sRGB
inline constexpr std::uint16_t kPrimariesUnspecified = 2;
inline constexpr std::uint16_t kPrimariesBt2020 = 9;
inline constexpr std::uint16_t kPrimariesDisplayP3 = 12;  // SMPTE EG 432-1: P3 with D65 white

inline constexpr std::uint16_t kTransferBt709 = 1;
inline constexpr std::uint16_t kTransferUnspecified = 2;
inline constexpr std::uint16_t kTransferGamma22 = 4;
inline constexpr std::uint16_t kTransferGamma28 = 5;
inline constexpr std::uint16_t kTransferBt601 = 6;  // the BT.709 curve
inline constexpr std::uint16_t kTransferSrgb = 13;
inline constexpr std::uint16_t kTransferBt2020TenBit = 14;     // the BT.709 curve
inline constexpr std::uint16_t kTransferBt2020TwelveBit = 15;  // the BT.709 curve
inline constexpr std::uint16_t kTransferPq = 16;               // SMPTE ST 2084
inline constexpr std::uint16_t kTransferHlg = 18;              // ARIB STD-B67
}  // namespace nclx

// No description (std::monostate), an ICC profile or an nclx description.
using ColourDescription = std::variant<std::monostate, IccProfile, NclxColours>;

}  // namespace tavistry
