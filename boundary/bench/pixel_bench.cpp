// What a pixel of the graphics device costs beside the plain store and load it stands for, and a
// solid row beside memset. Headless, without a watch: the figures of a program drawing at speed.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "boundary/frontends/headless.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"

namespace {

constexpr int Width = 640, Height = 480;

void StartGraphics(std::ostream& out) {
    pc::StartMachine(pc::MakeHeadless({"", "", &out, &out, true}));
    int16_t driver = pc::VGA, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "");
}

// The whole screen, pixel by pixel, row by row.
void PutPixelScreen(benchmark::State& state) {
    std::ostringstream out;
    StartGraphics(out);
    uint16_t colour = 1;
    for (auto _ : state) {
        for (int16_t y = 0; y < Height; ++y)
            for (int16_t x = 0; x < Width; ++x) pc::PutPixel(x, y, colour);
        colour = uint16_t(colour % 15 + 1);
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(PutPixelScreen);

// The same stores into plain memory, clipped to it as the device clips them, each one made (not
// merged into wider ones).
void PlainStoreScreen(benchmark::State& state) {
    std::vector<uint8_t> pixels(size_t(Width) * Height);
    uint8_t colour = 1;
    for (auto _ : state) {
        for (int16_t y = 0; y < Height; ++y) {
            for (int16_t x = 0; x < Width; ++x) {
                benchmark::DoNotOptimize(x);
                if (x >= 0 && y >= 0 && x < Width && y < Height) pixels[size_t(y) * Width + size_t(x)] = colour;
                benchmark::ClobberMemory();
            }
        }
        colour = uint8_t(colour % 15 + 1);
    }
    benchmark::DoNotOptimize(pixels.data());
    state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(PlainStoreScreen);

// The same clipped stores, each through a call that the compiler cannot see into: the least an
// operation that a program calls for each pixel can cost.
[[gnu::noinline]] void StoreCalled(uint8_t* pixels, int16_t x, int16_t y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < Width && y < Height) pixels[size_t(y) * Width + size_t(x)] = colour;
}

void CalledStoreScreen(benchmark::State& state) {
    std::vector<uint8_t> pixels(size_t(Width) * Height);
    uint8_t colour = 1;
    for (auto _ : state) {
        for (int16_t y = 0; y < Height; ++y)
            for (int16_t x = 0; x < Width; ++x) StoreCalled(pixels.data(), x, y, colour);
        colour = uint8_t(colour % 15 + 1);
    }
    benchmark::DoNotOptimize(pixels.data());
    state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(CalledStoreScreen);

void GetPixelScreen(benchmark::State& state) {
    std::ostringstream out;
    StartGraphics(out);
    for (auto _ : state) {
        for (int16_t y = 0; y < Height; ++y)
            for (int16_t x = 0; x < Width; ++x) benchmark::DoNotOptimize(pc::GetPixel(x, y));
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(GetPixelScreen);

[[gnu::noinline]] uint8_t LoadCalled(const uint8_t* pixels, int16_t x, int16_t y) {
    return x >= 0 && y >= 0 && x < Width && y < Height ? pixels[size_t(y) * Width + size_t(x)] : 0;
}

void CalledLoadScreen(benchmark::State& state) {
    std::vector<uint8_t> pixels(size_t(Width) * Height, 3);
    for (auto _ : state) {
        for (int16_t y = 0; y < Height; ++y)
            for (int16_t x = 0; x < Width; ++x) benchmark::DoNotOptimize(LoadCalled(pixels.data(), x, y));
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(CalledLoadScreen);

void PlainLoadScreen(benchmark::State& state) {
    std::vector<uint8_t> pixels(size_t(Width) * Height, 3);
    benchmark::DoNotOptimize(pixels.data());
    for (auto _ : state) {
        for (int16_t y = 0; y < Height; ++y)
            for (int16_t x = 0; x < Width; ++x) {
                benchmark::DoNotOptimize(x);
                const uint8_t value = x >= 0 && y >= 0 && x < Width && y < Height
                                          ? pixels[size_t(y) * Width + size_t(x)]
                                          : 0;
                benchmark::DoNotOptimize(value);
            }
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(PlainLoadScreen);

// A solid row across the whole screen, as a horizontal line.
void SolidRow(benchmark::State& state) {
    std::ostringstream out;
    StartGraphics(out);
    int16_t y = 0;
    for (auto _ : state) {
        pc::Line(0, y, Width - 1, y);
        y = int16_t((y + 1) % Height);
    }
    state.SetItemsProcessed(state.iterations() * Width);
}
BENCHMARK(SolidRow);

void MemsetRow(benchmark::State& state) {
    std::vector<uint8_t> pixels(size_t(Width) * Height);
    // Of a length not known when compiled, as the device's rows are: the library's memset.
    size_t width = Width;
    benchmark::DoNotOptimize(width);
    size_t y = 0;
    for (auto _ : state) {
        std::memset(pixels.data() + y * width, 15, width);
        benchmark::ClobberMemory();
        y = (y + 1) % Height;
    }
    benchmark::DoNotOptimize(pixels.data());
    state.SetItemsProcessed(state.iterations() * Width);
}
BENCHMARK(MemsetRow);

}  // namespace

BENCHMARK_MAIN();
