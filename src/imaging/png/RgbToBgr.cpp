// The swap sixteen pixels at a time: forty-eight bytes in three vectors, in
// which each first byte of a pixel takes the byte two places on, each third
// byte the byte two places back, and each middle byte stays; bytes that move
// between vectors are carried across. Every byte is loaded and stored once:
// steps that overlapped would stall each load on the store before it.
#include "RgbToBgr.h"

#include <cstddef>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavistry {
namespace {

constexpr std::size_t kStepBytes = 48;  // sixteen pixels

void SwapPixels(std::uint8_t* pixels, std::size_t count) noexcept {
  for (std::size_t i = 0; i < count; ++i)
    std::swap(pixels[3 * i], pixels[3 * i + 2]);
}

#if defined(__SSE2__)

// Which bytes of a vector take the byte two places on (first bytes of a
// pixel), two places back (third bytes) or stay (middle bytes), for a vector
// that starts at byte phase of a pixel.
struct Masks {
  __m128i ahead, behind, stays;
};

Masks MasksFor(int phase) noexcept {
  alignas(16) std::uint8_t ahead[16], behind[16], stays[16];
  for (int i = 0; i < 16; ++i) {
    const int position = (phase + i) % 3;
    ahead[i] = position == 0 ? 0xFF : 0;
    stays[i] = position == 1 ? 0xFF : 0;
    behind[i] = position == 2 ? 0xFF : 0;
  }
  return {_mm_load_si128(reinterpret_cast<const __m128i*>(ahead)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(behind)),
          _mm_load_si128(reinterpret_cast<const __m128i*>(stays))};
}

// The swapped vector v, given the bytes two places on (ahead) and two places
// back (behind) of each of its bytes.
__m128i Swapped(__m128i v, __m128i ahead, __m128i behind, const Masks& masks) noexcept {
  return _mm_or_si128(
      _mm_or_si128(_mm_and_si128(ahead, masks.ahead), _mm_and_si128(behind, masks.behind)),
      _mm_and_si128(v, masks.stays));
}

#endif

}  // namespace

void RgbToBgr(std::uint8_t* row, std::int32_t width) noexcept {
  const std::size_t bytes = 3 * static_cast<std::size_t>(width > 0 ? width : 0);
  std::size_t at = 0;
#if defined(__SSE2__)
  // The three vectors of a step start at bytes 0, 16 and 32: phases 0, 1, 2.
  const Masks first = MasksFor(0), second = MasksFor(1), third = MasksFor(2);
  for (; at + kStepBytes <= bytes; at += kStepBytes) {
    auto* block = reinterpret_cast<__m128i*>(row + at);
    const __m128i a = _mm_loadu_si128(block);
    const __m128i b = _mm_loadu_si128(block + 1);
    const __m128i c = _mm_loadu_si128(block + 2);
    // Two places on: the next vector's first two bytes come in at the top.
    const __m128i aheadA = _mm_or_si128(_mm_srli_si128(a, 2), _mm_slli_si128(b, 14));
    const __m128i aheadB = _mm_or_si128(_mm_srli_si128(b, 2), _mm_slli_si128(c, 14));
    const __m128i aheadC = _mm_srli_si128(c, 2);  // the step ends with a whole pixel
    // Two places back: the previous vector's last two bytes come in at the bottom.
    const __m128i behindA = _mm_slli_si128(a, 2);  // the step starts with a whole pixel
    const __m128i behindB = _mm_or_si128(_mm_slli_si128(b, 2), _mm_srli_si128(a, 14));
    const __m128i behindC = _mm_or_si128(_mm_slli_si128(c, 2), _mm_srli_si128(b, 14));
    _mm_storeu_si128(block, Swapped(a, aheadA, behindA, first));
    _mm_storeu_si128(block + 1, Swapped(b, aheadB, behindB, second));
    _mm_storeu_si128(block + 2, Swapped(c, aheadC, behindC, third));
  }
#endif
  SwapPixels(row + at, (bytes - at) / 3);
}

}  // namespace tavistry
