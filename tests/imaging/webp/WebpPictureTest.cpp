// WebP pictures as a slot and the sheet read them: the size from the header,
// the pixels libwebp itself decodes (alpha blended over white) brought to any
// size as StretchBitmap brings them, an animation's first frame on its
// canvas, and the ICC profile the file carries.
#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "imaging/decode/Picture.h"
#include "imaging/pipeline/DecodeToSize.h"
#include "imaging/pipeline/StretchPicture.h"
#include "imaging/resample/StretchUtils.h"
#include "support/ColourProfileFixtures.h"
#include "support/TemporaryFolder.h"
#include "support/WebpFixtures.h"

namespace tavistry {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::RgbaPixels;
using test::WebpCoding;

// The blend over white that every picture with alpha is drawn with, written
// out here as the rule reads.
std::uint8_t OverWhite(std::uint8_t c, std::uint8_t a) {
  return static_cast<std::uint8_t>((c * a + 255 * (255 - a) + 127) / 255);
}

// BGRA rows (stride 4 x width) blended over white into a 24-bit bitmap.
Bitmap BlendedBitmap(const std::uint8_t* bgra, int width, int height) {
  Bitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* in = bgra + 4 * static_cast<std::size_t>(y) * width;
    std::uint8_t* out = bitmap.row(y);
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c)
        out[3 * x + c] = OverWhite(in[4 * x + c], in[4 * x + 3]);
    }
  }
  return bitmap;
}

// libwebp's own decode of a still file, blended over white.
Bitmap LibwebpDecode(const Bytes& file) {
  int width = 0, height = 0;
  std::uint8_t* bgra = WebPDecodeBGRA(file.data(), file.size(), &width, &height);
  EXPECT_NE(bgra, nullptr);
  Bitmap bitmap = BlendedBitmap(bgra, width, height);
  WebPFree(bgra);
  return bitmap;
}

// libwebp's own first frame of an animation on its canvas, blended over white.
Bitmap LibwebpFirstFrame(const Bytes& file) {
  const WebPData data{file.data(), file.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_BGRA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  EXPECT_NE(decoder, nullptr);
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  EXPECT_NE(WebPAnimDecoderGetNext(decoder, &canvas, &timestamp), 0);
  Bitmap bitmap = BlendedBitmap(canvas, static_cast<int>(info.canvas_width),
                                static_cast<int>(info.canvas_height));
  WebPAnimDecoderDelete(decoder);
  return bitmap;
}

// RGBA pixels blended over white.
Bitmap BlendedPixels(const RgbaPixels& pixels) {
  std::vector<std::uint8_t> bgra(pixels.rgba);
  for (std::size_t i = 0; i < bgra.size(); i += 4)
    std::swap(bgra[i], bgra[i + 2]);
  return BlendedBitmap(bgra.data(), pixels.width, pixels.height);
}

void ExpectSamePixels(const Bitmap& actual, const Bitmap& expected) {
  ASSERT_EQ(actual.width(), expected.width());
  ASSERT_EQ(actual.height(), expected.height());
  ASSERT_EQ(actual.pixelFormat(), PixelFormat::Bgr24);
  for (std::int32_t y = 0; y < actual.height(); ++y) {
    ASSERT_EQ(std::memcmp(actual.row(y), expected.row(y), 3 * std::size_t(actual.width())), 0)
        << "row " << y;
  }
}

Picture Loaded(const test::TemporaryFolder& folder, const std::string& name, const Bytes& file) {
  Picture picture;
  picture.loadFromFile(folder.write(name, file));
  return picture;
}

struct StillCase {
  std::string name;
  Bytes file;
};

std::vector<StillCase> StillCases() {
  std::vector<StillCase> cases;
  for (const WebpCoding coding : {WebpCoding::Lossy, WebpCoding::Lossless}) {
    for (const bool alpha : {false, true}) {
      const std::string name = std::string(coding == WebpCoding::Lossy ? "lossy" : "lossless") +
                               (alpha ? "-alpha" : "") + ".webp";
      cases.push_back({name, test::EncodeWebp(test::PatternRgba(75, 61, 5, alpha), coding, alpha)});
    }
  }
  return cases;
}

TEST(WebpPicture, SizeComesFromTheHeader) {
  const test::TemporaryFolder folder;
  const Bytes lossy =
      test::EncodeWebp(test::PatternRgba(75, 61, 1, false), WebpCoding::Lossy, false);
  // The frame header of a simple lossy file ends 30 bytes in: nothing of its
  // pixels is needed to tell the size.
  const Bytes headerOnly(lossy.begin(), lossy.begin() + 30);
  const struct {
    std::string name;
    Bytes file;
    std::int32_t width, height;
  } cases[] = {
      {"lossy.webp", lossy, 75, 61},
      {"header-only.webp", headerOnly, 75, 61},
      {"lossless-alpha.webp",
       test::EncodeWebp(test::PatternRgba(31, 45, 2, true), WebpCoding::Lossless, true), 31, 45},
      {"animation.webp",
       test::EncodeWebpAnimation(
           {test::PatternRgba(40, 30, 3, true), test::PatternRgba(40, 30, 4, false)},
           WebpCoding::Lossy),
       40, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture picture = Loaded(folder, c.name, c.file);
    EXPECT_EQ(picture.width(), c.width);
    EXPECT_EQ(picture.height(), c.height);
  }
}

// Whole, reduced (streamed through the reduction), reduced to a thin strip and
// enlarged: each what StretchBitmap makes of libwebp's own decode.
TEST(WebpPicture, PixelsAreLibwebpsOwnDecodeStretched) {
  const test::TemporaryFolder folder;
  const struct {
    std::int32_t width, height;
  } sizes[] = {{75, 61}, {30, 20}, {7, 61}, {1, 9}, {120, 97}};
  for (const StillCase& c : StillCases()) {
    const Bitmap decoded = LibwebpDecode(c.file);
    for (const auto& size : sizes) {
      SCOPED_TRACE(c.name + " at " + std::to_string(size.width) + " x " +
                   std::to_string(size.height));
      Bitmap expected = decoded;
      StretchBitmap(&expected, size.width, size.height);
      Picture streamed = Loaded(folder, c.name, c.file);
      ExpectSamePixels(StretchPicture(streamed, size.width, size.height), expected);
      Picture fitted = Loaded(folder, c.name, c.file);
      ExpectSamePixels(DecodeToSize(fitted, size.width, size.height, SizeRule::Exact), expected);
      EXPECT_TRUE(streamed.warnings().empty());
    }
  }
}

// Every alpha value, each over several colours, in a lossless file that keeps
// the samples exactly.
TEST(WebpPicture, AlphaIsBlendedOverWhite) {
  const test::TemporaryFolder folder;
  const RgbaPixels pixels = test::PatternRgba(256, 8, 7, true);
  Picture picture =
      Loaded(folder, "alpha.webp", test::EncodeWebp(pixels, WebpCoding::Lossless, true));
  Bitmap copy;
  picture.copyTo(copy);
  ASSERT_EQ(copy.width(), 256);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint8_t* rgba = &pixels.rgba[4 * (std::size_t(y) * pixels.width + x)];
      const std::uint8_t* bgr = copy.row(y) + 3 * x;
      ASSERT_EQ(bgr[0], OverWhite(rgba[2], rgba[3])) << x << ", " << y;
      ASSERT_EQ(bgr[1], OverWhite(rgba[1], rgba[3])) << x << ", " << y;
      ASSERT_EQ(bgr[2], OverWhite(rgba[0], rgba[3])) << x << ", " << y;
    }
  }
}

// The first frame keeps only its visible part: it lies at an offset on a
// canvas that is transparent around it, below a transparent band or at the
// top.
TEST(WebpPicture, AnAnimationShowsItsFirstFrameOnItsCanvas) {
  const test::TemporaryFolder folder;
  const struct {
    int left, right, top;  // the first frame's visible columns and first visible row
  } visible[] = {{10, 40, 12}, {10, 40, 0}};
  const RgbaPixels second = test::PatternRgba(48, 36, 9, false);
  for (const auto& part : visible) {
    RgbaPixels first = test::PatternRgba(48, 36, 8, true);
    for (int y = 0; y < first.height; ++y) {
      for (int x = 0; x < first.width; ++x) {
        if (x < part.left || x >= part.right || y < part.top)
          first.rgba[4 * (std::size_t(y) * first.width + x) + 3] = 0;
      }
    }
    for (const WebpCoding coding : {WebpCoding::Lossless, WebpCoding::Lossy}) {
      SCOPED_TRACE((coding == WebpCoding::Lossy ? "lossy from row " : "lossless from row ") +
                   std::to_string(part.top));
      const Bytes file = test::EncodeWebpAnimation({first, second}, coding);
      const Bitmap expected = LibwebpFirstFrame(file);
      if (coding == WebpCoding::Lossless)
        ExpectSamePixels(expected, BlendedPixels(first));
      Picture picture = Loaded(folder, "animation.webp", file);
      Bitmap copy;
      picture.copyTo(copy);
      ExpectSamePixels(copy, expected);
      Picture reduced = Loaded(folder, "animation.webp", file);
      Bitmap stretched = expected;
      StretchBitmap(&stretched, 20, 15);
      ExpectSamePixels(StretchPicture(reduced, 20, 15), stretched);
    }
  }
}

TEST(WebpPicture, TheIccProfileComesWithTheHeader) {
  const test::TemporaryFolder folder;
  const Bytes profile = test::DisplayP3Profile();
  const Bytes lossy =
      test::EncodeWebp(test::PatternRgba(20, 10, 1, false), WebpCoding::Lossy, false);
  const Bytes lossless =
      test::EncodeWebp(test::PatternRgba(20, 10, 1, true), WebpCoding::Lossless, true);
  const Bytes animation = test::EncodeWebpAnimation(
      {test::PatternRgba(20, 10, 1, true), test::PatternRgba(20, 10, 2, true)}, WebpCoding::Lossy);
  const struct {
    std::string name;
    Bytes file;
    bool tagged;
  } cases[] = {
      {"lossy.webp", lossy, false},
      {"tagged-lossy.webp", test::WithWebpIccProfile(lossy, profile), true},
      {"tagged-lossless.webp", test::WithWebpIccProfile(lossless, profile), true},
      {"animation.webp", animation, false},
      {"tagged-animation.webp", test::WithWebpIccProfile(animation, profile), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture = Loaded(folder, c.name, c.file);
    const ColourDescription description = picture.colourDescription();
    if (!c.tagged) {
      EXPECT_TRUE(std::holds_alternative<std::monostate>(description));
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<IccProfile>(description));
    EXPECT_EQ(std::get<IccProfile>(description).bytes, profile);
    EXPECT_EQ(picture.colours(), PictureColours::Rgb);
    // The pixels stay as stored: the profile changes nothing in the decode.
    Bitmap copy;
    picture.copyTo(copy);
    EXPECT_EQ(copy.width(), 20);
  }
}

}  // namespace
}  // namespace tavistry
