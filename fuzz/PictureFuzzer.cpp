// Fuzz target for a picture loaded by its file name's extension, the way a
// slot loads it: the input's first byte picks the extension (PictureExtensions.h),
// the rest is the file. The picture then goes the slot's way: size, JPEG
// scale for the thumbnail box, copy, and the stretch into the box. Failures
// must be ImagingError or std::bad_alloc; a copy must have the size the
// picture reported before it, and the picture decoded straight into the box
// (StretchPicture) must give the bits of the copy stretched.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <string_view>

#include "EveryPixelByte.h"
#include "FuzzTarget.h"
#include "PictureExtensions.h"
#include "imaging/ImagingError.h"
#include "imaging/decode/Picture.h"
#include "imaging/fitting/Fitting.h"
#include "imaging/pipeline/StretchPicture.h"
#include "imaging/resample/StretchUtils.h"

namespace {

constexpr std::int32_t kThumbnailBox = 117;  // the side of a slot's thumbnail box

// Larger copies are correct but slow the search without reaching new code:
// a few header bytes can announce a picture of thousands of pixels a side.
constexpr std::int64_t kMaxCopiedPixels = std::int64_t{1} << 20;

// The folder the input is written to for loading, one per fuzzing process,
// removed when the process ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    path_ = std::string(base != nullptr ? base : "/tmp") + "/tavistry-fuzz-XXXXXX";
    if (::mkdtemp(path_.data()) == nullptr)
      std::abort();
  }
  ~ScratchFolder() { ::rmdir(path_.c_str()); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Writes the bytes to a file named with extension and returns its path.
  std::string write(std::string_view extension, const std::uint8_t* data, std::size_t size) const {
    const std::string path = path_ + "/picture." + std::string(extension);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush())
      std::abort();
    return path;
  }

 private:
  std::string path_;
};

bool SameBitmaps(const tavistry::Bitmap& a, const tavistry::Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height() || a.pixelFormat() != b.pixelFormat() ||
      a.transparent() != b.transparent() || a.transparentColour() != b.transparentColour()) {
    return false;
  }
  const std::size_t bytes = tavistry::RowPixelBytes(a.width(), a.pixelFormat());
  for (std::int32_t y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.row(y), b.row(y), bytes) != 0)
      return false;
  }
  return true;
}

void LoadAsSlot(const std::string& path) {
  tavistry::Picture picture;
  picture.loadFromFile(path);
  if (picture.width() < 0 || picture.height() < 0)
    std::abort();
  tavistry::ChooseJpegScale(picture, kThumbnailBox, kThumbnailBox);
  const std::int32_t width = picture.width(), height = picture.height();
  if (std::int64_t{width} * height > kMaxCopiedPixels)
    return;
  tavistry::Bitmap bitmap;
  picture.copyTo(bitmap);
  if (bitmap.width() != width || bitmap.height() != height)
    std::abort();
  tavistry::fuzz::ReadEveryPixelByte(bitmap);
  std::int32_t fittedWidth = kThumbnailBox, fittedHeight = kThumbnailBox;
  if (tavistry::FitInBox(fittedWidth, fittedHeight, width, height)) {
    tavistry::StretchBitmap(&bitmap, fittedWidth, fittedHeight);
    tavistry::fuzz::ReadEveryPixelByte(bitmap);
    // The slot itself decodes the file again straight into the thumbnail,
    // which must give the bits of the copy stretched.
    tavistry::Picture again;
    again.loadFromFile(path);
    again.setDecodeScale(picture.decodeScale());
    if (!SameBitmaps(tavistry::StretchPicture(again, fittedWidth, fittedHeight), bitmap))
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0)
    return 0;
  static const ScratchFolder folder;
  const std::string path =
      folder.write(tavistry::fuzz::PictureExtensionOf(data[0]), data + 1, size - 1);
  try {
    LoadAsSlot(path);
  } catch (const tavistry::ImagingError&) {
  } catch (const std::bad_alloc&) {
  }
  ::unlink(path.c_str());
  return 0;
}
