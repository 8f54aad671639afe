// Decoding a PNG file, its image data inflated by ISA-L or libpng, row by row or into a Bitmap,
// keeping the colour type's natural layout: gray and indexed pictures as
// colour-table rows, colour pictures at 24 bits, with the file's transparency
// key, and alpha blended over white.
#pragma once

#include <cstdint>

#include "PngChunkScan.h"
#include "imaging/bitmap/Bitmap.h"
#include "imaging/bitmap/RowSink.h"
#include "imaging/format/DecodeReport.h"
#include "imaging/io/ByteSource.h"
#include "imaging/png/PngFormat.h"

namespace tavistry {

// The whole chunk walk of ScanPngChunks, and the check that the image data
// could fill the picture at all: everything about a file that is known before
// anything is inflated. Throws ImagingError with the decoder's error texts,
// and what the source's reads throw.
PngChunkScan ReadPngChunks(const ByteSource& source);

// Inflates the image data of scan, a whole walk of source, read from source a
// piece at a time, and hands the rows, top to bottom, to sink: gray and
// indexed pictures as colour-table rows (2-bit ones at 4 bits a pixel),
// colour pictures at 24 bits, high bytes of 16-bit samples, with the file's
// transparency key. An alpha channel (gray or colour with alpha) is blended
// over white (AlphaOverWhite, after the reduction to 8 bits), and so is an
// indexed file's palette by a tRNS table that makes no transparency key;
// files without alpha keep their stored colours. An
// interlaced file is decoded whole first, within the decode budget. A file
// that ends before its IEND chunk but after the last row's data decodes, with
// a DataEndsEarly warning in report. Throws ImagingError "Read Image (PNG):
// Read Error" for damaged data or data that ends before the last row
// (DataEndsEarly), std::bad_alloc, what the source's reads throw, and what
// sink throws.
void DecodePngRows(const ByteSource& source, const PngChunkScan& scan, RowSink& sink,
                   DecodeReport& report, PngInflater inflater = PngInflater::Isal);

// The whole picture of scan into a Bitmap, as DecodePngRows reads it, with
// its warnings to report. Throws what DecodePngRows throws, and
// std::bad_alloc beyond the decode budget.
Bitmap DecodePng(const ByteSource& source, const PngChunkScan& scan, DecodeReport& report,
                 PngInflater inflater = PngInflater::Isal);

}  // namespace tavistry
