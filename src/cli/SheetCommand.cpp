// The steps of tavistry-sheet. Every picture's size is read from its header
// before anything is decoded, so that a bad name or header fails fast; each
// picture is decoded once, when it is drawn, and nothing is written unless
// every picture was drawn.
#include "cli/SheetCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/output/OutputCheck.h"
#include "cli/output/OutputTarget.h"
#include "cli/output/ProgressLine.h"
#include "cli/output/QualitySearch.h"
#include "cli/pictures/PictureMessages.h"
#include "cli/pictures/ShownName.h"
#include "cli/pictures/StandardInputPicture.h"
#include "files/AtomicFile.h"
#include "files/Utf8Path.h"
#include "files/WriteAll.h"
#include "imaging/ImagingError.h"
#include "imaging/jpeg/JpegWriter.h"
#include "imaging/png/PngWriter.h"
#include "sheet/SheetComposer.h"
#include "sheet/SheetLayout.h"
#include "sheet/SlotPicture.h"

namespace tavistry {
namespace {

constexpr const char* kProgram = "tavistry-sheet: ";

// The messages of one run: each a line of its own, after the progress line is
// taken away.
class Messages {
 public:
  Messages(std::ostream& out, ProgressLine& progress) : out_(out), progress_(progress) {}

  void say(const std::string& text) {
    progress_.clear();
    out_ << kProgram << text << "\n";
  }
  // A message about the named file.
  void sayAbout(const std::string& name, const std::string& text) {
    say(ShownName(name) + ": " + text);
  }
  ProgressLine& progress() { return progress_; }
  // Whether every message so far reached the stream.
  bool allWritten() { return static_cast<bool>(out_.flush()); }

 private:
  std::ostream& out_;
  ProgressLine& progress_;
};

// Only regular files are opened: reading a pipe or a device named by mistake
// could block forever or never end.
std::optional<ImagingFault> WhyNotUsable(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(Utf8Path(path), error);
  if (error)
    return CannotReadFault(path, error.value());
  if (std::filesystem::is_directory(status))
    return CannotReadFault(path, EISDIR);
  if (!std::filesystem::is_regular_file(status))
    return CannotReadFault(path, 0);
  return std::nullopt;
}

// Standard input held in memory, so that the picture can be recorded now and
// decoded when drawn. A terminal is refused: nobody types a picture.
SlotRecord RecordStandardInput(OrientationUse orientation) {
  if (::isatty(STDIN_FILENO) == 1)
    throw std::runtime_error("standard input is a terminal; redirect or pipe a picture into it");
  const std::string name(kStandardInputName);
  return RecordHeldSlot(
      name,
      std::make_shared<const FileBytes>(ReadPictureStream(STDIN_FILENO, name, HeldPictureLimit())),
      orientation);
}

// Records one picture as a slot records it, turned as orientation says.
// Throws ImagingError (a CannotRead fault for a name that is no regular file)
// and what loading throws.
SlotRecord RecordPicture(const std::string& path, OrientationUse orientation) {
  if (path == kStandardInputName)
    return RecordStandardInput(orientation);
  if (const std::optional<ImagingFault> fault = WhyNotUsable(path))
    throw ImagingError(*fault);
  return RecordSlot(path, orientation);
}

// Records every picture, upright unless options.noRotate, to be drawn in sRGB
// unless options.noColourConvert. Returns nothing after reporting every
// picture that cannot be used.
std::optional<std::vector<SlotRecord>> RecordPictures(const SheetOptions& options,
                                                      Messages& messages) {
  const OrientationUse orientation =
      options.noRotate ? OrientationUse::AsStored : OrientationUse::Upright;
  const ColourUse colours = options.noColourConvert ? ColourUse::AsStored : ColourUse::ToSrgb;
  std::vector<SlotRecord> records;
  bool allLoaded = true;
  std::size_t done = 0;
  for (const std::string& path : options.pictures) {
    try {
      SlotRecord record = RecordPicture(path, orientation);
      record.colours = colours;
      records.push_back(std::move(record));
    } catch (const std::exception& error) {
      messages.sayAbout(path, FailureReason(error));
      allLoaded = false;
    }
    messages.progress().show("checked", ++done, options.pictures.size());
  }
  if (!allLoaded)
    return std::nullopt;
  return records;
}

// One line per failed picture and per warning of a drawn one, in the order
// of the pictures.
void ReportDrawing(const ComposedSheet& composed, Messages& messages) {
  std::vector<std::pair<std::size_t, std::string>> lines;
  for (const SlotFailure& failure : composed.failures)
    lines.emplace_back(failure.slotIndex,
                       ShownName(failure.path) + ": " + FailureReason(failure.fault));
  for (const SlotWarning& warning : composed.warnings) {
    const std::string text =
        std::visit([](const auto& kind) { return WarningText(kind); }, warning.warning);
    lines.emplace_back(warning.slotIndex, ShownName(warning.path) + ": warning: " + text);
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& line : lines)
    messages.say(line.second);
}

// Writes data where the output goes. Under --no-clobber a file takes its name
// only if nothing has it by then, however late it appeared; returns false when
// something does.
bool Write(std::span<const std::uint8_t> data, const OutputTarget& target,
           const SheetOptions& options, const CommandSetting& setting) {
  if (target.isStream()) {
    target.writeToStream(data);
    return true;
  }
  if (!options.noClobber) {
    WriteFileAtomically(options.output, data, setting.temporaryFiles);
    return true;
  }
  return WriteNewFileAtomically(options.output, data, RenameWithoutReplacing,
                                setting.temporaryFiles);
}

// Reports why nothing is written; returns the exit status. A skip under
// --no-clobber is a success, noted unless options.quiet.
int Refuse(const OutputRefusal& refusal, const SheetOptions& options, Messages& messages) {
  if (refusal.exitCode != kExitSuccess || !options.quiet)
    messages.say(refusal.message);
  return refusal.exitCode;
}

QualityEncoding EncodeSheetJpeg(const Bitmap& sheet, const SheetOptions& options) {
  if (!options.maxBytes)
    return {options.quality, EncodeJpeg(sheet, options.quality)};
  return FindQualityWithin(*options.maxBytes, options.quality,
                           [&sheet](int quality) { return EncodeJpeg(sheet, quality); });
}

// Tells what was written: the summary line, the porcelain line. Returns the
// exit status: a failure when either line cannot be written.
int Report(const WrittenSheet& written, const SheetOptions& options, const CommandSetting& setting,
           Messages& messages) {
  if (options.porcelain) {
    const std::string line = PorcelainLine(written, options.output);
    const int error =
        WriteAll(STDOUT_FILENO, {reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
    if (error != 0) {
      messages.say(std::string("standard output: ") + std::strerror(error));
      return kExitFailure;
    }
  }
  if (!options.quiet)
    messages.say(SummaryText(written, setting.style));
  return messages.allWritten() ? kExitSuccess : kExitFailure;
}

// Encodes and writes the finished sheet and reports it. Returns the exit
// status.
int WriteSheet(const Bitmap& sheet, const OutputTarget& target, const SheetOptions& options,
               const CommandSetting& setting, Messages& messages) {
  std::vector<std::uint8_t> data;
  WrittenSheet written{sheet.width(), sheet.height(), 0, std::nullopt};
  if (options.format == OutputFormat::Png) {
    data = EncodePng(sheet);
  } else {
    QualityEncoding jpeg = EncodeSheetJpeg(sheet, options);
    if (options.maxBytes && jpeg.data.size() > *options.maxBytes) {
      messages.say("even at quality " + std::to_string(jpeg.quality) + " the JPEG data is " +
                   std::to_string(jpeg.data.size()) + " bytes, more than the " +
                   std::to_string(*options.maxBytes) + " that --max-size allows");
      return kExitFailure;
    }
    data = std::move(jpeg.data);
    written.quality = jpeg.quality;
  }
  if (!Write(data, target, options, setting))
    return Refuse(NoClobberRefusal(options.output), options, messages);
  written.bytes = data.size();
  return Report(written, options, setting, messages);
}

// Why the output must not be written, found before any picture is read.
std::optional<OutputRefusal> CheckTarget(const OutputTarget& target, const SheetOptions& options) {
  if (target.isStream()) {
    if (target.isTerminal() && !options.force)
      return TerminalRefusal(target.streamName());
    return std::nullopt;
  }
  return CheckOutput(options);
}

int Run(const SheetOptions& options, const CommandSetting& setting, Messages& messages) {
  const OutputTarget target(options.output);
  if (const std::optional<OutputRefusal> refusal = CheckTarget(target, options))
    return Refuse(*refusal, options, messages);
  const std::optional<std::vector<SlotRecord>> records = RecordPictures(options, messages);
  if (!records)
    return kExitFailure;

  const SheetLayout layout = PlanSheet(*records, options.boxSize, options.margin);
  if (layout.placements.size() != records->size()) {
    // A picture vanished between recording and planning.
    for (const SlotRecord& record : *records) {
      if (!record.source.isAvailable())
        messages.sayAbout(record.source.name(), "vanished");
    }
    return kExitFailure;
  }
  if (const std::optional<OutputRefusal> refusal = CheckSheetHeight(layout.height, options.format))
    return Refuse(*refusal, options, messages);

  // Nothing is written once a picture fails, so the first failure stops the
  // pictures after it.
  DrawOptions drawing;
  drawing.threads = static_cast<std::size_t>(options.threads);
  drawing.stopAtFirstFailure = true;
  drawing.progress = [&](std::size_t done) {
    messages.progress().show("drawn", done, layout.placements.size());
  };
  const ComposedSheet composed = DrawSheet(layout, drawing);
  messages.progress().clear();
  ReportDrawing(composed, messages);
  if (!composed.failures.empty())
    return kExitFailure;
  if (options.strict && !composed.warnings.empty()) {
    messages.say("--strict: a picture has warnings; nothing written");
    return kExitFailure;
  }
  if (composed.sheet.empty()) {
    messages.say("nothing to draw: every picture is empty");
    return kExitFailure;
  }
  return WriteSheet(composed.sheet, target, options, setting, messages);
}

}  // namespace

int RunSheetCommand(const SheetOptions& options, const CommandSetting& setting,
                    std::ostream& messages) {
  const ProgressMode mode = options.progress             ? ProgressMode::Always
                            : setting.messagesToTerminal ? ProgressMode::WhenSlow
                                                         : ProgressMode::Off;
  ProgressLine progress(messages, mode, setting.messagesToTerminal);
  Messages lines(messages, progress);
  try {
    return Run(options, setting, lines);
  } catch (const std::exception& error) {
    lines.say(FailureReason(error));
    return kExitFailure;
  }
}

}  // namespace tavistry
