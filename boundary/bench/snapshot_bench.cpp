// What writing a snapshot costs: the gallery's pictures written again as PNG files, with the
// size of each file.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "boundary/formats/png.h"

namespace fs = std::filesystem;

namespace {

// Only the PNG writing is timed: the picture is decoded once, before the loop, and each iteration
// writes the same path again.
void WriteSnapshot(benchmark::State& state, const std::string& demo) {
    pc::Image picture;
    if (!pc::ReadPng(RASTERLAB_SOURCE_DIR "/gallery/pictures/" + demo + ".png", picture)) {
        state.SkipWithError("the gallery picture cannot be read");
        return;
    }
    const fs::path file = fs::temp_directory_path() / ("rasterlab-snapshot-bench-" + std::to_string(getpid()) + ".png");
    for (auto _ : state)
        if (!pc::WritePng(file.string(), picture)) state.SkipWithError("the snapshot cannot be written");
    // Measured once the timed loop is over, on the file the last write left, so it has to come
    // before the removal.
    state.counters["bytes"] = double(fs::file_size(file));
    fs::remove(file);
}

}  // namespace

int main(int argc, char** argv) {
    // These are registered at run time, which must happen before RunSpecifiedBenchmarks, as that
    // runs what is registered by then.
    for (const char* demo : {"horizon", "linerast", "seedfill", "shade3d", "clip2d"})
        benchmark::RegisterBenchmark(demo, WriteSnapshot, std::string(demo))->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
