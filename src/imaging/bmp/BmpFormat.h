// BMP files as Picture opens them, read by our own reader: the headers checked
// now, the rows read out of the file's bytes when they are asked for.
#pragma once

#include <memory>

#include "imaging/format/EncodedPicture.h"
#include "imaging/io/FileContents.h"

namespace tavistry {

// The BMP picture held in file, its headers, masks and colour table checked (a
// zero-byte file is an empty 0 x 0 picture). Throws ImagingError
// "ビットマップイメージが不正です" or "ストリームからの読み込みエラー".
std::unique_ptr<EncodedPicture> OpenBmpPicture(FileBytes file);

}  // namespace tavistry
