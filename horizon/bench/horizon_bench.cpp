// The time of one plot, of the whole show, and of the gallery's run with its snapshots, headless.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "boundary/frontends/headless.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"
#include "horizon/program.h"

namespace {

// One PlotSurface for each step of the show, on a screen that is up and cleared.
void BM_PlotSurface(benchmark::State& state) {
    const horizon::ShowStep& step = horizon::Show[size_t(state.range(0))];
    const horizon::ViewSettings view;
    std::ostringstream sink;
    pc::StartMachine(pc::MakeHeadless({"", "", &sink, &sink}));
    int16_t driver = pc::VGA, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "");
    for (auto _ : state) {
        state.PauseTiming();
        pc::ClearDevice();
        state.ResumeTiming();
        horizon::PlotSurface(view, step.function, step.scaleX, step.scaleY, step.scaleZ);
    }
    pc::CloseGraph();
}
BENCHMARK(BM_PlotSurface)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The whole program headless: start-up, the seven surfaces with their prompts and keys, the end.
void BM_WholeShow(benchmark::State& state) {
    std::ostringstream sink;
    for (auto _ : state) {
        pc::StartMachine(pc::MakeHeadless({"abcdefg", "", &sink, &sink}));
        const int code = pc::RunBody(&horizon::Program);
        if (code != 0) state.SkipWithError("the show did not end with exit code 0");
    }
}
BENCHMARK(BM_WholeShow)->Unit(benchmark::kMillisecond);

std::string GalleryScript() {
    std::ifstream file(RASTERLAB_SOURCE_DIR "/gallery/scripts/horizon.txt");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The gallery's script as the gallery runs it: the show with its two snapshots (the gallery's
// and end.png) written as PNGs (argument 1), or taken and not written (0), which leaves the
// time of writing them out.
void BM_GalleryRun(benchmark::State& state) {
    const std::string script = GalleryScript();
    if (script.empty()) state.SkipWithError("the gallery's script of horizon cannot be read");
    std::string folder = (std::filesystem::temp_directory_path() / "rasterlab-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) state.SkipWithError("no temporary folder for the snapshots");
    const bool written = state.range(0) != 0;
    std::ostringstream sink;
    for (auto _ : state) {
        pc::StartMachine(pc::MakeHeadless({script, written ? folder : "", &sink, &sink}));
        const int code = pc::RunBody(&horizon::Program);
        if (code != 0) state.SkipWithError("the gallery's run did not end with exit code 0");
        sink.str("");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_GalleryRun)->ArgName("snapshots_written")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
