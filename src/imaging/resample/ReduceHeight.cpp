// ReduceHeight: area-average reduction of the height. Every output row is the
// mean of the source rows in its span, each weighted by the part of it the span
// covers, in 16.16 fixed point; source rows are read once, top to bottom.
#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

#include "imaging/resample/AreaReduce.h"
#include "imaging/resample/ReduceHeightRows.h"
#include "imaging/resample/StretchFixedPoint.h"
#include "imaging/resample/StretchPasses.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace stretch {
namespace {

constexpr int kChannels = 3;

template <typename Sum>
PassOutcome ReduceHeightWith(const Bitmap& source, Bitmap& destination,
                             std::pmr::memory_resource& workMemory) {
  const std::int32_t sourceSize = source.height();
  const std::int32_t destinationSize = destination.height();
  const std::size_t bytes = static_cast<std::size_t>(kChannels) * source.width();
  std::pmr::vector<Sum> sums(&workMemory);
  try {
    sums.resize(bytes);
  } catch (const std::bad_alloc&) {
    return PassOutcome::NoWorkMemory;
  }
  const ReduceDivisor divisor = ReduceDivisorFor(sourceSize, destinationSize);
  const SpanQuotient<Sum> quotient(divisor.scale);
  const Sum half = static_cast<Sum>(divisor.half);

  // Source rows are read top to bottom: a row in which a span boundary falls
  // is added to both neighbouring output rows with its two parts.
  std::int32_t current = 0;  // the row the span starts in
  std::int32_t firstWeight = kFixedOne;
  for (std::int32_t k = 0; k < destinationSize; ++k) {
    StartRows(sums.data(), source.row(current), Sum{firstWeight}, bytes);
    const SpanBoundary end = ReduceBoundary(k + 1, sourceSize, destinationSize);
    for (std::int32_t j = current + 1; j < end.index; ++j)
      AddWholeRow(sums.data(), source.row(j), bytes);
    if (end.fraction != 0)
      AddRow(sums.data(), source.row(end.index), Sum{end.fraction}, bytes);
    StoreRowMeans(sums.data(), half, destination.row(k), bytes, quotient);
    firstWeight = kFixedOne - end.fraction;
    current = end.index;
  }
  return PassOutcome::Completed;
}

}  // namespace

PassOutcome RunReduceHeight(const Bitmap& source, Bitmap& destination, TStretchProgress progress,
                            std::pmr::memory_resource& workMemory) {
  CheckPassShapes(source, destination, /*widthAxis=*/false);
  if (destination.height() >= source.height()) {
    throw std::invalid_argument("ReduceHeight: needs destination height < source height");
  }
  ReportProgress(50, progress);
  if (ReduceFitsIn32Bits(source.height(), destination.height())) {
    return ReduceHeightWith<std::int32_t>(source, destination, workMemory);
  }
  return ReduceHeightWith<std::int64_t>(source, destination, workMemory);
}

}  // namespace stretch

void ReduceHeight(const Bitmap& source, Bitmap& destination, TStretchProgress progress) {
  stretch::RunReduceHeight(source, destination, progress, *std::pmr::new_delete_resource());
}

}  // namespace tavistry
