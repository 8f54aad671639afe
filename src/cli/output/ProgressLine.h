// The progress of a long run on standard error: how many pictures of all are
// checked, then drawn. On a terminal it is one line rewritten in place (and
// taken away before any other message); elsewhere, with --progress, a line
// for each step of a percent.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace tavistry {

enum class ProgressMode {
  Off,
  WhenSlow,  // on a terminal, once the run has taken longer than a second
  Always,    // --progress
};

class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // The run starts now, by clock. terminal: out is a terminal.
  ProgressLine(std::ostream& out, ProgressMode mode, bool terminal,
               Clock clock = std::chrono::steady_clock::now);
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shows "tavistry-sheet: STAGE DONE of TOTAL pictures", where the mode and
  // the time allow.
  void show(std::string_view stage, std::size_t done, std::size_t total);

  // Takes the line away from a terminal, so that a message can follow; it
  // comes back with the next show.
  void clear();

 private:
  bool mayShow() const;
  void showInPlace(const std::string& text);
  void showAsLine(const std::string& text, std::string_view stage, std::size_t done,
                  std::size_t total);

  std::ostream& out_;
  ProgressMode mode_;
  bool terminal_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  std::size_t shownLength_ = 0;  // of the line on the terminal now; 0 for none
  std::string lastStage_;
  std::size_t lastPercent_ = 0;
};

}  // namespace tavistry
