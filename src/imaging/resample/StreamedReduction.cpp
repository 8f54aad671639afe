// The streamed reduction: rows go to their working form, through the width
// pass (eight at a time where ReduceWidth takes eight at a time) and into the
// height sums, which finish each output row as soon as the last source row of
// its span has been added. The width pass is ReduceWidth's own; the height
// sums do what ReduceHeight does, driven by the source rows instead of the
// output rows. The working form is 24 bits, or for a gray picture (an indexed
// one whose colours are all grays) one level a pixel, widened to 24 bits only
// as each reduced row is stored: each channel is reduced alone, so the level
// reduced once is what each of its three equal channels would give.
#include "imaging/resample/StreamedReduction.h"

#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "imaging/ImagingError.h"
#include "imaging/bitmap/Bgr24RowConverter.h"
#include "imaging/bitmap/GrayLevelRows.h"
#include "imaging/resample/AreaReduce.h"
#include "imaging/resample/ReduceHeightRows.h"
#include "imaging/resample/StretchFixedPoint.h"
#include "imaging/resample/WidthReduction.h"

namespace tavistry {
namespace {

using stretch::WorkingChannels;

// The bytes a pixel has in the working rows, and the most it can have, for
// which everything is set aside before the rows' format is known.
constexpr std::size_t BytesPerPixel(WorkingChannels channels) {
  return static_cast<std::size_t>(channels);
}
constexpr std::size_t kMostBytesPerPixel = BytesPerPixel(WorkingChannels::Bgr);
constexpr int kBlockRows = stretch::WidthReduction::kBlockRows;

// The height pass, fed one row of the final width at a time, top to bottom.
class HeightStage {
 public:
  virtual ~HeightStage() = default;
  // Before the first row: the rows' working channels (24 bits until said).
  virtual void use(WorkingChannels channels) = 0;
  virtual void add(const std::uint8_t* row) = 0;
};

// ReduceHeight's sums, source row by source row: row j is added to the span in
// progress with the weight ReduceHeight gives it there (its start weight, a
// whole row, or the part before the span's end), and a row that a boundary
// falls in goes on to start the next span with the rest of its weight.
template <typename Sum>
class HeightAccumulation final : public HeightStage {
 public:
  HeightAccumulation(std::int32_t sourceHeight, Bitmap& result,
                     std::pmr::memory_resource& workMemory)
      : sourceSize_(sourceHeight),
        destinationSize_(result.height()),
        bytes_(kMostBytesPerPixel * static_cast<std::size_t>(result.width())),
        sums_(bytes_, &workMemory),
        divisor_(stretch::ReduceDivisorFor(sourceSize_, destinationSize_)),
        quotient_(divisor_.scale),
        end_(stretch::ReduceBoundary(1, sourceSize_, destinationSize_)),
        result_(result) {}

  void use(WorkingChannels channels) override {
    channels_ = channels;
    bytes_ = BytesPerPixel(channels) * static_cast<std::size_t>(result_.width());
  }

  void add(const std::uint8_t* row) override {
    const std::int32_t j = next_++;
    include(j, row);
    while (k_ < destinationSize_ && j == lastRowOfSpan()) {
      stretch::StoreRowMeans(sums_.data(), static_cast<Sum>(divisor_.half), result_.row(k_), bytes_,
                             quotient_);
      if (channels_ == WorkingChannels::Gray)
        WidenGrayRowToBgr24(result_.row(k_), result_.width());
      ++k_;
      firstWeight_ = stretch::kFixedOne - end_.fraction;
      start_ = end_.index;
      if (k_ < destinationSize_) {
        end_ = stretch::ReduceBoundary(k_ + 1, sourceSize_, destinationSize_);
        if (start_ == j)
          include(j, row);
      }
    }
  }

 private:
  void include(std::int32_t j, const std::uint8_t* row) {
    if (j == start_) {
      stretch::StartRows(sums_.data(), row, Sum{firstWeight_}, bytes_);
    } else if (j < end_.index) {
      stretch::AddWholeRow(sums_.data(), row, bytes_);
    } else {
      stretch::AddRow(sums_.data(), row, Sum{end_.fraction}, bytes_);
    }
  }

  // The span of output row k ends in row end.index when a part of that row
  // belongs to it, else in the row before.
  std::int32_t lastRowOfSpan() const { return end_.fraction != 0 ? end_.index : end_.index - 1; }

  std::int32_t sourceSize_;
  std::int32_t destinationSize_;
  WorkingChannels channels_ = WorkingChannels::Bgr;
  std::size_t bytes_;  // of a working row of the result's width
  std::pmr::vector<Sum> sums_;
  stretch::ReduceDivisor divisor_;
  stretch::SpanQuotient<Sum> quotient_;
  std::int32_t next_ = 0;   // the source row that comes next
  std::int32_t k_ = 0;      // the output row in progress
  std::int32_t start_ = 0;  // the source row its span starts in
  std::int32_t firstWeight_ = stretch::kFixedOne;
  stretch::SpanBoundary end_;
  Bitmap& result_;
};

// Room from the work memory left as it comes: staging that the rows turn out
// not to need (rows in the working form, eight at a time) is never written,
// and pages never written take no memory.
struct ReturnToMemory {
  std::pmr::memory_resource* memory = nullptr;
  std::size_t bytes = 0;
  void operator()(std::uint8_t* data) const { memory->deallocate(data, bytes); }
};
using UnwrittenBytes = std::unique_ptr<std::uint8_t[], ReturnToMemory>;

UnwrittenBytes TakeUnwritten(std::size_t bytes, std::pmr::memory_resource& memory) {
  return UnwrittenBytes(static_cast<std::uint8_t*>(memory.allocate(bytes)),
                        ReturnToMemory{&memory, bytes});
}

std::unique_ptr<HeightStage> MakeHeightStage(std::int32_t sourceHeight, Bitmap& result,
                                             std::pmr::memory_resource& workMemory) {
  if (stretch::ReduceFitsIn32Bits(sourceHeight, result.height())) {
    return std::make_unique<HeightAccumulation<std::int32_t>>(sourceHeight, result, workMemory);
  }
  return std::make_unique<HeightAccumulation<std::int64_t>>(sourceHeight, result, workMemory);
}

}  // namespace

bool CanStreamReduction(std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t width,
                        std::int32_t height) {
  return sourceWidth >= 2 && sourceHeight >= 2 && width >= 1 && height >= 1 &&
         width <= sourceWidth && height <= sourceHeight;
}

// Everything one stream needs from construction to take(): the two passes
// where their axis shrinks, the staged rows and the result, set aside first,
// for 24-bit working rows (gray rows need a third); then, from begin(), the
// working channels and the conversion to them.
class StreamedReduction::Stages {
 public:
  Stages(std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t width,
         std::int32_t height, std::pmr::memory_resource& workMemory)
      : sourceWidth_(sourceWidth),
        sourceHeight_(sourceHeight),
        result_(width, height, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised),
        reducedRows_(&workMemory) {
    try {
      obtainWorkMemory(workMemory);
    } catch (const std::bad_alloc&) {
      throw NoWorkMemory();
    }
  }

  void start(const RowFormat& format) {
    if (started_)
      throw AssertionFailure();
    if (format.width != sourceWidth_ || format.height != sourceHeight_) {
      throw std::invalid_argument("streamed reduction: the rows are not the announced size");
    }
    result_.setTransparent(format.transparent);
    result_.setTransparentColour(format.transparentColour);
    chooseWorkingForm(format);
    started_ = true;
  }

  void take(std::span<const std::uint8_t* const> rows) {
    if (!started_ || rows.size() > static_cast<std::size_t>(sourceHeight_ - rowsTaken_))
      throw AssertionFailure();
    for (std::size_t i = 0; i < rows.size();) {
      // Eight rows from the producer in the working form go into the block as they are.
      if (rowsAreWorking_ && staged_ == 0 && rowsTaken_ + kBlockRows <= blockRowsEnd_ &&
          rows.size() - i >= kBlockRows) {
        rowsTaken_ += kBlockRows;
        reduceBlock(rows.data() + i);
        i += kBlockRows;
      } else {
        takeRow(rows[i++]);
      }
    }
  }

  Bitmap finish() {
    if (!started_ || rowsTaken_ != sourceHeight_)
      throw AssertionFailure();
    return std::move(result_);
  }

 private:
  // In the order StretchBitmap's passes take theirs: the width pass's tables,
  // then the height sums; then the rows staged between them.
  void obtainWorkMemory(std::pmr::memory_resource& workMemory) {
    const std::int32_t width = result_.width();
    if (width < sourceWidth_) {
      widthPass_.emplace(sourceWidth_, width, sourceHeight_ >= kBlockRows, workMemory);
      if (widthPass_->takesBlocks())
        blockRowsEnd_ = sourceHeight_ / kBlockRows * kBlockRows;
    }
    if (result_.height() < sourceHeight_)
      heightPass_ = MakeHeightStage(sourceHeight_, result_, workMemory);
    // Rows are staged in their working form for the passes when their format
    // needs converting, which only begin() tells; the one row (or block) is
    // set aside for 24 bits whatever the format, so that no memory is asked
    // for once rows may have been decoded. Without a pass rows convert
    // straight into the result.
    const std::size_t stagedRows = blockRowsEnd_ > 0 ? kBlockRows : 1;
    if (widthPass_ || heightPass_)
      sourceRows_ = TakeUnwritten(
          stagedRows * kMostBytesPerPixel * static_cast<std::size_t>(sourceWidth_), workMemory);
    if (widthPass_ && heightPass_)
      reducedRows_.resize(stagedRows * kMostBytesPerPixel * static_cast<std::size_t>(width));
  }

  // Gray pictures that are reduced work in levels; every other picture, and
  // one that keeps its size, in 24 bits.
  void chooseWorkingForm(const RowFormat& format) {
    const bool reduces = widthPass_ || heightPass_;
    std::optional<GrayLevels> levels;
    if (reduces)
      levels = GrayLevelsOf(format.pixelFormat, format.colourTable);
    if (levels) {
      channels_ = WorkingChannels::Gray;
      grayConverter_.emplace(format.pixelFormat, *levels);
      rowsAreWorking_ = grayConverter_->rowsAreLevels();
      if (heightPass_)
        heightPass_->use(channels_);
    } else if (format.pixelFormat == PixelFormat::Bgr24) {
      rowsAreWorking_ = true;
    } else {
      converter_.emplace(format.pixelFormat, format.colourTable, format.channelMasks);
    }
  }

  std::size_t workingBytes(std::int32_t width) const {
    return BytesPerPixel(channels_) * static_cast<std::size_t>(width);
  }
  std::uint8_t* sourceRow(int slot) {
    return sourceRows_.get() + static_cast<std::size_t>(slot) * workingBytes(sourceWidth_);
  }

  // Where the width pass puts the row it makes of source row y (slot r of a
  // block): straight into the result when the height keeps its size.
  std::uint8_t* widthOutput(int r, std::int32_t y) {
    if (!heightPass_)
      return result_.row(y);
    return reducedRows_.data() + static_cast<std::size_t>(r) * workingBytes(result_.width());
  }

  // Result row y, written by the width pass alone, in 24 bits.
  void completeResultRow(std::int32_t y) {
    if (channels_ == WorkingChannels::Gray)
      WidenGrayRowToBgr24(result_.row(y), result_.width());
  }

  void toWorkingForm(const std::uint8_t* row, std::uint8_t* out) const {
    if (grayConverter_) {
      grayConverter_->convert(row, out, sourceWidth_);
    } else if (converter_) {
      converter_->convert(row, out, sourceWidth_);
    } else {
      std::memcpy(out, row, workingBytes(sourceWidth_));
    }
  }

  void takeRow(const std::uint8_t* row) {
    const std::int32_t y = rowsTaken_++;
    if (!widthPass_ && !heightPass_) {
      toWorkingForm(row, result_.row(y));  // 24 bits: nothing is reduced
      return;
    }
    if (y < blockRowsEnd_) {
      toWorkingForm(row, sourceRow(staged_));
      if (++staged_ == kBlockRows) {
        staged_ = 0;
        const std::uint8_t* sources[kBlockRows];
        for (int r = 0; r < kBlockRows; ++r)
          sources[r] = sourceRow(r);
        reduceBlock(sources);
      }
      return;
    }
    const std::uint8_t* working = row;
    if (!rowsAreWorking_) {
      toWorkingForm(row, sourceRow(0));
      working = sourceRow(0);
    }
    if (!widthPass_) {
      heightPass_->add(working);
      return;
    }
    std::uint8_t* reduced = widthOutput(0, y);
    widthPass_->reduceRow(working, reduced, channels_);
    if (heightPass_) {
      heightPass_->add(reduced);
    } else {
      completeResultRow(y);
    }
  }

  // The eight source rows that end at rowsTaken_, through the width pass.
  void reduceBlock(const std::uint8_t* const* sources) {
    const std::int32_t top = rowsTaken_ - kBlockRows;
    std::uint8_t* reduced[kBlockRows];
    for (int r = 0; r < kBlockRows; ++r)
      reduced[r] = widthOutput(r, top + r);
    widthPass_->reduceBlock(sources, reduced, channels_);
    for (int r = 0; r < kBlockRows; ++r) {
      if (heightPass_) {
        heightPass_->add(reduced[r]);
      } else {
        completeResultRow(top + r);
      }
    }
  }

  std::int32_t sourceWidth_;
  std::int32_t sourceHeight_;
  Bitmap result_;
  WorkingChannels channels_ = WorkingChannels::Bgr;
  bool rowsAreWorking_ = false;  // rows come in the working form and need no conversion
  std::optional<Bgr24RowConverter> converter_;          // to 24 bits
  std::optional<GrayLevelRowConverter> grayConverter_;  // to levels
  std::optional<stretch::WidthReduction> widthPass_;
  std::unique_ptr<HeightStage> heightPass_;
  UnwrittenBytes sourceRows_;                   // working source rows staged for the width pass
  std::pmr::vector<std::uint8_t> reducedRows_;  // its rows on their way to the height pass
  std::int32_t blockRowsEnd_ = 0;               // rows before it go through in blocks
  bool started_ = false;                        // begin() has announced the rows
  int staged_ = 0;
  std::int32_t rowsTaken_ = 0;
};

StreamedReduction::StreamedReduction(std::int32_t sourceWidth, std::int32_t sourceHeight,
                                     std::int32_t width, std::int32_t height,
                                     std::pmr::memory_resource& workMemory) {
  if (!CanStreamReduction(sourceWidth, sourceHeight, width, height)) {
    throw std::invalid_argument("streamed reduction: the picture does not shrink to that size");
  }
  stages_ = std::make_unique<Stages>(sourceWidth, sourceHeight, width, height, workMemory);
}

StreamedReduction::~StreamedReduction() = default;

void StreamedReduction::begin(const RowFormat& format) {
  if (!stages_)
    throw AssertionFailure();
  stages_->start(format);
}

void StreamedReduction::takeRows(std::span<const std::uint8_t* const> rows) {
  if (!stages_)
    throw AssertionFailure();
  stages_->take(rows);
}

Bitmap StreamedReduction::take() {
  if (!stages_)
    throw AssertionFailure();
  Bitmap result = stages_->finish();
  stages_.reset();
  return result;
}

}  // namespace tavistry
