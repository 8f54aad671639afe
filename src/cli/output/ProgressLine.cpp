// A terminal's line is rewritten with a carriage return and padded with spaces
// over a longer line before it (no escape codes, so any terminal shows it);
// other files get whole lines, at most one per percent and stage.
#include "cli/output/ProgressLine.h"

#include <utility>

namespace tavistry {
namespace {

// A run this short shows no progress on a terminal unless asked for.
constexpr std::chrono::seconds kSlowRun{1};

}  // namespace

ProgressLine::ProgressLine(std::ostream& out, ProgressMode mode, bool terminal, Clock clock)
    : out_(out), mode_(mode), terminal_(terminal), clock_(std::move(clock)), start_(clock_()) {}

bool ProgressLine::mayShow() const {
  switch (mode_) {
    case ProgressMode::Off:
      return false;
    case ProgressMode::WhenSlow:
      return terminal_ && clock_() - start_ >= kSlowRun;
    case ProgressMode::Always:
      return true;
  }
  return false;
}

void ProgressLine::show(std::string_view stage, std::size_t done, std::size_t total) {
  if (total == 0 || !mayShow())
    return;
  const std::string text = "tavistry-sheet: " + std::string(stage) + " " + std::to_string(done) +
                           " of " + std::to_string(total) + " pictures";
  if (terminal_) {
    showInPlace(text);
  } else {
    showAsLine(text, stage, done, total);
  }
}

void ProgressLine::showInPlace(const std::string& text) {
  std::string line = "\r" + text;
  if (text.size() < shownLength_)
    line += std::string(shownLength_ - text.size(), ' ');
  out_ << line << std::flush;
  shownLength_ = text.size();
}

void ProgressLine::showAsLine(const std::string& text, std::string_view stage, std::size_t done,
                              std::size_t total) {
  const std::size_t percent = done * 100 / total;
  if (stage == lastStage_ && percent == lastPercent_)
    return;
  lastStage_ = stage;
  lastPercent_ = percent;
  out_ << text << "\n";
}

void ProgressLine::clear() {
  if (shownLength_ == 0)
    return;
  out_ << "\r" << std::string(shownLength_, ' ') << "\r" << std::flush;
  shownLength_ = 0;
}

}  // namespace tavistry
