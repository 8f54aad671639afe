// Google Benchmark of the resampling passes and of StretchBitmap on a
// photograph-like 6000 x 4000 picture. The picture is read from the binary
// PPM file named by TAVISTRY_STRETCH_PICTURE when that is set (so that a peer
// can be timed on the very same pixels), otherwise made here.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/resample/StretchUtils.h"

namespace tavistry {
namespace {

constexpr std::int32_t kWidth = 6000;
constexpr std::int32_t kHeight = 4000;

// Smooth colour fields, hard-edged blocks and fine grain, from fixed formulas.
Bitmap MakePhotoLike() {
  Bitmap bitmap(kWidth, kHeight, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  std::uint32_t grain = 12345;
  for (std::int32_t y = 0; y < kHeight; ++y) {
    std::uint8_t* row = bitmap.row(y);
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const bool block = ((x / 700) + (y / 500)) % 3 == 0;
      for (int c = 0; c < 3; ++c) {
        grain = grain * 1664525u + 1013904223u;
        const double field = 128 + 70 * std::sin(x / (300.0 + 50 * c)) * std::cos(y / 410.0) +
                             (block ? 40 : -30) + static_cast<int>(grain >> 28) - 8;
        row[3 * x + c] = static_cast<std::uint8_t>(std::clamp(field, 0.0, 255.0));
      }
    }
  }
  return bitmap;
}

// A binary PPM (P6, maxval 255): red, green, blue per pixel.
Bitmap ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxval = 0;
  in >> magic >> width >> height >> maxval;
  in.get();
  if (!in || magic != "P6" || maxval != 255)
    throw std::runtime_error("not a P6 PPM: " + path);
  Bitmap bitmap(width, height, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  std::vector<char> rgb(3 * static_cast<std::size_t>(width));
  for (std::int32_t y = 0; y < height; ++y) {
    in.read(rgb.data(), static_cast<std::streamsize>(rgb.size()));
    std::uint8_t* row = bitmap.row(y);
    for (std::int32_t x = 0; x < width; ++x) {
      row[3 * x + 0] = static_cast<std::uint8_t>(rgb[3 * x + 2]);
      row[3 * x + 1] = static_cast<std::uint8_t>(rgb[3 * x + 1]);
      row[3 * x + 2] = static_cast<std::uint8_t>(rgb[3 * x + 0]);
    }
  }
  if (!in)
    throw std::runtime_error("short PPM: " + path);
  return bitmap;
}

const Bitmap& Photo() {
  static const Bitmap photo = [] {
    const char* path = std::getenv("TAVISTRY_STRETCH_PICTURE");
    return path != nullptr ? ReadPpm(path) : MakePhotoLike();
  }();
  return photo;
}

void SetMegapixels(benchmark::State& state, const Bitmap& source) {
  state.counters["input_MP/s"] = benchmark::Counter(
      static_cast<double>(source.width()) * source.height() * state.iterations() / 1e6,
      benchmark::Counter::kIsRate);
}

// StretchBitmap works in place, so every run needs a fresh copy. Copies are
// taken round-robin from a pool larger than the caches, outside the timing,
// so that each run reads its source from memory as a caller's would.
void BM_StretchBitmap(benchmark::State& state) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto height = static_cast<std::int32_t>(state.range(1));
  std::vector<Bitmap> pool(4, Photo());
  std::size_t next = 0;
  for (auto _ : state) {
    Bitmap& bitmap = pool[next];
    StretchBitmap(&bitmap, width, height);
    benchmark::DoNotOptimize(bitmap.row(0));
    state.PauseTiming();
    bitmap = Photo();
    next = (next + 1) % pool.size();
    state.ResumeTiming();
  }
  SetMegapixels(state, Photo());
}
BENCHMARK(BM_StretchBitmap)
    ->Args({600, 400})
    ->Args({480, 320})
    ->Args({1200, 800})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

using Pass = void (*)(const Bitmap&, Bitmap&, TStretchProgress);

// One pass from a source of the given size to a destination of the given size.
void RunPass(benchmark::State& state, Pass pass, std::int32_t fromWidth, std::int32_t fromHeight,
             std::int32_t toWidth, std::int32_t toHeight) {
  Bitmap source = Photo();
  StretchBitmap(&source, fromWidth, fromHeight);
  Bitmap destination(toWidth, toHeight, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  for (auto _ : state) {
    pass(source, destination, nullptr);
    benchmark::DoNotOptimize(destination.row(0));
  }
  SetMegapixels(state, source);
}

void BM_ReduceWidth(benchmark::State& state) {
  RunPass(state, ReduceWidth, kWidth, kHeight, 600, kHeight);
}
void BM_ReduceHeight(benchmark::State& state) {
  RunPass(state, ReduceHeight, 600, 4000, 600, 400);
}
void BM_EnlargeWidth(benchmark::State& state) {
  RunPass(state, EnlargeWidth, 600, 400, 1800, 400);
}
void BM_EnlargeHeight(benchmark::State& state) {
  RunPass(state, EnlargeHeight, 1800, 400, 1800, 1200);
}
BENCHMARK(BM_ReduceWidth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReduceHeight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EnlargeWidth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EnlargeHeight)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tavistry

BENCHMARK_MAIN();
