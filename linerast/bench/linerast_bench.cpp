// How fast the emulated device and a whole headless linerast run are.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "boundary/frontends/headless.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"
#include "linerast/program.h"

namespace {

// The machine is given the address of `out` for both its transcript and its notices, so the
// caller's stream has to outlive the drawing that follows.
void StartGraphics(const std::string& script, std::ostream& out) {
    pc::StartMachine(pc::MakeHeadless({script, "", &out, &out, true}));
    int16_t driver = pc::VGA, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "");
}

// Every iteration starts a fresh machine and runs the whole program, so start-up is part of the
// time. The process id in the folder's name keeps simultaneous benches apart.
void HeadlessRun(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("linerast-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto back = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    for (auto _ : state) {
        std::ostringstream out;
        pc::StartMachine(pc::MakeHeadless({"-200 -150 250 180 14\nx", "", &out, &out, true}));
        // After SkipWithError the loop ends at its next test, so the folder is still restored and
        // removed below.
        if (pc::RunBody(&linerast::Program) != 0) state.SkipWithError("linerast failed");
    }
    // Leave the folder before deleting it.
    std::filesystem::current_path(back);
    std::filesystem::remove_all(dir);
}
BENCHMARK(HeadlessRun)->Unit(benchmark::kMicrosecond);

void FullScreenClearDevice(benchmark::State& state) {
    std::ostringstream out;
    StartGraphics("", out);
    for (auto _ : state) pc::ClearDevice();
}
BENCHMARK(FullScreenClearDevice)->Unit(benchmark::kMicrosecond);

// The ends sweep in opposite directions, so the slope varies: i = 0 draws (0,0)-(639,479), i = 320
// the nearly vertical (320,0)-(319,479).
void Lines(benchmark::State& state) {
    std::ostringstream out;
    StartGraphics("", out);
    int16_t i = 0;
    for (auto _ : state) {
        pc::Line(int16_t(i % 640), 0, int16_t(639 - i % 640), 479);
        ++i;
    }
    // One line an iteration, so the items per second reported are lines per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Lines);

}  // namespace

BENCHMARK_MAIN();
