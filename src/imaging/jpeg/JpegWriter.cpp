// The libjpeg compressor behind EncodeJpeg: a growable in-memory destination,
// and the whole run behind one setjmp boundary (LibjpegBoundary.h) that turns
// libjpeg's error exit into a C++ exception once control is back in our frame.
#include "imaging/jpeg/JpegWriter.h"

#include <jerror.h>  // its macros use jpeglib.h, which the boundary brings

#include <new>

#include "LibjpegBoundary.h"
#include "imaging/ImagingError.h"

namespace tavistry {
namespace {

static_assert(kMaxJpegSide == JPEG_MAX_DIMENSION);

constexpr std::size_t kInitialOutputBytes = 64 * 1024;

// Appends the compressed data to a std::vector that doubles when full. A failed
// growth is turned into libjpeg's own out-of-memory error, never an exception.
struct VectorDestination {
  jpeg_destination_mgr pub;
  std::vector<std::uint8_t>* output;
};

VectorDestination* DestinationOf(j_compress_ptr cinfo) {
  return reinterpret_cast<VectorDestination*>(cinfo->dest);
}

void PointAtFreeSpace(VectorDestination* destination, std::size_t used) {
  destination->pub.next_output_byte = destination->output->data() + used;
  destination->pub.free_in_buffer = destination->output->size() - used;
}

// Resizes output to bytes; false when there is no memory for it. The caller
// takes libjpeg's error exit only after this has returned: the exit jumps,
// and a jump out of a catch block would leave the handler without ending it,
// so the caught exception would stay the current one for good.
bool TryResize(std::vector<std::uint8_t>& output, std::size_t bytes) noexcept {
  try {
    output.resize(bytes);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void InitDestination(j_compress_ptr cinfo) {
  VectorDestination* destination = DestinationOf(cinfo);
  if (!TryResize(*destination->output, kInitialOutputBytes))
    ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  PointAtFreeSpace(destination, 0);
}

boolean GrowDestination(j_compress_ptr cinfo) {
  VectorDestination* destination = DestinationOf(cinfo);
  // libjpeg calls this only when the whole buffer is full.
  const std::size_t used = destination->output->size();
  if (!TryResize(*destination->output, used * 2))
    ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  PointAtFreeSpace(destination, used);
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  VectorDestination* destination = DestinationOf(cinfo);
  const std::size_t used = destination->output->size() - destination->pub.free_in_buffer;
  destination->output->resize(used);  // shrinking never allocates
}

void ReverseToRgb(const std::uint8_t* bgr, std::uint8_t* rgb, std::int32_t width) noexcept {
  for (std::int32_t x = 0; x < width; ++x, bgr += 3, rgb += 3) {
    rgb[0] = bgr[2];
    rgb[1] = bgr[1];
    rgb[2] = bgr[0];
  }
}

// Runs libjpeg from create to destroy. Returns false when libjpeg failed, with
// its message in trap. Only trivially destructible objects live in the
// guarded lambda, so the jump back from the error exit skips no destructor;
// the buffers and the trap belong to the caller.
bool RunCompressor(const Bitmap& sheet, int quality, std::vector<std::uint8_t>& output,
                   std::uint8_t* rgbRow, JpegErrorTrap& trap) {
  jpeg_compress_struct cinfo{};
  VectorDestination destination{};
  cinfo.err = ArmJpegErrorTrap(trap);
  const bool compressed = CallLibjpeg(trap, [&] {
    jpeg_create_compress(&cinfo);
    destination.pub.init_destination = InitDestination;
    destination.pub.empty_output_buffer = GrowDestination;
    destination.pub.term_destination = TermDestination;
    destination.output = &output;
    cinfo.dest = &destination.pub;

    cinfo.image_width = static_cast<JDIMENSION>(sheet.width());
    cinfo.image_height = static_cast<JDIMENSION>(sheet.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);  // force baseline tables
    jpeg_start_compress(&cinfo, TRUE);        // write all tables

    JSAMPROW rows[1] = {rgbRow};
    while (cinfo.next_scanline < cinfo.image_height) {
      const auto y = static_cast<std::int32_t>(cinfo.next_scanline);
      ReverseToRgb(sheet.row(y), rgbRow, sheet.width());
      jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
  });
  jpeg_destroy_compress(&cinfo);
  return compressed;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Bitmap& sheet, int quality) {
  if (sheet.pixelFormat() != PixelFormat::Bgr24)
    throw AssertionFailure();
  // libjpeg refuses an image without pixels; like the platform's encoder we
  // then produce no data instead of an error.
  if (sheet.empty())
    return {};

  std::vector<std::uint8_t> output;
  std::vector<std::uint8_t> rgbRow(static_cast<std::size_t>(sheet.width()) * 3);
  JpegErrorTrap trap{};
  if (!RunCompressor(sheet, quality, output, rgbRow.data(), trap)) {
    const int code = trap.manager.msg_code;
    if (code == JERR_OUT_OF_MEMORY)
      throw std::bad_alloc();
    ThrowJpegError(code, {ImagingFailure::EncoderFailure, PictureFormat::Jpeg, trap.errorText});
  }
  return output;
}

}  // namespace tavistry
