// The messages a PNG load fails with. They are the texts users of the decoder
// match and show, so they stay exactly as written (spelling included).
#pragma once

namespace tavistry::png_error_text {

inline constexpr char kNotPng[] = "PNG LoadStream: Not PNG Format";
inline constexpr char kTwoHeaders[] = "Read Header(PNG): appear two IHDR";
inline constexpr char kColourType[] = "Read Header(PNG): Error ColorType";
inline constexpr char kCompression[] = "Read Header(PNG): not support Compression";
inline constexpr char kFilter[] = "Read Header(PNG): not supprt Filter";
inline constexpr char kInterlace[] = "Read Header(PNG): not interlace type";
inline constexpr char kGrayBitDepth[] = "Read Header(PNG): Error Bitdepth";
inline constexpr char kGrayAlphaBitDepth[] = "Read Header(PNG): not Use AlphaChannel";
inline constexpr char kBitDepth[] = "Read Header(PNG): Error BitDepth";
inline constexpr char kReadError[] = "Read Image (PNG): Read Error";

}  // namespace tavistry::png_error_text
