// Pictures decoded side by side make the sheet that decoding them one after
// another makes, bit for bit, with the same failures and warnings in slot
// order: over sets of every format and layout, turned pictures, damaged ones,
// a failing picture in each position, and a shared memory so small that every
// picture has to wait until it runs alone. On the command line's way the first
// failure ends the drawing and nothing after it is reported.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "sheet/SheetComposer.h"
#include "sheet/SlotPicture.h"
#include "support/BmpFixtures.h"
#include "support/JpegFixtures.h"
#include "support/OrientationFixtures.h"
#include "support/PngFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/TestBitmaps.h"

namespace tavistry {
namespace {

using test::ByteOrder;
using test::JpegLayout;
using test::PatternBitmap;

std::vector<std::uint8_t> FirstHalf(std::vector<std::uint8_t> bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

// A JPEG whose entropy data stops halfway at a restart marker it has no use for.
std::vector<std::uint8_t> StrayMarkerJpeg() {
  std::vector<std::uint8_t> jpeg = test::MakeJpeg(640, 480, JpegLayout::Ycc420);
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2), {0xFF, 0xD0});
  return jpeg;
}

std::vector<std::uint8_t> DeepInterlacedPng() {
  test::PngRecipe recipe = test::MakePngRecipe(300, 200, 6, 16, true);
  recipe.samples = test::PatternSamples(recipe);
  return test::WritePng(recipe);
}

// Every picture a set may hold, by name; "broken.png" decodes to a failure
// although its header records fine, the damaged ones to warnings.
std::map<std::string, std::vector<std::uint8_t>> Pictures() {
  const std::vector<std::uint8_t> png = test::PngFileOf(PatternBitmap(500, 300, 3));
  return {
      {"photo.jpg", test::MakeJpeg(900, 600, JpegLayout::Ycc420)},
      {"progressive.jpg", test::MakeJpeg(700, 500, JpegLayout::Progressive420)},
      {"gray.jpg", test::MakeJpeg(640, 480, JpegLayout::Gray)},
      {"deep.png", DeepInterlacedPng()},
      {"keyed.png", test::PngFileOf(PatternBitmap(200, 100, 4), Rgb{0, 0, 0})},
      {"small.bmp", test::BmpFileOf(PatternBitmap(100, 60, 5))},
      {"thin.bmp", test::BmpFileOf(PatternBitmap(1, 700, 6))},
      {"portrait.jpg", test::WithJpegExif(test::MakeJpeg(800, 400, JpegLayout::Ycc444),
                                          test::CameraExif(6, ByteOrder::Motorola))},
      {"upside-down.png", test::WithPngExif(png, test::CameraExif(3, ByteOrder::Intel))},
      {"stray-marker.jpg", StrayMarkerJpeg()},
      {"cut.jpg", FirstHalf(test::MakeJpeg(600, 400, JpegLayout::Ycc420))},
      {"no-end.png", {png.begin(), png.end() - 12}},  // without its 12-byte IEND chunk
      {"cut.bmp", FirstHalf(test::BmpFileOf(PatternBitmap(300, 200, 7)))},
      {"broken.png", test::WithDamagedImageData(png)},
  };
}

// Each set with broken.png inserted at each position in turn, and once with
// two broken pictures.
std::vector<std::vector<std::string>> PictureSets() {
  std::vector<std::vector<std::string>> sets = {
      {"photo.jpg", "progressive.jpg", "gray.jpg", "deep.png", "keyed.png", "small.bmp",
       "thin.bmp"},
      {"portrait.jpg", "upside-down.png", "photo.jpg"},
      {"stray-marker.jpg", "photo.jpg", "cut.jpg", "no-end.png", "cut.bmp"},
  };
  const std::vector<std::string> withWarnings = {"stray-marker.jpg", "portrait.jpg", "no-end.png"};
  for (std::size_t position = 0; position <= withWarnings.size(); ++position) {
    std::vector<std::string> set = withWarnings;
    set.insert(set.begin() + static_cast<std::ptrdiff_t>(position), "broken.png");
    sets.push_back(set);
  }
  sets.push_back({"photo.jpg", "broken.png", "stray-marker.jpg", "broken.png", "cut.bmp"});
  return sets;
}

// Everything a drawing gives, in a form that a difference prints readably.
struct Drawn {
  std::vector<std::uint8_t> pixels;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::string> reports;  // the failures, then the warnings, each as they came

  bool operator==(const Drawn&) const = default;
};

Drawn Describe(const ComposedSheet& composed) {
  Drawn drawn;
  drawn.width = composed.sheet.width();
  drawn.height = composed.sheet.height();
  for (std::int32_t y = 0; y < drawn.height; ++y) {
    const std::uint8_t* row = composed.sheet.row(y);
    drawn.pixels.insert(drawn.pixels.end(), row, row + std::size_t{3} * drawn.width);
  }
  for (const SlotFailure& failure : composed.failures) {
    std::ostringstream text;
    const ImagingFault& fault = failure.fault;
    text << "failure " << failure.slotIndex << " " << failure.path << ": "
         << static_cast<int>(fault.kind) << "/" << static_cast<int>(fault.format) << "/"
         << static_cast<int>(fault.startsLike) << "/" << fault.systemError << "/" << fault.width
         << "x" << fault.height << " " << fault.detail;
    drawn.reports.push_back(text.str());
  }
  for (const SlotWarning& warning : composed.warnings) {
    std::ostringstream text;
    text << "warning " << warning.slotIndex << " " << warning.path << ": ";
    if (const auto* decode = std::get_if<DecodeWarning>(&warning.warning)) {
      text << static_cast<int>(decode->kind) << "/" << static_cast<int>(decode->format) << " x"
           << decode->count << " " << decode->detail;
    } else {
      const ColourWarning& colour = std::get<ColourWarning>(warning.warning);
      text << "colour " << static_cast<int>(colour.kind) << " " << colour.detail;
    }
    drawn.reports.push_back(text.str());
  }
  return drawn;
}

// The ways of drawing compared with one worker: more workers than cores, one
// per picture and more, and a shared memory of one byte, in which every
// picture waits until it is alone.
struct Way {
  std::size_t threads;
  std::optional<std::uint64_t> sharedMemory;
};
constexpr Way kThreadedWays[] = {{2, std::nullopt}, {3, 1}, {16, std::nullopt}, {0, std::nullopt}};

class ThreadedSheetTest : public ::testing::Test {
 protected:
  ThreadedSheetTest() {
    for (const auto& [name, bytes] : Pictures())
      folder_.write(name, bytes);
  }

  SheetLayout Layout(const std::vector<std::string>& names) const {
    std::vector<SlotRecord> records;
    for (const std::string& name : names)
      records.push_back(RecordSlot(folder_.file(name)));
    return PlanSheet(records, 240, 10);
  }

  test::TemporaryFolder folder_;
};

TEST_F(ThreadedSheetTest, SideBySideGivesTheSequentialSheetFailuresAndWarnings) {
  for (const std::vector<std::string>& names : PictureSets()) {
    const SheetLayout layout = Layout(names);
    for (const bool stopAtFirstFailure : {false, true}) {
      std::string trace = stopAtFirstFailure ? "stopping at the first failure:" : "drawing all:";
      for (const std::string& name : names)
        trace += " " + name;
      SCOPED_TRACE(trace);
      const Drawn sequential =
          Describe(DrawSheet(layout, {1, stopAtFirstFailure, std::nullopt, {}}));
      for (const Way& way : kThreadedWays) {
        SCOPED_TRACE(std::to_string(way.threads) + " threads");
        const Drawn threaded =
            Describe(DrawSheet(layout, {way.threads, stopAtFirstFailure, way.sharedMemory, {}}));
        EXPECT_EQ(threaded.reports, sequential.reports);
        EXPECT_TRUE(threaded == sequential) << "the sheets differ";
      }
    }
  }
}

// What each way reports: every failure and every drawn picture's warnings,
// or on the command line's way only up to the first failure.
TEST_F(ThreadedSheetTest, FailuresAndWarningsComeInSlotOrderUpToTheFirstFailureWhenItStops) {
  const std::vector<std::string> names = {"stray-marker.jpg", "broken.png", "no-end.png",
                                          "broken.png", "cut.bmp"};
  const SheetLayout layout = Layout(names);
  const std::vector<std::string> expectedAll = {"failure 1", "failure 3", "warning 0", "warning 2",
                                                "warning 4"};
  const std::vector<std::string> expectedUpToFirst = {"failure 1", "warning 0"};
  for (const std::size_t threads : {1u, 2u, 5u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    for (const bool stop : {false, true}) {
      const ComposedSheet composed = DrawSheet(layout, {threads, stop, std::nullopt, {}});
      std::vector<std::string> reported;
      for (const SlotFailure& failure : composed.failures)
        reported.push_back("failure " + std::to_string(failure.slotIndex));
      for (const SlotWarning& warning : composed.warnings)
        reported.push_back("warning " + std::to_string(warning.slotIndex));
      EXPECT_EQ(reported, stop ? expectedUpToFirst : expectedAll);
    }
  }
}

}  // namespace
}  // namespace tavistry
