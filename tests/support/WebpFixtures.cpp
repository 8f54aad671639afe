// Writing test WebP files through libwebp's encoders and mux library.
#include "support/WebpFixtures.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "support/ColourProfileFixtures.h"
#include "support/TestBitmaps.h"

namespace tavistry::test {
namespace {

// Passed to the lossy still encoders and to the animation encoder's config.
constexpr float kLossyQuality = 80;
constexpr int kFrameMilliseconds = 100;

// libwebp's simple encoders report failure as a size of 0. On success, the buffer they allocated
// is copied out and released with WebPFree.
std::vector<std::uint8_t> TakeOutput(std::uint8_t* output, std::size_t size) {
  if (output == nullptr || size == 0)
    throw std::runtime_error("libwebp could not encode the fixture");
  std::vector<std::uint8_t> file(output, output + size);
  WebPFree(output);
  return file;
}

// Least significant byte first, as RIFF sizes and the VP8L header are stored: 33 becomes 21 00 00
// 00. at + 3 must lie inside bytes, since operator[] does not check.
void StoreLittleEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Copies the bytes out, then WebPDataClear releases libwebp's buffer and resets data.
std::vector<std::uint8_t> TakeData(WebPData& data) {
  std::vector<std::uint8_t> file(data.bytes, data.bytes + data.size);
  WebPDataClear(&data);
  return file;
}

// Deleters for unique_ptr, so the encoder and the mux are released on every exit, the throws
// included.
struct AnimEncoderDelete {
  void operator()(WebPAnimEncoder* encoder) const noexcept { WebPAnimEncoderDelete(encoder); }
};
struct MuxDelete {
  void operator()(WebPMux* mux) const noexcept { WebPMuxDelete(mux); }
};

// A first frame with transparent margins (the animation encoder keeps only
// its middle) and a second one covering the canvas.
std::vector<RgbaPixels> TwoFrames(int width, int height) {
  RgbaPixels first = PatternRgba(width, height, 11, false);
  // With width 24 and height 18, the margin is x < 6, x >= 18 or y < 6, which leaves a 12 by 12
  // opaque middle. Byte 3 of each pixel is its alpha.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool margin = x < width / 4 || x >= width * 3 / 4 || y < height / 3;
      if (margin)
        first.rgba[4 * (static_cast<std::size_t>(y) * width + x) + 3] = 0;
    }
  }
  return {first, PatternRgba(width, height, 12, true)};
}

}  // namespace

RgbaPixels PatternRgba(int width, int height, std::uint32_t seed, bool withAlpha) {
  // PatternBitmap stores blue, green, red. PixelAt turns each pixel back into an Rgb, so the rows
  // come out as red, green, blue, alpha.
  const Bitmap colours = PatternBitmap(width, height, seed);
  RgbaPixels pixels{width, height, {}};
  pixels.rgba.reserve(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb colour = PixelAt(colours, x, y);
      // For x = 3, y = 2 the alpha is (3 + 74) & 0xFF = 77. Without withAlpha, every pixel is 255.
      const auto alpha = static_cast<std::uint8_t>(withAlpha ? (x + 37 * y) & 0xFF : 0xFF);
      pixels.rgba.insert(pixels.rgba.end(), {colour.red, colour.green, colour.blue, alpha});
    }
  }
  return pixels;
}

std::vector<std::uint8_t> EncodeWebp(const RgbaPixels& pixels, WebpCoding coding, bool withAlpha) {
  std::uint8_t* output = nullptr;
  std::size_t size = 0;
  const bool lossless = coding == WebpCoding::Lossless;
  if (withAlpha) {
    const int stride = 4 * pixels.width;
    size = lossless ? WebPEncodeLosslessRGBA(pixels.rgba.data(), pixels.width, pixels.height,
                                             stride, &output)
                    : WebPEncodeRGBA(pixels.rgba.data(), pixels.width, pixels.height, stride,
                                     kLossyQuality, &output);
  } else {
    std::vector<std::uint8_t> rgb;
    // Drops every fourth byte, the alpha, leaving packed RGB rows of 3 * width bytes: 69 for a
    // width of 23.
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
      rgb.insert(rgb.end(), pixels.rgba.begin() + i, pixels.rgba.begin() + i + 3);
    const int stride = 3 * pixels.width;
    size = lossless
               ? WebPEncodeLosslessRGB(rgb.data(), pixels.width, pixels.height, stride, &output)
               : WebPEncodeRGB(rgb.data(), pixels.width, pixels.height, stride, kLossyQuality,
                               &output);
  }
  return TakeOutput(output, size);
}

std::vector<std::uint8_t> EncodeWebpAnimation(const std::vector<RgbaPixels>& frames,
                                              WebpCoding coding) {
  if (frames.empty())
    throw std::invalid_argument("an animation needs frames");
  WebPAnimEncoderOptions options;
  WebPConfig config;
  // Both Init calls return 0 when the headers' ABI version does not match the linked library.
  if (WebPAnimEncoderOptionsInit(&options) == 0 || WebPConfigInit(&config) == 0)
    throw std::runtime_error("libwebp's headers and library differ");
  config.lossless = coding == WebpCoding::Lossless ? 1 : 0;
  config.quality = kLossyQuality;
  // The canvas takes the first frame's size.
  const std::unique_ptr<WebPAnimEncoder, AnimEncoderDelete> encoder(
      WebPAnimEncoderNew(frames[0].width, frames[0].height, &options));
  int timestamp = 0;
  for (const RgbaPixels& frame : frames) {
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.width = frame.width;
    picture.height = frame.height;
    // use_argb makes the picture hold ARGB, which WebPPictureImportRGBA fills from the RGBA rows.
    // The picture is freed before any failure is reported.
    picture.use_argb = 1;
    const bool added = WebPPictureImportRGBA(&picture, frame.rgba.data(), 4 * frame.width) != 0 &&
                       WebPAnimEncoderAdd(encoder.get(), &picture, timestamp, &config) != 0;
    WebPPictureFree(&picture);
    if (!added)
      throw std::runtime_error("libwebp could not add a frame");
    // Frames land at 0, 100, 200 ms and so on.
    timestamp += kFrameMilliseconds;
  }
  WebPData data;
  WebPDataInit(&data);
  // A null picture at the final timestamp ends the animation and gives the last frame its
  // duration: 100 ms for a second frame added at 100. Assemble then writes the whole file into
  // data.
  if (WebPAnimEncoderAdd(encoder.get(), nullptr, timestamp, nullptr) == 0 ||
      WebPAnimEncoderAssemble(encoder.get(), &data) == 0) {
    throw std::runtime_error("libwebp could not assemble the animation");
  }
  return TakeData(data);
}

std::vector<std::uint8_t> WithWebpIccProfile(const std::vector<std::uint8_t>& file,
                                             const std::vector<std::uint8_t>& profile) {
  const WebPData bitstream{file.data(), file.size()};
  // A copy_data of 1 makes the mux keep its own copies of file and profile, so neither vector has
  // to outlive it. The null mux is tested first, so the later calls never receive it.
  const std::unique_ptr<WebPMux, MuxDelete> mux(WebPMuxCreate(&bitstream, 1));
  const WebPData chunk{profile.data(), profile.size()};
  WebPData assembled;
  WebPDataInit(&assembled);
  if (mux == nullptr || WebPMuxSetChunk(mux.get(), "ICCP", &chunk, 1) != WEBP_MUX_OK ||
      WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) {
    throw std::runtime_error("libwebp's mux library could not add the profile");
  }
  return TakeData(assembled);
}

std::vector<std::uint8_t> WebpLosslessHeader(std::uint32_t width, std::uint32_t height,
                                             std::uint32_t version) {
  // RIFF tag, RIFF size at 4, WEBP, VP8L tag, chunk size at 16, the 0x2F signature at 20, then
  // four bytes from 21 for the packed header.
  std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0,    'W', 'E', 'B', 'P', 'V',
                                    'P', '8', 'L', 0,   0, 0, 0, 0x2F, 0,   0,   0,   0};
  constexpr std::size_t kRiffSizeAt = 4, kChunkSizeAt = 16, kSizeBitsAt = 21;
  // 14 bits of width - 1, 14 of height - 1, bit 28 left clear, and the version from bit 29. Width
  // 100, height 50 gives 99 | 49 << 14 = 802915.
  StoreLittleEndian32(file, kSizeBitsAt, (width - 1) | (height - 1) << 14 | version << 29);
  // 16 filler bytes make 41 in all. The chunk size counts from byte 20 (21) and the RIFF size from
  // byte 8 (33).
  file.resize(file.size() + 16, 0x55);
  StoreLittleEndian32(file, kChunkSizeAt, static_cast<std::uint32_t>(file.size() - 20));
  StoreLittleEndian32(file, kRiffSizeAt, static_cast<std::uint32_t>(file.size() - 8));
  return file;
}

std::vector<std::uint8_t> WithSpoiltWebpData(std::vector<std::uint8_t> file) {
  constexpr std::size_t kDataAt = 30;  // after the chunk's header and the bitstream's 5 bytes
  // The loop stops at the file's end, so a file under 40 bytes is spoilt over fewer bytes, and one
  // of 30 bytes or fewer is not changed at all.
  for (std::size_t i = kDataAt; i < kDataAt + 10 && i < file.size(); ++i)
    file[i] = 0xFF;
  return file;
}

std::vector<NamedFile> WebpSeedFiles() {
  std::vector<NamedFile> files;
  // The push order fixes the indices used below: files[0] lossy, files[1] lossy-alpha, files[2]
  // lossless, files[3] lossless-alpha.
  for (const WebpCoding coding : {WebpCoding::Lossy, WebpCoding::Lossless}) {
    const std::string name = coding == WebpCoding::Lossy ? "lossy" : "lossless";
    for (const bool alpha : {false, true}) {
      files.push_back({name + (alpha ? "-alpha" : "") + ".webp",
                       EncodeWebp(PatternRgba(23, 17, 3, alpha), coding, alpha)});
    }
  }
  files.push_back({"animation.webp", EncodeWebpAnimation(TwoFrames(24, 18), WebpCoding::Lossless)});
  files.push_back({"display-p3.webp", WithWebpIccProfile(files[0].bytes, DisplayP3Profile())});
  // Its alpha data there, its extended header's flag for it not set: libwebp
  // goes by the data.
  std::vector<std::uint8_t> unflagged = files[1].bytes;
  constexpr std::size_t kFlagsAt = 20;
  constexpr std::uint8_t kAlphaFlag = 0x10;
  // Byte 20 is the first payload byte after the 12-byte RIFF header and the 8-byte chunk header:
  // the extended header's flags in a lossy file with alpha. at() throws if the file is shorter.
  unflagged.at(kFlagsAt) &= static_cast<std::uint8_t>(~kAlphaFlag);
  files.push_back({"alpha-unflagged.webp", std::move(unflagged)});
  // Its chunk's size and the RIFF size 16 bytes short of the lossless data
  // that follows: libwebp reads on past the chunk when given the file whole,
  // stops at its end when given it in small steps.
  std::vector<std::uint8_t> shortChunk = files[2].bytes;
  constexpr std::size_t kRiffSizeAt = 4, kChunkSizeAt = 16;
  // Each size is read little-endian, lowered by 16 and written back, so the RIFF size and the
  // chunk size shrink by the same amount.
  for (const std::size_t at : {kRiffSizeAt, kChunkSizeAt}) {
    std::uint32_t size = 0;
    for (std::size_t i = 0; i < 4; ++i)
      size |= std::uint32_t{shortChunk.at(at + i)} << (8 * i);
    StoreLittleEndian32(shortChunk, at, size - 16);
  }
  files.push_back({"lossless-short-chunk.webp", std::move(shortChunk)});
  // An animation whose last frame's chunk claims more than the file holds:
  // libwebp's demux library refuses the file once it reads that far.
  std::vector<RgbaPixels> frames = TwoFrames(24, 18);
  frames.push_back(PatternRgba(24, 18, 13, true));
  std::vector<std::uint8_t> badTail = EncodeWebpAnimation(frames, WebpCoding::Lossless);
  const std::string_view frameChunk = "ANMF";
  // find_end locates the last ANMF tag in the file. Its 4-byte size field follows the tag, hence
  // the + 4.
  auto last = std::find_end(badTail.begin(), badTail.end(), frameChunk.begin(), frameChunk.end());
  StoreLittleEndian32(badTail, static_cast<std::size_t>(last - badTail.begin()) + 4, 0x7FFFFFF0);
  files.push_back({"animation-bad-tail.webp", std::move(badTail)});
  return files;
}

}  // namespace tavistry::test
