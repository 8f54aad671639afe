// The three settings of a sheet, each a range and the value it starts at: the
// one place the window's sliders and tavistry-sheet's options, defaults and
// help read them from.
#pragma once

namespace tavistry {

struct SheetSetting {
  int minimum;
  int maximum;
  int initial;
};

// JPEG quality, as libjpeg takes it.
inline constexpr SheetSetting kQualitySetting{0, 100, 85};
// The margin between two pictures, in pixels.
inline constexpr SheetSetting kMarginSetting{0, 40, 20};
// The side of the square box each picture is fitted into, in pixels.
inline constexpr SheetSetting kBoxSetting{120, 600, 480};

// The largest box the command line takes: sellers' marketplaces ask for
// pictures of 1000 pixels and more a side, beyond the window's slider.
inline constexpr int kLargestCommandLineBox = 4000;

}  // namespace tavistry
