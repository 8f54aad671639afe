// The eight ways a picture can be stored relative to the way it is shown, as
// the EXIF orientation tag numbers them, and the pixel permutation each one
// names: where a stored pixel lands in the upright picture.
#pragma once

#include <array>
#include <cstdint>

namespace tavistry {

// What must be done to the stored picture to show it upright.
enum class Orientation : std::uint8_t {
  Upright = 1,                // nothing: shown as stored
  MirrorLeftRight = 2,        // swap left and right
  Rotate180 = 3,              // turn half a turn
  MirrorTopBottom = 4,        // swap top and bottom
  Transpose = 5,              // stored rows become columns, top row the left column
  Rotate90Clockwise = 6,      // turn a quarter clockwise
  Transverse = 7,             // stored rows become columns, top row the right column, bottom up
  Rotate90Anticlockwise = 8,  // turn a quarter anticlockwise
};

// The permutation as three steps: the stored x read from the right, the stored
// y read from the bottom, and then x and y swapped. Stored pixel (x, y) of a
// width x height picture lands at (x', y'), or at (y', x') when the axes swap,
// where x' = reverseX ? width - 1 - x : x and y' = reverseY ? height - 1 - y : y.
struct OrientationSteps {
  bool reverseX = false;
  bool reverseY = false;
  bool swapAxes = false;
};

// Indexed by the tag value: entry 0 is unused.
inline constexpr std::array<OrientationSteps, 9> kOrientationSteps{{
    {},
    {false, false, false},  // 1 upright
    {true, false, false},   // 2 mirror left-right
    {true, true, false},    // 3 rotate 180
    {false, true, false},   // 4 mirror top-bottom
    {false, false, true},   // 5 transpose
    {false, true, true},    // 6 rotate 90 clockwise: the stored bottom row is the left column
    {true, true, true},     // 7 transverse
    {true, false, true},    // 8 rotate 90 anticlockwise: the stored right column is the top row
}};

constexpr OrientationSteps StepsOf(Orientation orientation) {
  return kOrientationSteps[static_cast<std::size_t>(orientation)];
}

// Whether the upright picture's width is the stored height and the other way round.
constexpr bool SwapsSides(Orientation orientation) {
  return StepsOf(orientation).swapAxes;
}

// The orientation an EXIF tag value names; values outside 1..8 name none, and
// the picture is shown as stored.
constexpr Orientation OrientationFromTagValue(std::uint32_t value) {
  return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::Upright;
}

}  // namespace tavistry
