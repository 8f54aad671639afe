// The help text of tavistry-sheet. README.md's tavistry-sheet section says the
// same; keep the two together.
#include "cli/UsageText.h"

#include "imaging/decode/PictureFormats.h"
#include "imaging/jpeg/JpegWriter.h"
#include "imaging/png/PngWriter.h"

namespace tavistry {

// Builds the help that main prints on standard output for --help, and on standard error with the
// usage status for a run with no arguments. Three parts come from code, not from the text: the
// extension list, joined with ", " by ExtensionsWithPixels, and the side limits kMaxJpegSide and
// kMaxPngSide, turned into decimals by std::to_string. A change to the picture-format table or to
// either limit therefore shows here without an edit. Option ranges and defaults are written out by
// hand, so they must be changed here when kNumberOptions or the slider settings change.
std::string UsageText() {
  // The first literal joins the std::string from ExtensionsWithPixels through std::string's
  // operator+, and every later literal is appended to that string, so the whole return is one
  // std::string. The worked figures match the parser and the summary line. For --max-size, 200k is
  // 200 × 1024 = 204800 bytes, as ParseByteSize computes it. A file of 204800 bytes shows as
  // 204800 / 1024 + 1 = 201 kilobytes in the summary line.
  return "Usage: tavistry-sheet [OPTION]... -o OUTPUT PICTURE...\n"
         "Fits each PICTURE (PNG, BMP or JPEG) into a square box, stacks them from top\n"
         "to bottom on white in the order given, with a margin between them, and writes\n"
         "the sheet. Any number of PICTUREs may be given. A PICTURE's type is told by\n"
         "its extension (" +
         ExtensionsWithPixels(", ") +
         "); a PICTURE of - is read from standard\n"
         "input, once, and its type is told by its first bytes.\n"
         "\n"
         "  -q, --quality QUALITY  JPEG quality, 0 to 100 (default 85)\n"
         "  -m, --margin MARGIN    margin between pictures in pixels, 0 to 40 (default 20)\n"
         "  -b, --box BOX          side of the square box in pixels, 120 to 600\n"
         "                         (default 480)\n"
         "  -o, --output OUTPUT    .jpg or .jpeg: the JPEG file; .png: the sheet itself,\n"
         "                         losslessly; -: standard output (JPEG unless --format)\n"
         "      --format FORMAT    jpeg or png: what to write, for standard output or a\n"
         "                         name with another ending; it must agree with a\n"
         "                         .jpg, .jpeg or .png name\n"
         "      --max-size SIZE    JPEG only: lower the quality from QUALITY until the\n"
         "                         file holds at most SIZE bytes; the quality chosen\n"
         "                         fits and the next one up does not. SIZE may end in\n"
         "                         k (1024 bytes) or M (1024 k), as in 200k\n"
         "  -n, --no-clobber       never replace an existing output file\n"
         "      --force            write the output even when it is one of the PICTUREs\n"
         "      --strict           treat a warning about a PICTURE as a failure\n"
         "      --no-rotate        keep each PICTURE as its pixels are stored; without it\n"
         "                         a JPEG or PNG whose EXIF data records an orientation\n"
         "                         (a phone's portrait photograph) is turned upright\n"
         "      --threads N        decode N PICTUREs at once (default: one per core);\n"
         "                         1 decodes them one after another. The sheet is the\n"
         "                         same either way\n"
         "      --quiet            no summary line on success\n"
         "  -h, --help             show this help and exit\n"
         "      --version          show the version and exit\n"
         "\n"
         "A value follows its option (-q 90, --quality 90) or is attached to it (-q90,\n"
         "--quality=90). Options and PICTUREs may come in any order; -- ends the\n"
         "options, so that a PICTURE may start with -; a file named - is ./-.\n"
         "\n"
         "On success one line on standard error gives the sheet's width and height, the\n"
         "bytes written, the kilobytes as the window's title counts them (bytes divided\n"
         "by 1024, plus one) and the JPEG quality.\n"
         "\n"
         "A PICTURE that cannot be used gives one line on standard error,\n"
         "\"tavistry-sheet: PICTURE: reason\". A PICTURE that decodes with damage (data\n"
         "that ends early or is corrupt, an empty BMP file) is drawn as far as it\n"
         "decodes, as the window draws it, after a line \"tavistry-sheet: PICTURE:\n"
         "warning: ...\"; with --strict nothing is written then. Drawing stops at the\n"
         "first PICTURE whose data cannot be decoded; those after it are not reported.\n"
         "\n"
         "Exit status:\n"
         "  0  the sheet was written\n"
         "  1  a picture cannot be used (or has a warning, with --strict), the output\n"
         "     cannot be written or exists with --no-clobber, or not even quality 0\n"
         "     fits in --max-size; nothing is written then\n"
         "  2  a wrong command line (- given twice included), an output that is one\n"
         "     of the PICTUREs (without --force), or a sheet taller than its file\n"
         "     can hold (" +
         std::to_string(kMaxJpegSide) + " pixels for JPEG, " + std::to_string(kMaxPngSide) +
         " for PNG)\n";
}

}  // namespace tavistry
