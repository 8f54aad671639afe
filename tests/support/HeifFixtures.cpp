// HEIC and AVIF fixtures encoded and decoded by libheif.
#include "support/HeifFixtures.h"

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace tavistry::test {
namespace {

// libheif's objects, each given back by its own call.
struct ContextFree {
  // Each deleter hands its object back to the libheif call that frees it. The unique_ptr aliases
  // below therefore release contexts, encoders, images and handles on every way out, including the
  // exceptions thrown by Require.
  void operator()(heif_context* context) const noexcept { heif_context_free(context); }
};
struct EncoderRelease {
  void operator()(heif_encoder* encoder) const noexcept { heif_encoder_release(encoder); }
};
struct ImageRelease {
  void operator()(heif_image* image) const noexcept { heif_image_release(image); }
};
struct HandleRelease {
  void operator()(heif_image_handle* handle) const noexcept { heif_image_handle_release(handle); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Encoder = std::unique_ptr<heif_encoder, EncoderRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;

// Turns any libheif result other than heif_error_Ok into a std::runtime_error whose text is what,
// a colon and libheif's own message, so a refused encode or decode ends the test with its reason
// instead of passing unnoticed.
void Require(const heif_error& error, const char* what) {
  if (error.code != heif_error_Ok)
    throw std::runtime_error(std::string(what) + ": " + error.message);
}

// The heif_writer callback: libheif hands it the file's pieces in order, and this appends each to
// the byte vector passed as the user pointer. It reports success every time.
heif_error AppendTo(heif_context*, const void* data, std::size_t size, void* bytes) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(bytes);
  const auto* begin = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), begin, begin + size);
  return {heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// Serialises a context after its encode, through writer version 1 and AppendTo, with bytes as the
// user data that AppendTo casts back.
std::vector<std::uint8_t> WrittenFile(heif_context* context) {
  std::vector<std::uint8_t> bytes;
  heif_writer writer = {1, AppendTo};
  Require(heif_context_write(context, &writer, &bytes), "writing the HEIF file");
  return bytes;
}

// The 8-bit colour of the quadrant (x, y) lies in.
struct Colour8 {
  int red, green, blue;
};
// Splits at half width and half height with integer division, so for a 16-wide image x = 7 is left
// and x = 8 is right; for a width of 5 the right half starts at x = 2 and is the wider one.
Colour8 QuadrantColour(const HeifRecipe& recipe, int x, int y) {
  const bool right = x >= recipe.width / 2, bottom = y >= recipe.height / 2;
  if (!bottom)
    return right ? Colour8{40, 200, 60} : Colour8{220, 40, 40};
  return right ? Colour8{235, 235, 235} : Colour8{40, 60, 210};
}

// Builds one interleaved RGB or RGBA plane at the recipe's depth and fills it from
// HeifPatternSamples, so what WriteHeif encodes is exactly the pattern tests compare against.
Image PatternImage(const HeifRecipe& recipe) {
  const bool high = recipe.bitDepth > 8;
  const heif_chroma chroma =
      high
          ? (recipe.alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
          : (recipe.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
  heif_image* created = nullptr;
  Require(heif_image_create(recipe.width, recipe.height, heif_colorspace_RGB, chroma, &created),
          "creating the image");
  Image image(created);
  Require(heif_image_add_plane(image.get(), heif_channel_interleaved, recipe.width, recipe.height,
                               recipe.bitDepth),
          "adding its plane");
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
  const std::vector<std::uint16_t> samples = HeifPatternSamples(recipe);
  const std::size_t rowSamples = static_cast<std::size_t>(recipe.width) * (recipe.alpha ? 4 : 3);
  for (int y = 0; y < recipe.height; ++y) {
    // Rows are stepped by libheif's stride, which can be wider than a row's samples, while samples
    // is packed at rowSamples per row.
    std::uint8_t* row = plane + static_cast<std::ptrdiff_t>(y) * stride;
    for (std::size_t i = 0; i < rowSamples; ++i) {
      const std::uint16_t value = samples[static_cast<std::size_t>(y) * rowSamples + i];
      // Above 8 bits each sample takes two bytes, low byte first, to match the _LE chroma chosen
      // above: 894 is written as 0x7E, then 0x03.
      if (high) {
        row[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
        row[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
      } else {
        row[i] = static_cast<std::uint8_t>(value);
      }
    }
  }
  return image;
}

// Either box may be set, or both, or neither. The nclx profile is freed by its unique_ptr when its
// block ends, after it has been set on the image.
void SetColourBoxes(heif_image* image, const HeifRecipe& recipe) {
  if (recipe.nclx) {
    std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)> nclx(
        heif_nclx_color_profile_alloc(), heif_nclx_color_profile_free);
    Require(heif_nclx_color_profile_set_color_primaries(nclx.get(), recipe.nclx->primaries),
            "nclx primaries");
    Require(heif_nclx_color_profile_set_transfer_characteristics(nclx.get(), recipe.nclx->transfer),
            "nclx transfer");
    Require(heif_nclx_color_profile_set_matrix_coefficients(nclx.get(), recipe.nclx->matrix),
            "nclx matrix");
    nclx->full_range_flag = recipe.nclx->fullRange ? 1 : 0;
    Require(heif_image_set_nclx_color_profile(image, nclx.get()), "setting the nclx box");
  }
  if (!recipe.icc.empty()) {
    Require(heif_image_set_raw_color_profile(image, "prof", recipe.icc.data(), recipe.icc.size()),
            "setting the prof box");
  }
}

// Picks libheif's encoder for HEVC or AV1; when there is none, Require throws.
Encoder EncoderFor(heif_context* context, HeifCodec codec) {
  heif_encoder* found = nullptr;
  Require(
      heif_context_get_encoder_for_format(
          context, codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1, &found),
      "finding an encoder");
  Encoder encoder(found);
  if (codec == HeifCodec::Av1)
    heif_encoder_set_parameter(encoder.get(), "speed", "8");  // small fixtures, made often
  return encoder;
}

}  // namespace

// Only size and codec are set; every other field keeps HeifRecipe's defaults, so callers change
// the few they need afterwards, as HeifSeedFiles does.
HeifRecipe MakeHeifRecipe(int width, int height, HeifCodec codec) {
  HeifRecipe recipe;
  recipe.width = width;
  recipe.height = height;
  recipe.codec = codec;
  return recipe;
}

std::vector<std::uint16_t> HeifPatternSamples(const HeifRecipe& recipe) {
  const int channels = recipe.alpha ? 4 : 3;
  // Full scale of the depth: 255 for 8 bits, 1023 for 10.
  const int maximum = (1 << recipe.bitDepth) - 1;
  std::vector<std::uint16_t> samples;
  samples.reserve(static_cast<std::size_t>(recipe.width) * recipe.height * channels);
  for (int y = 0; y < recipe.height; ++y) {
    for (int x = 0; x < recipe.width; ++x) {
      const Colour8 colour = QuadrantColour(recipe, x, y);
      // ramp runs from -8 to 7. At x = 1, y = 2 it is (5 + 6) % 16 - 8 = 3, so the top-left red
      // 220 becomes 223, which at 10 bits scales to 223 * 1023 / 255 = 894.
      const int ramp = (x * 5 + y * 3) % 16 - 8;
      for (const int value : {colour.red, colour.green, colour.blue}) {
        const int ramped = std::clamp(value + ramp, 0, 255);
        samples.push_back(static_cast<std::uint16_t>(ramped * maximum / 255));
      }
      if (recipe.alpha)
        samples.push_back(static_cast<std::uint16_t>((y * recipe.width + x) % (maximum + 1)));
    }
  }
  return samples;
}

// The order is encoder settings, then the image with its colour boxes, then the encode options,
// then one encode and one write. The context holds the encoded image until WrittenFile serialises
// it.
std::vector<std::uint8_t> WriteHeif(const HeifRecipe& recipe) {
  const Context context(heif_context_alloc());
  const Encoder encoder = EncoderFor(context.get(), recipe.codec);
  // Lossless and quality exclude each other here: quality is applied only when lossless is off.
  if (recipe.lossless)
    Require(heif_encoder_set_lossless(encoder.get(), 1), "lossless");
  else
    Require(heif_encoder_set_lossy_quality(encoder.get(), recipe.quality), "quality");
  const Image image = PatternImage(recipe);
  SetColourBoxes(image.get(), recipe);
  std::unique_ptr<heif_encoding_options, void (*)(heif_encoding_options*)> options(
      heif_encoding_options_alloc(), heif_encoding_options_free);
  // The EXIF orientation number is passed straight through as libheif's heif_orientation, which
  // uses the same values 1 to 8.
  options->image_orientation = static_cast<heif_orientation>(recipe.orientation);
  // Otherwise libheif 1.15 leaves the nclx box out of HEVC files.
  options->macOS_compatibility_workaround_no_nclx_profile = 0;
  Require(
      heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), nullptr),
      "encoding");
  return WrittenFile(context.get());
}

// The file's bytes are read in place rather than copied, so file must outlive context. Here
// context is declared first and so is destroyed last, after handle and image.
HeifReferenceDecode DecodeWithLibheif(const std::vector<std::uint8_t>& file, bool highBits) {
  const Context context(heif_context_alloc());
  Require(
      heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(), nullptr),
      "reading the file");
  heif_image_handle* primary = nullptr;
  Require(heif_context_get_primary_image_handle(context.get(), &primary), "the primary image");
  const Handle handle(primary);
  const bool alpha = heif_image_handle_has_alpha_channel(primary) != 0;
  const heif_chroma chroma =
      highBits ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
               : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
  std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(
      heif_decoding_options_alloc(), heif_decoding_options_free);
  // Without highBits libheif converts a deeper picture down to 8 bits; with it, samples stay at
  // the file's depth as 16-bit little-endian values.
  options->convert_hdr_to_8bit = highBits ? 0 : 1;
  heif_image* decoded = nullptr;
  Require(heif_decode_image(primary, &decoded, heif_colorspace_RGB, chroma, options.get()),
          "decoding");
  const Image image(decoded);
  HeifReferenceDecode result;
  result.width = heif_image_get_primary_width(decoded);
  result.height = heif_image_get_primary_height(decoded);
  result.channels = alpha ? 4 : 3;
  int stride = 0;
  const std::uint8_t* plane =
      heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
  const std::size_t rowSamples = static_cast<std::size_t>(result.width) * result.channels;
  for (int y = 0; y < result.height; ++y) {
    const std::uint8_t* row = plane + static_cast<std::ptrdiff_t>(y) * stride;
    for (std::size_t i = 0; i < rowSamples; ++i) {
      result.samples.push_back(
          highBits ? static_cast<std::uint16_t>(row[2 * i] | row[2 * i + 1] << 8) : row[i]);
    }
  }
  return result;
}

// Finds the first occurrence of the four type letters anywhere in file, without walking the boxes,
// and steps back over the 4-byte size field. An ftyp found at index 4 gives 0; a match within the
// first 4 bytes has no room for a size field and throws.
std::size_t HeifBoxOffset(const std::vector<std::uint8_t>& file, const char* type) {
  const auto found = std::search(file.begin(), file.end(), type, type + 4);
  if (found == file.end() || found - file.begin() < 4)
    throw std::runtime_error(std::string("no ") + type + " box");
  return static_cast<std::size_t>(found - file.begin()) - 4;
}

std::vector<std::uint8_t> WithClaimedSize(std::vector<std::uint8_t> file, std::uint32_t width,
                                          std::uint32_t height) {
  // Only the part before mdat is searched, so coded data that happens to contain the letters is
  // left alone. HeifBoxOffset throws when there is no mdat.
  const std::size_t end = HeifBoxOffset(file, "mdat");
  const char* type = "ispe";
  for (auto found = std::search(file.begin(), file.begin() + end, type, type + 4);
       found != file.begin() + end;
       found = std::search(found + 4, file.begin() + end, type, type + 4)) {
    // type, version and flags, then each side as 32 bits, big-endian
    auto* side = &*found + 8;
    // Each value goes out most significant byte first: 300 becomes 00 00 01 2C.
    for (const std::uint32_t value : {width, height}) {
      for (int shift = 24; shift >= 0; shift -= 8)
        *side++ = static_cast<std::uint8_t>(value >> shift);
    }
  }
  return file;
}

// One file per feature: alpha, 10 bits, orientation 6, an nclx box, AV1 with alpha, and a 120 x
// 100 grid of 64 x 64 tiles, which rounds up to 2 x 2 tiles.
std::vector<NamedFile> HeifSeedFiles() {
  HeifRecipe alpha = MakeHeifRecipe(16, 16);
  alpha.alpha = true;
  HeifRecipe high = MakeHeifRecipe(16, 12);
  high.bitDepth = 10;
  HeifRecipe turned = MakeHeifRecipe(24, 16);
  turned.orientation = 6;
  HeifRecipe described = MakeHeifRecipe(16, 16);
  described.nclx = HeifNclx{12, 13, 6, true};
  HeifRecipe avif = MakeHeifRecipe(16, 16, HeifCodec::Av1);
  avif.alpha = true;
  return {
      {"plain.heic", WriteHeif(MakeHeifRecipe(16, 16))},
      {"alpha.heic", WriteHeif(alpha)},
      {"ten-bit.heic", WriteHeif(high)},
      {"turned.heic", WriteHeif(turned)},
      {"nclx.heic", WriteHeif(described)},
      {"alpha.avif", WriteHeif(avif)},
      {"grid.heic", WriteHeifGrid(120, 100, 64, 64, 50)},
  };
}

}  // namespace tavistry::test
