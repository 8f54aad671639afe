// Planning the sheet from slot records: which slots take part, fitted sizes
// and the sheet's size. Only the files' existence matters here, not their
// content.
#include "sheet/SheetLayout.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TemporaryFolder.h"

namespace tavistry {
namespace {

using test::TemporaryFolder;
using test::WriteBytes;

class SheetLayoutTest : public ::testing::Test {
 protected:
  // A record of an existing (empty) file with the given recorded size.
  SlotRecord Slot(std::int32_t width, std::int32_t height) {
    // count_ gives each call its own file name: picture0.bmp, picture1.bmp and so on.
    const std::string path = folder_.file("picture" + std::to_string(count_++) + ".bmp");
    // An empty file is enough, since planning only checks that the file exists.
    WriteBytes(path, {});
    return {PictureSource(path), width, height};
  }

  TemporaryFolder folder_;
  int count_ = 0;
};

struct Fitted {
  std::int32_t width;
  std::int32_t height;
  friend bool operator==(const Fitted&, const Fitted&) = default;
};

// The fitted sizes are collected in placement order, so a mismatch prints as a readable list.
std::vector<Fitted> FittedSizes(const SheetLayout& layout) {
  std::vector<Fitted> sizes;
  for (const SheetPlacement& placement : layout.placements) {
    sizes.push_back({placement.fittedWidth, placement.fittedHeight});
  }
  return sizes;
}

TEST_F(SheetLayoutTest, FitsRecordedSizesAndStacksWithMargins) {
  struct Case {
    const char* name;
    std::vector<Fitted> recorded;
    std::int32_t box;
    std::int32_t margin;
    std::vector<Fitted> fitted;
    std::int32_t width;
    std::int64_t height;
  };
  // For "wide over tall", 800×600 fitted to 480 becomes 480×360 and 300×900 becomes 160×480. The
  // width is the larger, 480, and the height is 360 + 20 + 480 = 860. The margin falls only
  // between pictures, so one picture gets none, and four 600-pixel pictures give 4·600 + 3·40 =
  // 2520. A 0×0 picture still costs a margin: 0 + 20 + 200 = 220.
  const Case cases[] = {
      {"one picture, no margin", {{800, 600}}, 480, 20, {{480, 360}}, 480, 360},
      {"wide over tall", {{800, 600}, {300, 900}}, 480, 20, {{480, 360}, {160, 480}}, 480, 860},
      {"never enlarged", {{200, 100}}, 480, 20, {{200, 100}}, 200, 100},
      {"margin 0", {{100, 100}, {50, 60}}, 480, 0, {{100, 100}, {50, 60}}, 100, 160},
      {"largest sheet",
       {{600, 600}, {4000, 4000}, {601, 601}, {900, 900}},
       600,
       40,
       {{600, 600}, {600, 600}, {600, 600}, {600, 600}},
       600,
       2520},
      {"empty picture adds a margin",
       {{0, 0}, {300, 200}},
       480,
       20,
       {{0, 0}, {300, 200}},
       300,
       220},
  };
  for (const Case& c : cases) {
    std::vector<SlotRecord> slots;
    for (const Fitted& size : c.recorded)
      slots.push_back(Slot(size.width, size.height));
    const SheetLayout layout = PlanSheet(slots, c.box, c.margin);
    EXPECT_EQ(FittedSizes(layout), c.fitted) << c.name;
    EXPECT_EQ(layout.width, c.width) << c.name;
    EXPECT_EQ(layout.height, c.height) << c.name;
  }
}

TEST_F(SheetLayoutTest, OnlySlotsNamingAnExistingFileTakePart) {
  const std::string folderPath = folder_.file("folder.png");
  std::filesystem::create_directory(folderPath);
  // Only slots 1 and 3 name existing files. The other three are an empty path, a file removed
  // since loading and a folder.
  const std::vector<SlotRecord> slots = {
      {"", 0, 0},                               // empty slot
      Slot(800, 600),                           // used
      {folder_.file("deleted.jpg"), 800, 600},  // file gone since loading
      Slot(300, 900),                           // used
      {folderPath, 10, 10},                     // a folder is no picture file
  };
  const SheetLayout layout = PlanSheet(slots, 480, 20);
  ASSERT_EQ(layout.placements.size(), 2u);
  // slotIndex keeps the slot's position in the input, not its position among the placements.
  EXPECT_EQ(layout.placements[0].slotIndex, 1u);
  EXPECT_EQ(layout.placements[0].slot.source.name(), slots[1].source.name());
  EXPECT_EQ(layout.placements[1].slotIndex, 3u);
  EXPECT_EQ(layout.height, 360 + 20 + 480);

  // When no slot takes part, the layout has no placements and a height of 0.
  const std::vector<SlotRecord> nothing = {{"", 0, 0}, {folder_.file("gone.bmp"), 5, 5}};
  EXPECT_TRUE(PlanSheet(nothing, 480, 20).empty());
  EXPECT_EQ(PlanSheet(nothing, 480, 20).height, 0);
}

}  // namespace
}  // namespace tavistry
