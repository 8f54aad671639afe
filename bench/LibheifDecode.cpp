// The least a program must do to read a HEIC file with libheif: the file
// read, its primary image decoded to 8-bit interleaved RGB with libheif's
// default settings (its own decoding threads included), one byte of each row
// read so that nothing is left undone. The yardstick of run-heic.sh.
// Usage: tavistry-bench-libheif FILE
#include <libheif/heif.h>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavistry-bench-libheif FILE\n");
    return 2;
  }
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  heif_error error = heif_context_read_from_file(context, argv[1], nullptr);
  if (error.code == heif_error_Ok)
    error = heif_context_get_primary_image_handle(context, &handle);
  if (error.code == heif_error_Ok) {
    error = heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                              nullptr);
  }
  if (error.code != heif_error_Ok) {
    std::fprintf(stderr, "tavistry-bench-libheif: %s\n", error.message);
    return 1;
  }
  int stride = 0;
  const std::uint8_t* plane =
      heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  unsigned sum = 0;
  for (int y = 0; y < heif_image_get_height(image, heif_channel_interleaved); ++y)
    sum += plane[static_cast<long>(y) * stride];
  std::printf("%u\n", sum);
  heif_image_release(image);
  heif_image_handle_release(handle);
  heif_context_free(context);
  return 0;
}
