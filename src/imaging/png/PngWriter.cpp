// The libpng writer behind EncodePng: an in-memory sink, and the whole run
// behind one setjmp boundary (LibpngBoundary.h) that turns libpng's error exit
// into a C++ exception in our frame.
#include "imaging/png/PngWriter.h"

#include <new>
#include <string>

#include "LibpngBoundary.h"
#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

static_assert(kMaxPngSide == PNG_UINT_31_MAX);

struct WriteState {
  std::vector<std::uint8_t>* output;
  bool outOfMemory = false;
};

WriteState* StateOf(png_structp png) {
  return static_cast<WriteState*>(png_get_io_ptr(png));
}

// Appends length bytes from data to output; false when there is no memory for
// them. The caller takes libpng's error exit only after this has returned:
// the exit jumps, and a jump out of a catch block would leave the handler
// without ending it, so the caught exception would stay the current one.
bool TryAppend(std::vector<std::uint8_t>& output, const std::uint8_t* data,
               std::size_t length) noexcept {
  try {
    output.insert(output.end(), data, data + length);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Appending may fail; the failure goes back through libpng's own error exit
// because no exception may cross libpng's C frames.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  WriteState* state = StateOf(png);
  if (!TryAppend(*state->output, data, length)) {
    state->outOfMemory = true;
    png_error(png, "out of memory");
  }
}

void FlushNothing(png_structp) {}

// Runs libpng from create to destroy; returns false after an error, whose
// message is then in error. Only trivially destructible objects live in the
// guarded lambda, so the jump back from libpng skips no destructor.
bool RunPngWriter(const Bitmap& bitmap, WriteState& state, LibpngErrorMessage& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, JumpBackFromLibpng,
                                            IgnoreLibpngWarning);
  if (png == nullptr) {
    state.outOfMemory = true;
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    state.outOfMemory = true;
    return false;
  }
  const bool written = CallLibpng(png, [&] {
    // libpng's writer refuses more than a million rows unless told otherwise;
    // every sheet a PNG header can describe is written.
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_set_write_fn(png, &state, AppendToVector, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width()),
                 static_cast<png_uint_32>(bitmap.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);  // our rows are blue, green, red
    for (std::int32_t y = 0; y < bitmap.height(); ++y)
      png_write_row(png, bitmap.row(y));
    png_write_end(png, info);
  });
  png_destroy_write_struct(&png, &info);
  return written;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap) {
  if (bitmap.pixelFormat() != PixelFormat::Bgr24 || bitmap.empty())
    throw AssertionFailure();
  std::vector<std::uint8_t> output;
  WriteState state{&output, false};
  LibpngErrorMessage error;
  if (!RunPngWriter(bitmap, state, error)) {
    if (state.outOfMemory)
      throw std::bad_alloc();
    throw ImagingError({ImagingFailure::EncoderFailure, PictureFormat::Png, error.text});
  }
  return output;
}

}  // namespace tavistry
