// The whole show headless, timed without a benchmark library: the median of a number of runs, in
// milliseconds, on one line. Built for the desktop and, in the web build, for Node, so that the
// page's arithmetic can be set against the desktop's (tools/bench-horizon-web).
// Usage: horizon_show_timing [RUNS]   (1 to 1000, 15 if not given)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/frontends/headless.h"
#include "boundary/pc/machine.h"
#include "horizon/program.h"

namespace {

constexpr int DefaultRuns = 15;
constexpr int MostRuns = 1000;

// The show as the benchmark runs it: a key after each of the seven surfaces.
double ShowMilliseconds() {
    std::ostringstream sink;
    const auto start = std::chrono::steady_clock::now();
    pc::StartMachine(pc::MakeHeadless({"abcdefg", "", &sink, &sink}));
    const int code = pc::RunBody(&horizon::Program);
    const auto end = std::chrono::steady_clock::now();
    if (code != 0) {
        std::fprintf(stderr, "horizon_show_timing: the show ended with exit code %d\n", code);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

int RunsAsked(int argc, char** argv) {
    if (argc == 1) return DefaultRuns;
    const std::string text = argc == 2 ? argv[1] : "";
    char* end = nullptr;
    const long runs = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || runs < 1 || runs > MostRuns) {
        std::fprintf(stderr, "Usage: horizon_show_timing [RUNS]   (RUNS from 1 to %d)\n", MostRuns);
        std::exit(64);
    }
    return static_cast<int>(runs);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = RunsAsked(argc, argv);
    ShowMilliseconds();  // the first run warms the caches and loads the fonts
    std::vector<double> times;
    for (int k = 0; k < runs; ++k) times.push_back(ShowMilliseconds());
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    std::printf("%.2f\n", times[size_t(runs / 2)]);
    return 0;
}
