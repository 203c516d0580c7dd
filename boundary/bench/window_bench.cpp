// Figures of the real window: what waiting costs, how soon the first picture shows, how fast
// the viewer's frames go and what scaling a picture costs. On the desktop of $DISPLAY when
// there is one, else under xvfb-run on an Xvfb of its own (whose display tells no refresh
// rate: the window then takes 60 Hz).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

#include "boundary/frontends/window.h"
#include "boundary/frontends/window_scaler.h"
#include "boundary/pc/screen.h"
#include "testing/child_process.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::string Linerast = RASTERLAB_BINARY_DIR "/linerast/linerast";

// Starts linerast in dir, in a window on the bench's display; it dies with the bench.
rasterlab::ChildProcess StartLinerast(const fs::path& dir) {
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("RASTERLAB_DISPLAY", "window", 1);
        execl(Linerast.c_str(), Linerast.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return rasterlab::ChildProcess(pid);
}

// The exit code of linerast, or -1 when it has not ended within the time (it is then killed).
int WaitExit(rasterlab::ChildProcess& linerast, std::chrono::milliseconds within) {
    return linerast.EndWithin(within).value_or(-1);
}

// What xdotool prints on the bench's display, or nothing when it fails. Quiet: a window that
// goes while xdotool walks the tree makes it complain.
std::optional<std::string> Xdotool(const std::vector<std::string>& args) {
    std::string command = "xdotool";
    for (const std::string& a : args) command += " '" + a + "'";
    std::FILE* out = popen((command + " 2>/dev/null").c_str(), "r");
    if (!out) return std::nullopt;
    std::string text;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    if (pclose(out) != 0) return std::nullopt;
    return text;
}

std::string VisibleWindow(const std::string& title) {
    const auto found = Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
    return found ? found->substr(0, found->find('\n')) : "";
}

// CPU seconds a process has used so far, all its threads together.
double CpuSeconds(pid_t pid) {
    double seconds = 0;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (schedstat >> ns) seconds += double(ns) / 1e9;
    }
    return seconds;
}

bool Appears(const fs::path& file, std::chrono::seconds within) {
    const auto until = Clock::now() + within;
    while (!fs::exists(file)) {
        if (Clock::now() > until) return false;
        poll(nullptr, 0, 5);
    }
    return true;
}

struct ScratchDir {
    fs::path path = fs::temp_directory_path() / ("rasterlab-window-bench-" + std::to_string(getpid()));
    ScratchDir() { fs::create_directories(path); }
    ~ScratchDir() { fs::remove_all(path); }
};

// linerast in a window: the share of one core it uses while it waits for its line at the
// console (the cursor blinking), and while it polls for its key after drawing; 5 s each.
void LinerastWaiting(benchmark::State& state) {
    ScratchDir dir;
    for (auto _ : state) {
        rasterlab::ChildProcess linerast = StartLinerast(dir.path);
        const auto start = Clock::now();
        std::string window;
        while ((window = VisibleWindow("linerast")).empty() && Clock::now() - start < 10s) {}
        if (window.empty() || !Xdotool({"windowfocus", "--sync", window})) {
            state.SkipWithError("linerast's window did not show");
            linerast.Kill();
            break;
        }
        poll(nullptr, 0, 500);  // past the start-up
        double cpu = CpuSeconds(linerast.Pid());
        poll(nullptr, 0, 5000);
        state.counters["line_wait_cpu_%"] = (CpuSeconds(linerast.Pid()) - cpu) / 5.0 * 100.0;

        Xdotool({"type", "0 0 8 2 5"});
        Xdotool({"key", "Return", "F12"});
        // The screenshot is taken at the first poll after the drawings.
        if (!Appears(dir.path / "rasterlab-linerast-1.png", 10s)) {
            state.SkipWithError("linerast did not reach its key poll");
            linerast.Kill();
            break;
        }
        cpu = CpuSeconds(linerast.Pid());
        poll(nullptr, 0, 5000);
        state.counters["key_poll_cpu_%"] = (CpuSeconds(linerast.Pid()) - cpu) / 5.0 * 100.0;
        Xdotool({"key", "space"});
        if (WaitExit(linerast, 10s) != 0) state.SkipWithError("linerast did not end with exit code 0");
        fs::remove(dir.path / "rasterlab-linerast-1.png");
    }
}
BENCHMARK(LinerastWaiting)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// From starting linerast to its window on the screen, as xdotool sees it (each look of
// xdotool takes a few milliseconds).
void LinerastStartToVisibleWindow(benchmark::State& state) {
    ScratchDir dir;
    for (auto _ : state) {
        const auto start = Clock::now();
        rasterlab::ChildProcess linerast = StartLinerast(dir.path);
        while (VisibleWindow("linerast").empty() && Clock::now() - start < 10s) {}
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        linerast.Signal(SIGTERM);
        if (WaitExit(linerast, 10s) != 255) state.SkipWithError("linerast did not end on SIGTERM");
    }
}
BENCHMARK(LinerastStartToVisibleWindow)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// In this process: from asking for the window to its first picture of the text screen
// presented.
void WindowToFirstPicture(benchmark::State& state) {
    pc::Screen screen;
    const std::string line = "rasterlab";
    for (size_t i = 0; i < line.size(); ++i) screen.At(int(i), 0).ch = uint8_t(line[i]);
    for (auto _ : state) {
        std::string whyNot;
        std::unique_ptr<pc::Frontend> window = pc::MakeWindow("window-bench", whyNot);
        if (!window) {
            state.SkipWithError(whyNot.c_str());
            break;
        }
        window->Frame(screen);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(WindowToFirstPicture)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// The viewer's loop with nothing to draw: change the window, copy it, show the frame.
void EmptyFrameLoop256(benchmark::State& state) {
    std::string whyNot;
    std::unique_ptr<pc::Frontend> window = pc::MakeWindow("window-bench", whyNot);
    if (!window) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    pc::Screen screen;
    screen.SetMode(pc::Mode::Mcga320x200x256);
    window->Frame(screen);
    uint8_t colour = 0;
    for (auto _ : state) {
        ++colour;
        for (int y = 50; y <= 150; ++y)
            for (int x = 100; x <= 220; ++x) screen.SetPixel(x, y, colour);
        window->Frame(screen);
    }
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(0, &mode);
    state.counters["display_Hz"] = mode.refresh_rate;
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(EmptyFrameLoop256)->MinTime(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole repaint of the 640x480 picture (seedfill's, a ring in a fill) into window memory of
// the given width: at a whole multiple each pixel is looked up once; smaller, each window pixel
// weighs the picture pixels it covers.
void ScaleWholePicture(benchmark::State& state) {
    const int width = int(state.range(0)), height = width * 3 / 4;
    pc::Image picture;
    picture.width = 640;
    picture.height = 480;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const int d = (x - 200) * (x - 200) + (y - 100) * (y - 100);
            picture.index.push_back(d < 29 * 29 ? 0 : d <= 31 * 31 ? 15 : 1);
        }
    uint32_t colours[256] = {};
    std::vector<uint32_t> window(size_t(width) * size_t(height));
    for (auto _ : state) {
        pc::ScalePicture(picture, nullptr, colours, {reinterpret_cast<uint8_t*>(window.data()), ptrdiff_t(width) * 4},
                         {0, 0, width, height});
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(ScaleWholePicture)
    ->Arg(1280)
    ->Arg(1024)
    ->Arg(932)
    ->Arg(640)
    ->Arg(600)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        // Again, under an Xvfb of its own for as long as it runs.
        std::vector<char*> again{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                 const_cast<char*>("-screen 0 1600x1200x24 -nolisten tcp")};
        again.insert(again.end(), argv, argv + argc + 1);
        execvp(again[0], again.data());
        std::cerr << "window_bench: no display, and xvfb-run cannot start (is the xvfb package installed?)\n";
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
