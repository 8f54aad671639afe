// JPEG decoding through libjpeg: header reads, and decodes that hand their rows
// on eight at a time, to a consumer or to a whole Bitmap.
#include "JpegDecoder.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "JpegDecompressor.h"
#include "JpegIccProfile.h"
#include "JpegRows.h"
#include "imaging/bitmap/BitmapRows.h"
#include "imaging/format/HeaderChanged.h"
#include "imaging/format/RowBatch.h"
#include "imaging/orientation/ExifOrientation.h"

namespace tavistry {
namespace {

// The markers of the segments EXIF data and ICC profiles come in.
constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr int kIccProfileMarker = JPEG_APP0 + 2;

// Grayscale files are decoded to this many gray levels, the number of colours
// that a palette keeps free of the 20 the system reserves.
constexpr int kGrayLevels = 236;

enum class OutputKind { QuantisedGray, Bgr, Cmyk };

OutputKind OutputKindOf(const jpeg_decompress_struct& info) {
  if (info.jpeg_color_space == JCS_GRAYSCALE)
    return OutputKind::QuantisedGray;
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    return OutputKind::Cmyk;
  }
  return OutputKind::Bgr;
}

void SetOutputParameters(jpeg_decompress_struct& info, OutputKind kind, JpegScale scale) {
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned int>(scale);
  switch (kind) {
    case OutputKind::QuantisedGray:
      info.quantize_colors = TRUE;
      info.desired_number_of_colors = kGrayLevels;
      info.two_pass_quantize = FALSE;
      info.dither_mode = JDITHER_FS;
      break;
    case OutputKind::Cmyk:
      info.out_color_space = JCS_CMYK;  // libjpeg turns YCCK into CMYK
      break;
    case OutputKind::Bgr:
      info.out_color_space = JCS_EXT_BGR;
      break;
  }
}

PixelFormat OutputFormatOf(OutputKind kind) {
  return kind == OutputKind::QuantisedGray ? PixelFormat::Indexed8 : PixelFormat::Bgr24;
}

std::vector<Rgb> GrayTableOf(const jpeg_decompress_struct& info) {
  std::vector<Rgb> table(static_cast<std::size_t>(info.actual_number_of_colors));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::uint8_t level = info.colormap[0][i];
    table[i] = {level, level, level};
  }
  return table;
}

// One ink amount and the key combined into the light that is left, with the
// product of two 0..255 factors scaled back to 0..255, rounded to nearest.
std::uint8_t LightLeft(std::uint8_t inkLight, std::uint8_t keyLight) {
  return static_cast<std::uint8_t>((inkLight * keyLight + 127) / 255);
}

// Adobe's applications store CMYK inverted (0 is full ink), and files with an
// Adobe marker are read that way; other files store the plain ink amounts.
void CmykRowToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, JDIMENSION width, bool inverted) {
  const std::uint8_t flip = inverted ? 0 : 0xFF;
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    const std::uint8_t key = cmyk[3] ^ flip;
    bgr[0] = LightLeft(cmyk[2] ^ flip, key);
    bgr[1] = LightLeft(cmyk[1] ^ flip, key);
    bgr[2] = LightLeft(cmyk[0] ^ flip, key);
  }
}

// Reads the header of source, checks that it still says what opened says,
// and sets the output parameters for scale, up to the point where the output
// size is known and nothing is allocated yet.
OutputKind PrepareDecode(JpegDecompressor& jpeg, const ByteSource& source, const JpegHeader& opened,
                         JpegScale scale) {
  jpeg.readHeader(source);
  const PictureSize now{static_cast<std::int32_t>(jpeg.info().image_width),
                        static_cast<std::int32_t>(jpeg.info().image_height)};
  if (now != PictureSize{opened.width, opened.height} ||
      (jpeg.info().jpeg_color_space == JCS_GRAYSCALE) != opened.grayscale) {
    ThrowHeaderChanged(PictureFormat::Jpeg, {opened.width, opened.height}, now);
  }
  const OutputKind kind = OutputKindOf(jpeg.info());
  SetOutputParameters(jpeg.info(), kind, scale);
  jpeg.calculateOutputDimensions();
  return kind;
}

// Starts the decode (where libjpeg refuses to buffer more coefficients than
// the budget allows), refuses a file that claims more than its budget even
// where libjpeg would not buffer them, announces the rows, hands them on
// eight at a time and finishes the decompression, so that the damage libjpeg
// finds only after the last row is reported too.
// libjpeg writes blue, green, red (or gray indices) itself; CMYK rows are
// decoded aside and converted.
void SendDecodedRows(JpegDecompressor& jpeg, OutputKind kind, RowSink& sink) {
  jpeg.startDecompress();
  CheckCoefficientBudget(jpeg);
  const jpeg_decompress_struct& info = jpeg.info();
  RowFormat format;
  format.width = static_cast<std::int32_t>(info.output_width);
  format.height = static_cast<std::int32_t>(info.output_height);
  format.pixelFormat = OutputFormatOf(kind);
  if (kind == OutputKind::QuantisedGray)
    format.colourTable = GrayTableOf(info);
  sink.begin(format);

  const std::size_t rowBytes = RowPixelBytes(format.width, format.pixelFormat);
  RowBatch decoded(std::size_t{info.output_width} *
                   static_cast<std::size_t>(info.output_components));
  std::optional<RowBatch> converted;
  if (kind == OutputKind::Cmyk)
    converted.emplace(rowBytes);
  while (info.output_scanline < info.output_height) {
    const auto wanted = static_cast<JDIMENSION>(
        std::min<std::size_t>(RowBatch::kRows, info.output_height - info.output_scanline));
    JDIMENSION filled = 0;
    while (filled < wanted) {
      const JDIMENSION read = jpeg.readScanlines(decoded.pointers() + filled, wanted - filled);
      if (read == 0)
        break;
      filled += read;
    }
    if (converted) {
      for (JDIMENSION i = 0; i < filled; ++i) {
        CmykRowToBgr(decoded.row(i), converted->row(i), info.output_width,
                     info.saw_Adobe_marker != FALSE);
      }
    }
    (converted ? *converted : decoded).sendTo(sink, filled);
    if (filled < wanted) {
      // The source manager never runs dry (it supplies an end-of-image
      // marker when the data ends), so no rows are ever missing; should a read
      // still come back empty, the rest of the picture is black.
      SendZeroRows(sink, info.output_height - info.output_scanline, rowBytes);
      return;
    }
  }
  jpeg.finishDecompress();
}

// The orientation that the first APP1 segment holding EXIF data records
// (other APP1 segments, such as XMP, are passed over).
Orientation ExifOrientationOf(jpeg_saved_marker_ptr marker) {
  for (; marker != nullptr; marker = marker->next) {
    if (marker->marker != kExifMarker)
      continue;
    if (const auto exif = ExifOfJpegSegment({marker->data, marker->data_length}))
      return ReadExifOrientation(*exif);
  }
  return Orientation::Upright;
}

std::optional<std::vector<std::uint8_t>> IccProfileOf(jpeg_saved_marker_ptr marker) {
  std::vector<std::span<const std::uint8_t>> segments;
  for (; marker != nullptr; marker = marker->next) {
    if (marker->marker == kIccProfileMarker)
      segments.emplace_back(marker->data, marker->data_length);
  }
  return JoinIccProfile(segments);
}

}  // namespace

JpegHeader ReadJpegHeader(const ByteSource& source) {
  JpegDecompressor jpeg;
  jpeg.keepMarkers(kExifMarker);
  jpeg.keepMarkers(kIccProfileMarker);
  jpeg.readHeader(source);
  const jpeg_decompress_struct& info = jpeg.info();
  JpegHeader header;
  header.width = static_cast<std::int32_t>(info.image_width);
  header.height = static_cast<std::int32_t>(info.image_height);
  header.grayscale = info.jpeg_color_space == JCS_GRAYSCALE;
  header.fourComponents = OutputKindOf(info) == OutputKind::Cmyk;
  header.progressive = info.progressive_mode != FALSE;
  header.orientation = ExifOrientationOf(info.marker_list);
  header.iccProfile = IccProfileOf(info.marker_list);
  return header;
}

void DecodeJpegRows(const ByteSource& source, const JpegHeader& opened, JpegScale scale,
                    RowSink& sink, DecodeReport& report) {
  JpegDecompressor jpeg;
  const OutputKind kind = PrepareDecode(jpeg, source, opened, scale);
  SendDecodedRows(jpeg, kind, sink);
  jpeg.reportWarnings(report);
}

Bitmap DecodeJpeg(const ByteSource& source, const JpegHeader& opened, JpegScale scale,
                  DecodeReport& report) {
  JpegDecompressor jpeg;
  const OutputKind kind = PrepareDecode(jpeg, source, opened, scale);
  CheckOutputBudget(jpeg, BitsPerPixel(OutputFormatOf(kind)) / 8);  // before libjpeg allocates
  BitmapFromRows bitmap;
  SendDecodedRows(jpeg, kind, bitmap);
  jpeg.reportWarnings(report);
  return bitmap.take();
}

}  // namespace tavistry
