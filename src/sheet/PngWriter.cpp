// The libpng writer behind EncodePng: an in-memory sink and one setjmp
// boundary that turns libpng's error exit into a C++ exception in our frame.
#include "sheet/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>

#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

constexpr std::size_t kMaxMessage = 255;

struct WriteState {
  std::vector<std::uint8_t>* output;
  std::string error;  // libpng's message, or empty
  bool outOfMemory = false;
};

WriteState* StateOf(png_structp png) {
  return static_cast<WriteState*>(png_get_io_ptr(png));
}

// Appending may fail; the failure goes back through libpng's own error exit
// because no exception may cross libpng's C frames.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  WriteState* state = StateOf(png);
  try {
    state->output->insert(state->output->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    state->outOfMemory = true;
    png_error(png, "out of memory");
  }
}

void FlushNothing(png_structp) {}

void RecordError(png_structp png, png_const_charp message) {
  auto* state = static_cast<WriteState*>(png_get_error_ptr(png));
  // The buffer was reserved beforehand: assigning at most that much cannot
  // allocate, so nothing can throw here.
  if (state->error.empty())
    state->error.assign(message, ::strnlen(message, kMaxMessage));
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Runs libpng from create to destroy; returns false after an error. Only
// trivially destructible objects live in this frame across setjmp.
bool RunPngWriter(const Bitmap& bitmap, WriteState& state) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, RecordError, IgnoreWarning);
  if (png == nullptr) {
    state.outOfMemory = true;
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, info == nullptr ? nullptr : &info);
    if (info == nullptr)
      state.outOfMemory = true;
    return false;
  }

  png_set_write_fn(png, &state, AppendToVector, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width()),
               static_cast<png_uint_32>(bitmap.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_set_bgr(png);  // our rows are blue, green, red
  for (std::int32_t y = 0; y < bitmap.height(); ++y)
    png_write_row(png, bitmap.row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Bitmap& bitmap) {
  if (bitmap.pixelFormat() != PixelFormat::Bgr24 || bitmap.empty())
    throw AssertionFailure();
  std::vector<std::uint8_t> output;
  WriteState state{&output, {}, false};
  state.error.reserve(kMaxMessage);
  if (!RunPngWriter(bitmap, state)) {
    if (state.outOfMemory)
      throw std::bad_alloc();
    throw ImagingError("PNG: " + state.error);
  }
  return output;
}

}  // namespace tavistry
