// The swap five pixels at a time: in sixteen bytes, each first byte of a
// pixel takes the byte two places on, each third byte the byte two places
// back, the middle bytes and the sixteenth stay; the next step starts at the
// sixteenth byte, so every store writes back what the next load reads.
#include "RgbToBgr.h"

#include <cstddef>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavistry {
namespace {

constexpr std::size_t kStepBytes = 15;  // five pixels

void SwapPixels(std::uint8_t* pixels, std::size_t count) noexcept {
  for (std::size_t i = 0; i < count; ++i)
    std::swap(pixels[3 * i], pixels[3 * i + 2]);
}

}  // namespace

void RgbToBgr(std::uint8_t* row, std::int32_t width) noexcept {
  const std::size_t bytes = 3 * static_cast<std::size_t>(width > 0 ? width : 0);
  std::size_t at = 0;
#if defined(__SSE2__)
  // Byte masks, lowest byte first: where a byte comes from two places on,
  // two places back, or stays.
  const __m128i fromAhead = _mm_setr_epi8(-1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0);
  const __m128i fromBehind = _mm_setr_epi8(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0);
  const __m128i stays = _mm_setr_epi8(0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1, 0, -1);
  for (; at + 16 <= bytes; at += kStepBytes) {
    auto* block = reinterpret_cast<__m128i*>(row + at);
    const __m128i v = _mm_loadu_si128(block);
    const __m128i swapped =
        _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_si128(v, 2), fromAhead),
                                  _mm_and_si128(_mm_slli_si128(v, 2), fromBehind)),
                     _mm_and_si128(v, stays));
    _mm_storeu_si128(block, swapped);
  }
#endif
  SwapPixels(row + at, (bytes - at) / 3);
}

}  // namespace tavistry
