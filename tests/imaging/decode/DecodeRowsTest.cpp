// What every decoder promises a row consumer: the announced rows, top to
// bottom, in full; and a consumer that refuses them, at the start or midway,
// stops the decode with its own exception and nothing left behind (the leak
// sanitizer watches the libjpeg and libpng objects).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "imaging/decode/PictureFormats.h"
#include "imaging/io/MemorySource.h"
#include "support/BmpFixtures.h"
#include "support/JpegFixtures.h"
#include "support/PngFixtures.h"

namespace tavistry {
namespace {

struct Refusal : std::exception {};

// Counts what arrives; refuses at begin() (refuseAfterRows 0) or once that
// many rows have come.
class CountingSink final : public RowSink {
 public:
  explicit CountingSink(int refuseAfterRows = -1) : refuseAfterRows_(refuseAfterRows) {}

  void begin(const RowFormat& format) override {
    ++begins;
    height = format.height;
    if (refuseAfterRows_ == 0)
      throw Refusal();
  }
  void takeRows(std::span<const std::uint8_t* const> rows) override {
    EXPECT_EQ(begins, 1);
    rowsTaken += static_cast<int>(rows.size());
    if (refuseAfterRows_ > 0 && rowsTaken >= refuseAfterRows_)
      throw Refusal();
  }

  int begins = 0;
  int rowsTaken = 0;
  std::int32_t height = -1;

 private:
  int refuseAfterRows_;
};

struct DecoderCase {
  std::string name;
  std::vector<std::uint8_t> file;
  PictureFormat format;

  // The file opened as its format and its stored rows handed to sink.
  void decode(RowSink& sink) const {
    DecodeReport ignored;
    FormatEntryOf(format)
        ->open(std::make_unique<MemorySource>(FileBytes(file.begin(), file.end())))
        ->streamTo(sink, ignored);
  }
};

std::vector<DecoderCase> Decoders() {
  constexpr PictureFormat jpeg = PictureFormat::Jpeg;
  constexpr PictureFormat png = PictureFormat::Png;
  constexpr PictureFormat bmp = PictureFormat::Bmp;
  const std::uint8_t cyan[4] = {255, 0, 0, 0};
  test::PngRecipe plain = test::MakePngRecipe(7, 21, 2, 8);
  plain.samples = test::PatternSamples(plain);
  test::PngRecipe interlaced = test::MakePngRecipe(7, 21, 0, 2, /*interlaced=*/true);
  interlaced.samples = test::PatternSamples(interlaced);
  test::BmpRecipe rle;
  rle.width = 5;
  rle.height = 21;
  rle.bitCount = 8;
  rle.compression = test::kBmpRle8;
  rle.palette = {{1, 2, 3}};
  rle.coloursUsed = 1;
  rle.rle = std::vector<std::uint8_t>{5, 0, 0, 0, 5, 0, 0, 1};
  test::BmpRecipe plainBmp = rle;
  plainBmp.compression = test::kBmpRgb;
  plainBmp.rle.reset();
  plainBmp.pixels.assign(5 * 21, 0);
  return {
      {"jpeg", test::MakeJpeg(30, 21, test::JpegLayout::Ycc420), jpeg},
      {"grayJpeg", test::MakeJpeg(30, 21, test::JpegLayout::ProgressiveGray), jpeg},
      {"cmykJpeg", test::MakeFourComponentJpeg(30, 21, cyan, false, true), jpeg},
      {"png", test::WritePng(plain), png},
      {"interlacedPng", test::WritePng(interlaced), png},
      {"bmp", test::WriteBmp(plainBmp), bmp},
      {"rleBmp", test::WriteBmp(rle), bmp},
  };
}

TEST(DecodeRows, EveryDecoderHandsOnEveryAnnouncedRow) {
  for (const DecoderCase& c : Decoders()) {
    SCOPED_TRACE(c.name);
    CountingSink sink;
    c.decode(sink);
    EXPECT_EQ(sink.begins, 1);
    EXPECT_EQ(sink.height, 21);
    EXPECT_EQ(sink.rowsTaken, 21);
  }
}

TEST(DecodeRows, AConsumerThatRefusesStopsTheDecode) {
  for (const DecoderCase& c : Decoders()) {
    for (const int refuseAfter : {0, 1, 9}) {
      SCOPED_TRACE(c.name + ", refusing after " + std::to_string(refuseAfter) + " rows");
      CountingSink sink(refuseAfter);
      EXPECT_THROW(c.decode(sink), Refusal);
    }
  }
}

}  // namespace
}  // namespace tavistry
