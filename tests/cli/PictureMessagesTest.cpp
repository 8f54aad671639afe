// The English reasons and warnings worded from the core's faults, for the
// kinds the end-to-end tables do not reach with a real file.
#include "cli/pictures/PictureMessages.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>

namespace tavistry {
namespace {

// Builds the fault by brace order: kind, format, then detail. The empty default lets rows whose
// wording has no parenthesis, such as DataEndsEarly and NoPixels, leave the detail out.
ImagingFault Fault(ImagingFailure kind, PictureFormat format, std::string detail = "") {
  return {kind, format, std::move(detail)};
}

// Each row pairs a fault with the whole sentence FailureReason must give, compared exactly. A
// change of wording, punctuation or the list of supported extensions therefore fails its row. Some
// rows build the fault directly; others come from the factories CannotReadFault, WrongFormatFault
// and OutOfMemoryFault, so both paths are checked. The two UnsupportedCodec rows show the split: a
// detail names the codec ("no HEVC decoder"), an empty one gives the generic "for its codec". The
// Unspecified row shows that the detail alone becomes the reason.
TEST(PictureMessages, EveryKindReadsAsPlainEnglish) {
  const struct {
    ImagingFault fault;
    std::string reason;
  } cases[] = {
      {Fault(ImagingFailure::UnsupportedType, PictureFormat::Unknown, ""),
       "unsupported picture type: the name has no extension (supported: .jpg .jpeg .png .bmp .webp "
       ".heic .heif .hif .avif)"},
      {CannotReadFault("a.jpg", 0), "cannot read: not a regular file"},
      {WrongFormatFault(PictureFormat::Bmp, PictureFormat::Emf),
       "not a BMP file (it starts like an EMF file; the decoder is chosen by the extension)"},
      {WrongFormatFault(PictureFormat::Png, PictureFormat::Unknown),
       "not a PNG file (its first bytes match no picture type known here; the decoder is "
       "chosen by the extension)"},
      {Fault(ImagingFailure::DamagedHeader, PictureFormat::Png, "colour type 7"),
       "damaged PNG header (colour type 7)"},
      {Fault(ImagingFailure::DataEndsEarly, PictureFormat::Png),
       "PNG data ends before the picture does"},
      {Fault(ImagingFailure::Unsupported, PictureFormat::Jpeg, "Unsupported JPEG process"),
       "unsupported kind of JPEG file (Unsupported JPEG process)"},
      {Fault(ImagingFailure::NoPixels, PictureFormat::Wmf),
       "a WMF file has no pixels to draw (supported: .jpg .jpeg .png .bmp .webp .heic .heif .hif "
       ".avif)"},
      {OutOfMemoryFault(0, 0), "out of memory"},
      {Fault(ImagingFailure::FileChanged, PictureFormat::Png, "its header said 9 x 7, now 19 x 7"),
       "the file changed while it was being read (its header said 9 x 7, now 19 x 7)"},
      {Fault(ImagingFailure::EncoderFailure, PictureFormat::Png, "write error"),
       "cannot encode the sheet as PNG (write error)"},
      {Fault(ImagingFailure::UnsupportedCodec, PictureFormat::Heif, "HEVC"),
       "cannot decode this HEIF file: libheif has no HEVC decoder installed"},
      {Fault(ImagingFailure::UnsupportedCodec, PictureFormat::Avif, ""),
       "cannot decode this AVIF file: libheif has no decoder installed for its codec"},
      {Fault(ImagingFailure::NewerLayout, PictureFormat::Avif, "brand mif3; libheif 1.15.1"),
       "cannot read this AVIF file with this libheif: its layout is newer (brand mif3; libheif "
       "1.15.1)"},
      {WrongFormatFault(PictureFormat::Jpeg, PictureFormat::Avif),
       "not a JPEG file (it starts like an AVIF file; the decoder is chosen by the extension)"},
      {Fault(ImagingFailure::Unspecified, PictureFormat::Unknown, "something odd"),
       "something odd"},
  };
  // Only the fault in each row decides its text; no state carries from one row to the next.
  for (const auto& c : cases)
    EXPECT_EQ(FailureReason(c.fault), c.reason);
  // The overload for a thrown std::bad_alloc gives the same words as OutOfMemoryFault(0, 0) in the
  // table above.
  EXPECT_EQ(FailureReason(std::bad_alloc()), "out of memory");
}

// For decode warnings, a non-empty detail goes in parentheses and the count is added after it as
// "3 places". The second call, with no detail and a count of 1, shows that no parenthesis is added
// then.
TEST(PictureMessages, WarningsSayWhatWasDrawn) {
  EXPECT_EQ(WarningText({DecodeWarningKind::DamagedData, PictureFormat::Jpeg,
                         "Corrupt JPEG data: bad Huffman code", 3}),
            "damaged JPEG data, decoded as far as it goes (Corrupt JPEG data: bad Huffman code; 3 "
            "places)");
  EXPECT_EQ(WarningText({DecodeWarningKind::DamagedData, PictureFormat::Jpeg, "", 1}),
            "damaged JPEG data, decoded as far as it goes");
  // Detail and count are left to their defaults here; the BMP wording comes from the kind and
  // format alone.
  EXPECT_EQ(WarningText({DecodeWarningKind::DataEndsEarly, PictureFormat::Bmp}),
            "BMP data ends early; the picture is incomplete");
  // The NoPixels wording names no format, although the warning carries BMP.
  EXPECT_EQ(WarningText({DecodeWarningKind::NoPixels, PictureFormat::Bmp}),
            "empty file, nothing to draw");
}

// Every colour warning ends with "; colours drawn as stored". A non-empty detail sits in
// parentheses before that ending; the empty detail of UnknownColourDescription leaves the
// parenthesis out.
TEST(PictureMessages, ColourWarningsSayTheColoursAreAsStored) {
  const struct {
    ColourWarning warning;
    const char* text;
  } cases[] = {
      {{ColourWarningKind::DamagedProfile, "truncated: 300 of 3144 bytes"},
       "damaged colour profile ignored (truncated: 300 of 3144 bytes); colours drawn as stored"},
      {{ColourWarningKind::MismatchedProfile, "colour space CMYK"},
       "colour profile made for other colours than the picture's ignored (colour space CMYK); "
       "colours drawn as stored"},
      {{ColourWarningKind::UnusableProfile, "profile class link"},
       "colour profile that gives no conversion to sRGB ignored (profile class link); colours "
       "drawn as stored"},
      {{ColourWarningKind::HighDynamicRange, "primaries 9, transfer 16"},
       "high dynamic range picture (PQ or HLG), not converted (primaries 9, transfer 16); colours "
       "drawn as stored"},
      {{ColourWarningKind::UnknownColourDescription, ""},
       "colour description not understood; colours drawn as stored"},
  };
  // The detail is quoted unchanged inside the sentence, so the test's numbers (300 of 3144) are
  // not checked against any profile.
  for (const auto& c : cases)
    EXPECT_EQ(WarningText(c.warning), c.text);
}

}  // namespace
}  // namespace tavistry
