// What a decode that succeeded says about the picture besides its pixels: the
// damage it met and went past, and a colour description set aside. The window
// draws such pictures without a word; the command line warns about them.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "imaging/PictureFormat.h"
#include "imaging/colour/ColourWarning.h"

namespace tavistry {

enum class DecodeWarningKind {
  DataEndsEarly,  // the data ends before the picture does; JPEG, BMP: the rest is
                  // what the decoder makes of missing data; PNG: every row was
                  // there, only the chunks after them are missing
  DamagedData,    // the decoder skipped or guessed over damaged data
  NoPixels,       // the picture is empty (a zero-byte BMP file): nothing to draw
};

struct DecodeWarning {
  DecodeWarning() = default;
  DecodeWarning(DecodeWarningKind warningKind, PictureFormat of, std::string text = {},
                int times = 1)
      : kind(warningKind), format(of), detail(std::move(text)), count(times) {}

  DecodeWarningKind kind = DecodeWarningKind::DamagedData;
  PictureFormat format = PictureFormat::Unknown;
  std::string detail;  // the library's own text of the first occurrence; may be empty
  int count = 1;       // how often the decoder met it

  friend bool operator==(const DecodeWarning&, const DecodeWarning&) = default;
};

// The warnings of one picture's decodes, one entry per kind in the order first
// met, and why its colours were drawn as stored when its colour description
// could not serve.
class DecodeReport {
 public:
  // Adds warning, or adds its count to the entry of the same kind.
  void add(DecodeWarning warning);
  // Records why the picture's colour description was set aside; a picture has
  // one description, so a later call replaces the earlier one.
  void setColourWarning(ColourWarning warning) { colourWarning_ = std::move(warning); }

  const std::vector<DecodeWarning>& warnings() const noexcept { return warnings_; }
  const std::optional<ColourWarning>& colourWarning() const noexcept { return colourWarning_; }
  bool empty() const noexcept { return warnings_.empty() && !colourWarning_; }

 private:
  std::vector<DecodeWarning> warnings_;
  std::optional<ColourWarning> colourWarning_;
};

}  // namespace tavistry
