// ReduceWidth: area-average reduction of the width. Every output pixel is the
// mean of the source pixels in its span, each weighted by the part of it the
// span covers, in 16.16 fixed point. Rows go through eight at a time in a
// transposed, vectorised block (a window of the row at a time), with the
// row-by-row form as its reference. Each form is written once for any number
// of working channels: three for blue, green and red, one for gray rows,
// which the streamed reduction keeps at one byte a pixel until their reduced
// rows are stored.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imaging/resample/AreaReduce.h"
#include "imaging/resample/StretchFixedPoint.h"
#include "imaging/resample/StretchPasses.h"
#include "imaging/resample/StretchUtils.h"
#include "imaging/resample/WidthReduction.h"

namespace tavistry {
namespace stretch {
namespace {

// The channels the tables are sized for; gray rows use a third of them.
constexpr int kBgrChannels = static_cast<int>(WorkingChannels::Bgr);
constexpr int kGrayChannels = static_cast<int>(WorkingChannels::Gray);

// Where output pixel k takes its source pixels from: the pixel its span starts
// in (with the part of it the span covers), the whole pixels after it, and the
// pixel it ends in (with the part covered, 0 when the span ends on a pixel edge).
struct ReduceSpan {
  std::int32_t first;
  std::int32_t firstWeight;  // 1 … 65536
  std::int32_t wholeCount;
  std::int32_t lastWeight;  // 0 … 65535, for pixel first + 1 + wholeCount
};

using SpanTable = std::pmr::vector<ReduceSpan>;

SpanTable MakeSpanTable(std::int32_t sourceSize, std::int32_t destinationSize,
                        std::pmr::memory_resource& workMemory) {
  SpanTable spans(static_cast<std::size_t>(destinationSize), &workMemory);
  SpanBoundary start = ReduceBoundary(0, sourceSize, destinationSize);
  for (std::int32_t k = 0; k < destinationSize; ++k) {
    const SpanBoundary end = ReduceBoundary(k + 1, sourceSize, destinationSize);
    spans[static_cast<std::size_t>(k)] = {start.index, kFixedOne - start.fraction,
                                          end.index - start.index - 1, end.fraction};
    start = end;
  }
  return spans;
}

template <typename Sum>
void StoreMeans(const Sum* numerators, std::uint8_t* out, std::size_t count,
                const SpanQuotient<Sum>& quotient) {
  for (std::size_t i = 0; i < count; ++i)
    out[i] = quotient(numerators[i]);
}

// The channel sums of `count` whole pixels, one pixel at a time: the reference
// form, used where the fast form below does not apply (for gray rows it is a
// plain sum of bytes, which the compiler vectorises itself).
template <typename Sum, int Channels>
std::array<Sum, Channels> SumPixels(const std::uint8_t* pixels, std::int32_t count) {
  std::array<Sum, Channels> sums{};
  for (std::int32_t j = 0; j < count; ++j) {
    for (int c = 0; c < Channels; ++c)
      sums[c] += pixels[Channels * j + c];
  }
  return sums;
}

// Two whole pixels side by side in eight 16-bit lanes (blue, green, red, blue,
// green, red and two lanes that are not used). 63 pairs of 255 still fit in a
// lane, and inside the 32-bit limits a span has at most 127 whole pixels.
using PixelPairLanes = std::uint16_t __attribute__((vector_size(16)));
using EightBytes = std::uint8_t __attribute__((vector_size(8)));

PixelPairLanes LoadPixelPair(const std::uint8_t* pixels) {
  EightBytes bytes;
  std::memcpy(&bytes, pixels, sizeof bytes);
  return __builtin_convertvector(bytes, PixelPairLanes);
}

// The same sums as SumPixels, two pixels per vector addition. Each load reads
// eight bytes for six, so the two bytes after the run must be readable: true
// for every span but the last, which ends in a partial or further pixel.
std::array<std::int32_t, kBgrChannels> SumPixelsInPairs(const std::uint8_t* pixels,
                                                        std::int32_t count) {
  PixelPairLanes pairs{};
  std::int32_t j = 0;
  for (; j + 2 <= count; j += 2)
    pairs += LoadPixelPair(pixels + kBgrChannels * j);
  std::array<std::int32_t, kBgrChannels> sums = {pairs[0] + pairs[3], pairs[1] + pairs[4],
                                                 pairs[2] + pairs[5]};
  if (j < count) {
    for (int c = 0; c < kBgrChannels; ++c)
      sums[c] += pixels[kBgrChannels * j + c];
  }
  return sums;
}

// Sum of one span's pixels with their weights, plus the rounding term.
template <typename Sum, int Channels>
void SpanSums(const std::uint8_t* pixel, const ReduceSpan& span,
              const std::array<Sum, Channels>& whole, Sum half, Sum* out) {
  const std::uint8_t* last = pixel + static_cast<std::ptrdiff_t>(Channels) * (span.wholeCount + 1);
  for (int c = 0; c < Channels; ++c) {
    Sum value = Sum{span.firstWeight} * pixel[c] + (whole[c] << kFixedShift) + half;
    if (span.lastWeight != 0)
      value += Sum{span.lastWeight} * last[c];
    out[c] = value;
  }
}

// One row of ReduceWidth: the weighted sums of every span, plus the rounding
// term, into numerators; then the quotients into the destination row.
template <typename Sum, int Channels>
void ReduceRow(const std::uint8_t* source, std::uint8_t* destination, const SpanTable& spans,
               Sum half, const SpanQuotient<Sum>& quotient, Sum* numerators) {
  const std::size_t lastSpan = spans.size() - 1;
  for (std::size_t k = 0; k < spans.size(); ++k) {
    const ReduceSpan& span = spans[k];
    const std::uint8_t* pixel = source + static_cast<std::ptrdiff_t>(Channels) * span.first;
    std::array<Sum, Channels> whole;
    if constexpr (std::is_same_v<Sum, std::int32_t> && Channels == kBgrChannels) {
      whole = k < lastSpan ? SumPixelsInPairs(pixel + Channels, span.wholeCount)
                           : SumPixels<Sum, Channels>(pixel + Channels, span.wholeCount);
    } else {
      whole = SumPixels<Sum, Channels>(pixel + Channels, span.wholeCount);
    }
    SpanSums<Sum, Channels>(pixel, span, whole, half, numerators + Channels * k);
  }
  StoreMeans(numerators, destination, Channels * spans.size(), quotient);
}

// Eight rows at a time: the block is transposed so that each byte column
// (one channel of one pixel in eight rows) is one 8-lane vector, and the spans
// then add whole columns. Same sums as ReduceRow, row by row, to the bit.
constexpr int kBlockRows = WidthReduction::kBlockRows;
// Eight 32-bit lanes are passed between these internal, inlined helpers only,
// so how a 32-byte vector would cross a call without AVX is of no concern.
#pragma GCC diagnostic ignored "-Wpsabi"
using BlockLanes16 = std::uint16_t __attribute__((vector_size(2 * kBlockRows)));
using BlockLanes32 = std::uint32_t __attribute__((vector_size(4 * kBlockRows)));

// columns[i · 8 + r] = rows[r][i] for the first `bytes` bytes of every row,
// widened to 16 bits on the way so that the spans add columns as they are.
void TransposeBlock(const std::uint8_t* const* rows, std::size_t bytes, std::uint16_t* columns) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes of eight rows in three rounds of interleaving: bytes, then
  // pairs, then quadruples; each result holds two whole columns.
  for (; i + 16 <= bytes; i += 16) {
    __m128i a[kBlockRows];
    for (int r = 0; r < kBlockRows; ++r) {
      a[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + i));
    }
    __m128i b[kBlockRows];
    for (int r = 0; r < kBlockRows; r += 2) {
      b[r] = _mm_unpacklo_epi8(a[r], a[r + 1]);
      b[r + 1] = _mm_unpackhi_epi8(a[r], a[r + 1]);
    }
    __m128i c[kBlockRows];
    for (int h = 0; h < 2; ++h) {  // rows 0-3, rows 4-7
      c[4 * h + 0] = _mm_unpacklo_epi16(b[4 * h + 0], b[4 * h + 2]);
      c[4 * h + 1] = _mm_unpackhi_epi16(b[4 * h + 0], b[4 * h + 2]);
      c[4 * h + 2] = _mm_unpacklo_epi16(b[4 * h + 1], b[4 * h + 3]);
      c[4 * h + 3] = _mm_unpackhi_epi16(b[4 * h + 1], b[4 * h + 3]);
    }
    const __m128i zero = _mm_setzero_si128();
    __m128i* out = reinterpret_cast<__m128i*>(columns + i * kBlockRows);
    for (int q = 0; q < 4; ++q) {
      const __m128i low = _mm_unpacklo_epi32(c[q], c[4 + q]);   // columns 4q and 4q + 1
      const __m128i high = _mm_unpackhi_epi32(c[q], c[4 + q]);  // columns 4q + 2 and 4q + 3
      _mm_storeu_si128(out + 4 * q + 0, _mm_unpacklo_epi8(low, zero));
      _mm_storeu_si128(out + 4 * q + 1, _mm_unpackhi_epi8(low, zero));
      _mm_storeu_si128(out + 4 * q + 2, _mm_unpacklo_epi8(high, zero));
      _mm_storeu_si128(out + 4 * q + 3, _mm_unpackhi_epi8(high, zero));
    }
  }
#endif
  for (; i < bytes; ++i) {
    for (int r = 0; r < kBlockRows; ++r)
      columns[i * kBlockRows + r] = rows[r][i];
  }
}

BlockLanes16 LoadColumn(const std::uint16_t* columns, std::size_t byteIndex) {
  BlockLanes16 lanes;
  std::memcpy(&lanes, columns + byteIndex * kBlockRows, sizeof lanes);
  return lanes;
}

BlockLanes32 Widen(BlockLanes16 lanes) {
  return __builtin_convertvector(lanes, BlockLanes32);
}

// weight · column in 32-bit lanes from two 16-bit products: the weight's low
// byte and its high part (at most 256) times a value of at most 255 both fit
// 16 bits, so weight · s = s · low + (s · high << 8) is exact.
BlockLanes32 Weighted(BlockLanes16 column, std::int32_t weight) {
  const BlockLanes16 low = column * static_cast<std::uint16_t>(weight & 0xFF);
  const BlockLanes16 high = column * static_cast<std::uint16_t>(weight >> 8);
  return Widen(low) + (Widen(high) << 8);
}

// The numerators of the given spans for eight rows, numerators[(Channels · k + c) · 8 + r]
// for the k-th of them, from columns that start at source pixel firstPixel.
template <int Channels>
void ReduceBlockColumns(const std::uint16_t* columns, std::span<const ReduceSpan> spans,
                        std::int32_t firstPixel, std::uint32_t half, BlockLanes32* numerators) {
  for (const ReduceSpan& span : spans) {
    const std::size_t firstByte = static_cast<std::size_t>(Channels) * (span.first - firstPixel);
    const std::size_t lastByte =
        firstByte + static_cast<std::size_t>(Channels) * (span.wholeCount + 1);
    for (int c = 0; c < Channels; ++c) {
      BlockLanes16 whole{};
      for (std::int32_t j = 1; j <= span.wholeCount; ++j) {
        whole += LoadColumn(columns, firstByte + static_cast<std::size_t>(Channels) * j + c);
      }
      BlockLanes32 total = (Widen(whole) << kFixedShift) + half;
      total += Weighted(LoadColumn(columns, firstByte + c), span.firstWeight);
      if (span.lastWeight != 0)
        total += Weighted(LoadColumn(columns, lastByte + c), span.lastWeight);
      *numerators++ = total;
    }
  }
}

// The source pixels the block transposes at once: spans are summed a window
// at a time, each transposed just before, so that the scratch holds this much
// of each row rather than the whole row. A window always holds a whole span:
// inside the 32-bit limits a span touches at most 130 pixels.
constexpr std::int32_t kWindowPixels = 2048;
static_assert(kWindowPixels >= 130);

// One past the last source pixel span reads.
std::int32_t SpanEnd(const ReduceSpan& span) {
  return span.first + 1 + span.wholeCount + (span.lastWeight != 0 ? 1 : 0);
}

// Block scratch, sized for 24-bit rows: a window of transposed source rows,
// the numerators and the means.
struct BlockWork {
  BlockWork(std::size_t windowBytes, std::size_t destinationBytes,
            std::pmr::memory_resource& memory)
      : columns(windowBytes * kBlockRows, &memory),
        numerators(destinationBytes, &memory),
        means(destinationBytes * kBlockRows, &memory) {}
  std::pmr::vector<std::uint16_t> columns;
  std::pmr::vector<BlockLanes32> numerators;
  std::pmr::vector<std::uint8_t> means;
};

// The spans from the first one on that fit in a window starting at its first pixel.
std::size_t SpansInWindow(std::span<const ReduceSpan> spans) {
  const std::int32_t windowEnd = spans.front().first + kWindowPixels;
  std::size_t count = 1;
  while (count < spans.size() && SpanEnd(spans[count]) <= windowEnd)
    ++count;
  return count;
}

template <int Channels>
void ReduceBlock(const std::uint8_t* const* sources, std::uint8_t* const* destinations,
                 const SpanTable& spans, std::uint32_t half,
                 const SpanQuotient<std::int32_t>& quotient, BlockWork& work) {
  const std::size_t destinationBytes = Channels * spans.size();
  BlockLanes32* numerators = work.numerators.data();
  for (std::span<const ReduceSpan> left(spans); !left.empty();) {
    const std::span<const ReduceSpan> window = left.first(SpansInWindow(left));
    const std::int32_t firstPixel = window.front().first;
    const std::uint8_t* windowRows[kBlockRows];
    for (int r = 0; r < kBlockRows; ++r)
      windowRows[r] = sources[r] + static_cast<std::size_t>(Channels) * firstPixel;
    const auto windowPixels = static_cast<std::size_t>(SpanEnd(window.back()) - firstPixel);
    TransposeBlock(windowRows, Channels * windowPixels, work.columns.data());
    ReduceBlockColumns<Channels>(work.columns.data(), window, firstPixel, half, numerators);
    numerators += Channels * window.size();
    left = left.subspan(window.size());
  }
  const auto* sums = reinterpret_cast<const std::uint32_t*>(work.numerators.data());
  std::uint8_t* means = work.means.data();
  for (std::size_t i = 0; i < destinationBytes * kBlockRows; ++i) {
    means[i] = static_cast<std::uint8_t>(quotient.divide(sums[i]));
  }
  for (int r = 0; r < kBlockRows; ++r) {
    std::uint8_t* out = destinations[r];
    for (std::size_t i = 0; i < destinationBytes; ++i)
      out[i] = means[i * kBlockRows + r];
  }
}

}  // namespace

// The tables and scratch of one width pass, with 32-bit sums (rows or blocks)
// or 64-bit sums (rows only).
class WidthReduction::Sums {
 public:
  virtual ~Sums() = default;
  virtual bool takesBlocks() const noexcept = 0;
  virtual void reduceRow(const std::uint8_t* source, std::uint8_t* destination,
                         WorkingChannels channels) = 0;
  virtual void reduceBlock(const std::uint8_t* const* sources, std::uint8_t* const* destinations,
                           WorkingChannels channels) = 0;
};

template <typename Sum>
class WidthReduction::SumsOf final : public WidthReduction::Sums {
 public:
  // The tables are obtained in a fixed order: spans, numerators, block scratch.
  SumsOf(std::int32_t sourceSize, std::int32_t destinationSize, bool withBlocks,
         std::pmr::memory_resource& workMemory)
      : spans_(MakeSpanTable(sourceSize, destinationSize, workMemory)),
        numerators_(static_cast<std::size_t>(kBgrChannels) * destinationSize, &workMemory),
        divisor_(ReduceDivisorFor(sourceSize, destinationSize)),
        quotient_(divisor_.scale) {
    if (kBlocks && withBlocks) {
      block_.emplace(static_cast<std::size_t>(kBgrChannels) * std::min(sourceSize, kWindowPixels),
                     static_cast<std::size_t>(kBgrChannels) * destinationSize, workMemory);
    }
  }

  bool takesBlocks() const noexcept override { return block_.has_value(); }

  void reduceRow(const std::uint8_t* source, std::uint8_t* destination,
                 WorkingChannels channels) override {
    if (channels == WorkingChannels::Gray) {
      reduceRowOf<kGrayChannels>(source, destination);
    } else {
      reduceRowOf<kBgrChannels>(source, destination);
    }
  }

  void reduceBlock(const std::uint8_t* const* sources, std::uint8_t* const* destinations,
                   WorkingChannels channels) override {
    if constexpr (kBlocks) {
      if (channels == WorkingChannels::Gray) {
        reduceBlockOf<kGrayChannels>(sources, destinations);
      } else {
        reduceBlockOf<kBgrChannels>(sources, destinations);
      }
    }
  }

 private:
  static constexpr bool kBlocks = std::is_same_v<Sum, std::int32_t>;

  template <int Channels>
  void reduceRowOf(const std::uint8_t* source, std::uint8_t* destination) {
    ReduceRow<Sum, Channels>(source, destination, spans_, static_cast<Sum>(divisor_.half),
                             quotient_, numerators_.data());
  }

  template <int Channels>
  void reduceBlockOf(const std::uint8_t* const* sources, std::uint8_t* const* destinations) {
    ReduceBlock<Channels>(sources, destinations, spans_, static_cast<std::uint32_t>(divisor_.half),
                          quotient_, *block_);
  }

  SpanTable spans_;
  std::pmr::vector<Sum> numerators_;
  ReduceDivisor divisor_;
  SpanQuotient<Sum> quotient_;
  std::optional<BlockWork> block_;
};

WidthReduction::WidthReduction(std::int32_t sourceWidth, std::int32_t destinationWidth,
                               bool withBlocks, std::pmr::memory_resource& workMemory) {
  if (ReduceFitsIn32Bits(sourceWidth, destinationWidth)) {
    sums_ = std::make_unique<SumsOf<std::int32_t>>(sourceWidth, destinationWidth, withBlocks,
                                                   workMemory);
  } else {
    sums_ = std::make_unique<SumsOf<std::int64_t>>(sourceWidth, destinationWidth, withBlocks,
                                                   workMemory);
  }
}

WidthReduction::~WidthReduction() = default;

bool WidthReduction::takesBlocks() const noexcept {
  return sums_->takesBlocks();
}

void WidthReduction::reduceRow(const std::uint8_t* source, std::uint8_t* destination,
                               WorkingChannels channels) {
  sums_->reduceRow(source, destination, channels);
}

void WidthReduction::reduceBlock(const std::uint8_t* const* sources,
                                 std::uint8_t* const* destinations, WorkingChannels channels) {
  sums_->reduceBlock(sources, destinations, channels);
}

namespace {

// Eight rows at a time while eight are left, then row by row.
void ReduceRows(const Bitmap& source, Bitmap& destination, WidthReduction& reduction) {
  std::int32_t y = 0;
  if (reduction.takesBlocks()) {
    for (; y + kBlockRows <= source.height(); y += kBlockRows) {
      const std::uint8_t* sources[kBlockRows];
      std::uint8_t* destinations[kBlockRows];
      for (int r = 0; r < kBlockRows; ++r) {
        sources[r] = source.row(y + r);
        destinations[r] = destination.row(y + r);
      }
      reduction.reduceBlock(sources, destinations);
    }
  }
  for (; y < source.height(); ++y)
    reduction.reduceRow(source.row(y), destination.row(y));
}

}  // namespace

PassOutcome RunReduceWidth(const Bitmap& source, Bitmap& destination, TStretchProgress progress,
                           std::pmr::memory_resource& workMemory) {
  CheckPassShapes(source, destination, /*widthAxis=*/true);
  if (destination.width() >= source.width()) {
    throw std::invalid_argument("ReduceWidth: needs destination width < source width");
  }
  ReportProgress(0, progress);
  std::optional<WidthReduction> reduction;
  try {
    reduction.emplace(source.width(), destination.width(),
                      /*withBlocks=*/source.height() >= kBlockRows, workMemory);
  } catch (const std::bad_alloc&) {
    return PassOutcome::NoWorkMemory;
  }
  ReduceRows(source, destination, *reduction);
  return PassOutcome::Completed;
}

}  // namespace stretch

void ReduceWidth(const Bitmap& source, Bitmap& destination, TStretchProgress progress) {
  stretch::RunReduceWidth(source, destination, progress, *std::pmr::new_delete_resource());
}

}  // namespace tavistry
