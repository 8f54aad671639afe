// The steps of tavistry-sheet. Every picture's size is read from its header
// before anything is decoded, so that a bad name or header fails fast; each
// picture is decoded once, when it is drawn, and nothing is written unless
// every picture was drawn.
#include "cli/SheetCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/OutputCheck.h"
#include "cli/PictureMessages.h"
#include "cli/QualitySearch.h"
#include "files/AtomicFile.h"
#include "files/WriteAll.h"
#include "imaging/ImagingError.h"
#include "imaging/io/FileContents.h"
#include "imaging/jpeg/JpegWriter.h"
#include "imaging/png/PngWriter.h"
#include "sheet/SheetComposer.h"
#include "sheet/SheetLayout.h"
#include "sheet/SizeCaption.h"
#include "sheet/SlotPicture.h"

namespace tavistry {
namespace {

constexpr const char* kProgram = "tavistry-sheet: ";

// Only regular files are opened: reading a pipe or a device named by mistake
// could block forever or never end.
std::optional<ImagingFault> WhyNotUsable(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error)
    return CannotReadFault(error.value());
  if (std::filesystem::is_directory(status))
    return CannotReadFault(EISDIR);
  if (!std::filesystem::is_regular_file(status))
    return CannotReadFault(0);
  return std::nullopt;
}

// Standard input read whole, once, so that the picture can be recorded now
// and decoded when drawn. A terminal is refused: nobody types a picture.
SlotRecord RecordStandardInput(OrientationUse orientation) {
  if (::isatty(STDIN_FILENO) == 1)
    throw std::runtime_error("standard input is a terminal; redirect or pipe a picture into it");
  const std::string name(kStandardInputName);
  return RecordHeldSlot(
      name, std::make_shared<const FileBytes>(ReadRemainingContents(STDIN_FILENO, name)),
      orientation);
}

// Records one picture as a slot records it, turned as orientation says.
// Throws ImagingError (a CannotRead fault for a name that is no regular file)
// and what loading throws.
SlotRecord RecordPicture(const std::string& path, OrientationUse orientation) {
  if (path == kStandardInputName)
    return RecordStandardInput(orientation);
  if (const std::optional<ImagingFault> fault = WhyNotUsable(path))
    throw ImagingError("cannot read " + path, *fault);
  return RecordSlot(path, orientation);
}

// Records every picture, upright unless options.noRotate. Returns nothing
// after reporting the pictures that cannot be loaded.
std::optional<std::vector<SlotRecord>> RecordPictures(const SheetOptions& options,
                                                      std::ostream& messages) {
  const OrientationUse orientation =
      options.noRotate ? OrientationUse::AsStored : OrientationUse::Upright;
  std::vector<SlotRecord> records;
  bool allLoaded = true;
  for (const std::string& path : options.pictures) {
    try {
      records.push_back(RecordPicture(path, orientation));
    } catch (const std::exception& error) {
      messages << kProgram << path << ": " << FailureReason(error) << "\n";
      allLoaded = false;
    }
  }
  if (!allLoaded)
    return std::nullopt;
  return records;
}

// One line per failed picture and per warning of a drawn one, in the order
// of the pictures.
void ReportDrawing(const ComposedSheet& composed, std::ostream& messages) {
  std::vector<std::pair<std::size_t, std::string>> lines;
  for (const SlotFailure& failure : composed.failures) {
    lines.emplace_back(failure.slotIndex,
                       kProgram + failure.path + ": " + FailureReason(failure.fault));
  }
  for (const SlotWarning& warning : composed.warnings) {
    lines.emplace_back(warning.slotIndex,
                       kProgram + warning.path + ": warning: " + WarningText(warning.warning));
  }
  std::stable_sort(lines.begin(), lines.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& line : lines)
    messages << line.second << "\n";
}

void WriteToStandardOutput(std::span<const std::uint8_t> data) {
  if (const int error = WriteAll(STDOUT_FILENO, data); error != 0)
    throw std::system_error(error, std::generic_category(), "standard output");
}

// Writes data to standard output or to the output file. Under --no-clobber
// the file takes its name only if nothing has it by then, however late it
// appeared; returns the refusal when something does.
std::optional<OutputRefusal> Write(std::span<const std::uint8_t> data,
                                   const SheetOptions& options) {
  if (options.output == kStandardOutputName) {
    WriteToStandardOutput(data);
  } else if (!options.noClobber) {
    WriteFileAtomically(options.output, data);
  } else if (!WriteNewFileAtomically(options.output, data)) {
    return NoClobberRefusal(options.output);
  }
  return std::nullopt;
}

// Reports why nothing is written; returns the exit status.
int Refuse(const OutputRefusal& refusal, std::ostream& messages) {
  messages << kProgram << refusal.message << "\n";
  return refusal.exitCode;
}

QualityEncoding EncodeSheetJpeg(const Bitmap& sheet, const SheetOptions& options) {
  if (!options.maxBytes)
    return {options.quality, EncodeJpeg(sheet, options.quality)};
  return FindQualityWithin(*options.maxBytes, options.quality,
                           [&sheet](int quality) { return EncodeJpeg(sheet, quality); });
}

// Encodes and writes the finished sheet and reports it. Returns the exit
// status.
int WriteSheet(const Bitmap& sheet, const SheetOptions& options,
               const std::string& thousandsSeparator, std::ostream& messages) {
  std::vector<std::uint8_t> data;
  std::string qualityNote;
  if (options.format == OutputFormat::Png) {
    data = EncodePng(sheet);
  } else {
    QualityEncoding jpeg = EncodeSheetJpeg(sheet, options);
    if (options.maxBytes && jpeg.data.size() > *options.maxBytes) {
      messages << kProgram << "even at quality " << jpeg.quality << " the JPEG data is "
               << jpeg.data.size() << " bytes, more than the " << *options.maxBytes
               << " that --max-size allows\n";
      return kExitFailure;
    }
    data = std::move(jpeg.data);
    qualityNote = ", quality " + std::to_string(jpeg.quality);
  }
  if (const std::optional<OutputRefusal> refusal = Write(data, options))
    return Refuse(*refusal, messages);
  if (!options.quiet) {
    messages << kProgram << sheet.width() << " × " << sheet.height() << ", " << data.size()
             << " bytes, " << GroupThousands(CaptionKilobytes(data.size()), thousandsSeparator)
             << " KB" << qualityNote << "\n";
  }
  return kExitSuccess;
}

}  // namespace

int RunSheetCommand(const SheetOptions& options, const std::string& thousandsSeparator,
                    std::ostream& messages) {
  try {
    if (const std::optional<OutputRefusal> refusal = CheckOutput(options))
      return Refuse(*refusal, messages);
    const std::optional<std::vector<SlotRecord>> records = RecordPictures(options, messages);
    if (!records)
      return kExitFailure;

    const SheetLayout layout = PlanSheet(*records, options.boxSize, options.margin);
    if (layout.placements.size() != records->size()) {
      // A picture vanished between recording and planning.
      for (const SlotRecord& record : *records) {
        if (!record.heldBytes && WhyNotUsable(record.path))
          messages << kProgram << record.path << ": vanished\n";
      }
      return kExitFailure;
    }
    if (const std::optional<OutputRefusal> refusal =
            CheckSheetHeight(layout.height, options.format))
      return Refuse(*refusal, messages);

    // Nothing is written once a picture fails, so the first failure stops the
    // pictures after it.
    const DrawOptions drawing{static_cast<std::size_t>(options.threads), true, std::nullopt};
    const ComposedSheet composed = DrawSheet(layout, drawing);
    ReportDrawing(composed, messages);
    if (!composed.failures.empty())
      return kExitFailure;
    if (options.strict && !composed.warnings.empty()) {
      messages << kProgram << "--strict: a picture has warnings; nothing written\n";
      return kExitFailure;
    }
    if (composed.sheet.empty()) {
      messages << kProgram << "nothing to draw: every picture is empty\n";
      return kExitFailure;
    }

    return WriteSheet(composed.sheet, options, thousandsSeparator, messages);
  } catch (const std::exception& error) {
    messages << kProgram << FailureReason(error) << "\n";
    return kExitFailure;
  }
}

}  // namespace tavistry
