// The help text of tavistry-sheet. README.md's tavistry-sheet section says the
// same; keep the two together.
#include "cli/options/UsageText.h"

#include "cli/options/CommandLine.h"

#include "imaging/decode/PictureFormats.h"
#include "imaging/jpeg/JpegWriter.h"
#include "imaging/png/PngWriter.h"

namespace tavistry {

// Builds the text anew on each call as one chain of + operators. The numbers in it come from the
// constants the settings and writers use: each setting's minimum, maximum and initial value, the
// largest command-line box, and the JPEG and PNG side limits. The extension list comes from
// ExtensionsWithPixels. A changed limit therefore shows here without editing, but the option list,
// the prose and the exit statuses are fixed text and must be changed by hand when the command line
// changes.
std::string UsageText() {
  // The upper bound is passed apart from the setting because the box option states two bounds. Its
  // range ends at kLargestCommandLineBox, while kBoxSetting.maximum is quoted afterwards as the
  // end of the window's slider. Quality and margin simply pass their own maximum.
  const auto range = [](const SheetSetting& setting, int maximum) {
    // Prints both bounds in plain decimal and does not check their order. For example, a minimum
    // of 10 with a maximum of 2000 gives "10 to 2000", which the chain places after "side of the
    // square box in pixels, ".
    return std::to_string(setting.minimum) + " to " + std::to_string(maximum);
  };
  // Gives the N of each option's "(default N)". For the box, the default goes on a continuation
  // line indented to the description column, because the range already fills the first line.
  const auto initial = [](const SheetSetting& setting) { return std::to_string(setting.initial); };
  // Adjacent string literals join into one array before any + is applied, so every + in this chain
  // joins a literal to a value built at run time; the extension list is the first such value.
  // Descriptions start at one fixed column, and an option name too long for that column
  // (--no-color-convert) takes a line of its own. The limits quoted under exit status 2 are the
  // same constants CheckSheetHeight compares the sheet's height with.
  return "Usage: tavistry-sheet [OPTION]... -o OUTPUT PICTURE...\n"
         "Fits each PICTURE (PNG, BMP, JPEG, WebP, HEIC/HEIF or AVIF) into a square box,\n"
         "stacks them from top to bottom on white in the order given, with a margin\n"
         "between them, and writes the sheet. Any number of PICTUREs may be given. A\n"
         "PICTURE's type is told by its extension\n"
         "(" +
         ExtensionsWithPixels(", ") +
         ");\n"
         "a PICTURE of - is read from standard input, once, and its type is told by its\n"
         "first bytes.\n"
         "\n"
         "  -q, --quality QUALITY  JPEG quality, " +
         range(kQualitySetting, kQualitySetting.maximum) + " (default " + initial(kQualitySetting) +
         ")\n"
         "  -m, --margin MARGIN    margin between pictures in pixels, " +
         range(kMarginSetting, kMarginSetting.maximum) + " (default " + initial(kMarginSetting) +
         ")\n"
         "  -b, --box BOX          side of the square box in pixels, " +
         range(kBoxSetting, kLargestCommandLineBox) +
         "\n"
         "                         (default " +
         initial(kBoxSetting) + "; the window's slider goes to " +
         std::to_string(kBoxSetting.maximum) +
         ")\n"
         "  -o, --output OUTPUT    .jpg or .jpeg: the JPEG file; .png: the sheet itself,\n"
         "                         losslessly; - (or /dev/stdout, /dev/fd/N): standard\n"
         "                         output or that descriptor (JPEG unless --format); a\n"
         "                         pipe or a device is written directly\n"
         "      --format FORMAT    jpeg or png: what to write, for standard output or a\n"
         "                         name with another ending; it must agree with a\n"
         "                         .jpg, .jpeg or .png name\n"
         "      --max-size SIZE    JPEG only: lower the quality from QUALITY until the\n"
         "                         file holds at most SIZE bytes; the quality chosen\n"
         "                         fits and the next one up does not. SIZE may end in\n"
         "                         k (1024 bytes) or M (1024 k), as in 200k\n"
         "      --files-from LIST  add the PICTUREs named in the file LIST, one a line,\n"
         "                         after those of the command line; - reads the list\n"
         "                         from standard input\n"
         "  -0, --null             the names in LIST end with a NUL byte, not a newline\n"
         "                         (find -print0)\n"
         "  -n, --no-clobber       never replace an existing output file: skip it with a\n"
         "                         note and exit 0\n"
         "      --force            write the output even when it is one of the PICTUREs\n"
         "                         or a terminal\n"
         "      --strict           treat a warning about a PICTURE as a failure\n"
         "      --no-rotate        keep each PICTURE as its pixels are stored; without it\n"
         "                         a JPEG or PNG whose EXIF data records an orientation\n"
         "                         (a phone's portrait photograph) is turned upright\n"
         "      --threads N        decode N PICTUREs at once (default: one per core);\n"
         "                         1 decodes them one after another. The sheet is the\n"
         "                         same either way\n"
         "      --no-color-convert\n"
         "                         keep each PICTURE's colours as stored; without it a\n"
         "                         PICTURE whose file carries a colour profile of\n"
         "                         another space than sRGB (a phone's Display P3, a\n"
         "                         camera's Adobe RGB) is converted to sRGB, the space\n"
         "                         browsers show the sheet in\n"
         "      --quiet            no summary line (nor --no-clobber note) on success\n"
         "      --porcelain        print \"WIDTH HEIGHT BYTES QUALITY OUTPUT\" on standard\n"
         "                         output on success, QUALITY - for PNG\n"
         "      --progress         show the pictures checked and drawn so far on\n"
         "                         standard error (shown anyway on a terminal once a\n"
         "                         run takes more than a second)\n"
         "  -h, --help             show this help and exit\n"
         "      --version          show the version and exit\n"
         "\n"
         "A value follows its option (-q 90, --quality 90) or is attached to it (-q90,\n"
         "--quality=90). Options and PICTUREs may come in any order; -- ends the\n"
         "options, so that a PICTURE may start with -; a file named - is ./-.\n"
         "\n"
         "On success one line on standard error gives the sheet's width and height, the\n"
         "bytes written, the kilobytes as the window's title counts them (bytes divided\n"
         "by 1024, plus one) and the JPEG quality; in the C locale it is plain ASCII.\n"
         "A name holding control characters is shown quoted, as ls shows it.\n"
         "\n"
         "SIGINT, SIGTERM or SIGHUP while the output is written removes its temporary\n"
         "file and leaves an old output as it was.\n"
         "\n"
         "A PICTURE that cannot be used gives one line on standard error,\n"
         "\"tavistry-sheet: PICTURE: reason\". A PICTURE that decodes with damage (data\n"
         "that ends early or is corrupt, an empty BMP file) is drawn as far as it\n"
         "decodes, as the window draws it, after a line \"tavistry-sheet: PICTURE:\n"
         "warning: ...\"; so is a PICTURE whose colour profile cannot be used\n"
         "(damaged, or made for other colours than the picture's) or describes high\n"
         "dynamic range, in its stored colours. With --strict nothing is written then.\n"
         "Drawing stops at the first PICTURE whose data cannot be decoded; those after\n"
         "it are not reported.\n"
         "\n"
         "Exit status:\n"
         "  0  the sheet was written, or the output exists with --no-clobber\n"
         "  1  a picture or a LIST cannot be used (or a picture has a warning, with\n"
         "     --strict), the output cannot be written, or not even quality 0 fits in\n"
         "     --max-size; nothing is written then; or a report cannot be written\n"
         "  2  a wrong command line (- given twice included), an output that is one\n"
         "     of the PICTUREs or a terminal (without --force), or a sheet taller\n"
         "     than its file can hold (" +
         std::to_string(kMaxJpegSide) + " pixels for JPEG, " + std::to_string(kMaxPngSide) +
         " for PNG)\n";
}

}  // namespace tavistry
