// BMP files as Picture opens them, read by our own reader: the headers and the
// colour table checked now, the rows read where they lie in the file when
// they are asked for.
#pragma once

#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/ByteSource.h"

namespace tavistry {

// The BMP picture that source holds, its headers, masks and colour table
// checked (a zero-byte file is an empty 0 x 0 picture); the picture keeps the
// source to read its rows from. Throws ImagingError
// (ShortRead checked where the file ends inside its file header), and
// what the source's reads throw.
std::unique_ptr<EncodedPicture> OpenBmpPicture(std::unique_ptr<ByteSource> source);

}  // namespace tavistry
