// The time of one plot and of the whole show, headless.
#include <benchmark/benchmark.h>
#include <sstream>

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

}  // namespace

BENCHMARK_MAIN();
