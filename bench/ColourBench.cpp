// Google Benchmark of the colour conversion to sRGB: planning a Display P3
// conversion (the profile built, the transform made), and applying it to a
// fitted 480 x 320 picture, to a 6000 x 4000 one for scale, and to a gray
// picture through its level table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <variant>

#include "imaging/bitmap/Bitmap.h"
#include "imaging/colour/ColourPlan.h"

namespace tavistry {
namespace {

// Display P3 with the sRGB curve, as phones tag their photographs.
constexpr NclxColours kDisplayP3{nclx::kPrimariesDisplayP3, nclx::kTransferSrgb, 6, true};
// Gray with a 2.2 gamma.
constexpr NclxColours kGamma22{nclx::kPrimariesUnspecified, nclx::kTransferGamma22, 6, true};

// Varied colours, so no run of equal pixels flatters the transform.
Bitmap Picture(std::int32_t width, std::int32_t height) {
  Bitmap bitmap(width, height, PixelFormat::Bgr24, Bitmap::Fill::Uninitialised);
  std::uint32_t state = 12345;
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.row(y);
    for (std::int32_t i = 0; i < 3 * width; ++i) {
      state = state * 1664525u + 1013904223u;
      row[i] = static_cast<std::uint8_t>(state >> 24);
    }
  }
  return bitmap;
}

ColourConversion Planned(const NclxColours& nclx, PictureColours colours) {
  ColourPlan plan = PlanColourConversion(nclx, colours);
  return std::get<ColourConversion>(std::move(plan));
}

void BM_PlanDisplayP3(benchmark::State& state) {
  for (auto _ : state) {
    ColourPlan plan = PlanColourConversion(kDisplayP3, PictureColours::Rgb);
    benchmark::DoNotOptimize(plan);
  }
}
BENCHMARK(BM_PlanDisplayP3)->Unit(benchmark::kMicrosecond);

// Each run converts the picture the previous run left: the work is the same.
void BM_ApplyDisplayP3(benchmark::State& state) {
  const ColourConversion conversion = Planned(kDisplayP3, PictureColours::Rgb);
  Bitmap picture =
      Picture(static_cast<std::int32_t>(state.range(0)), static_cast<std::int32_t>(state.range(1)));
  for (auto _ : state) {
    conversion.apply(picture);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_ApplyDisplayP3)->Args({480, 320})->Args({6000, 4000})->Unit(benchmark::kMillisecond);

void BM_ApplyGrayGamma22(benchmark::State& state) {
  const ColourConversion conversion = Planned(kGamma22, PictureColours::Gray);
  Bitmap picture = Picture(480, 320);
  for (auto _ : state) {
    conversion.apply(picture);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 480 * 320);
}
BENCHMARK(BM_ApplyGrayGamma22)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavistry

BENCHMARK_MAIN();
