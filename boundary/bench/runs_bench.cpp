// Whole runs of the built programs, from exec to exit: each demo headless on its gallery script
// without snapshots, and horizon's with its snapshots too. One run an iteration: repeated, the
// median is the figure.
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

const fs::path Source = RASTERLAB_SOURCE_DIR;
const fs::path Built = RASTERLAB_BINARY_DIR;

// The bench's own environment without the demos' settings, and the given ones.
std::vector<std::string> Environment(const std::vector<std::string>& settings) {
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("RASTERLAB_")) all.emplace_back(*e);
    all.insert(all.end(), settings.begin(), settings.end());
    return all;
}

// The exit code of the program run in the current folder, its output thrown away; -1 when it
// could not be started or did not exit.
int RunOnce(const fs::path& exe, std::vector<std::string>& environment) {
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = exe.string();
    char* argv[] = {name.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, name.c_str(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void HeadlessRun(benchmark::State& state, const std::string& demo, bool snapshots) {
    const fs::path exe = Built / demo / demo;
    if (!fs::exists(exe)) {
        state.SkipWithError("not built");
        return;
    }
    // A folder of its own, with the example data.txt that clip2d reads.
    const fs::path work = fs::temp_directory_path() / ("rasterlab-runs-bench-" + std::to_string(getpid()));
    fs::create_directories(work);
    fs::copy_file(Source / "gallery/clip2d.data.txt", work / "data.txt", fs::copy_options::overwrite_existing);
    const fs::path back = fs::current_path();
    fs::current_path(work);
    std::vector<std::string> settings{"RASTERLAB_DISPLAY=headless",
                                      "RASTERLAB_INPUT=" + (Source / "gallery/scripts" / (demo + ".txt")).string()};
    if (snapshots) settings.push_back("RASTERLAB_SNAPSHOTS=snaps");
    std::vector<std::string> environment = Environment(settings);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int code = RunOnce(exe, environment);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (code != 0) state.SkipWithError(("exit code " + std::to_string(code)).c_str());
    }
    fs::current_path(back);
    fs::remove_all(work);
}

// The demos in their menu's order.
std::vector<std::string> Demos() {
    std::vector<std::string> demos;
    std::ifstream list(Source / "demos.tsv");
    for (std::string line; std::getline(list, line);)
        if (!line.empty()) demos.push_back(line.substr(0, line.find('\t')));
    return demos;
}

}  // namespace

int main(int argc, char** argv) {
    const auto add = [](const std::string& name, const std::string& demo, bool snapshots, int runs) {
        benchmark::RegisterBenchmark(name.c_str(), HeadlessRun, demo, snapshots)
            ->Iterations(1)
            ->Repetitions(runs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    for (const std::string& demo : Demos()) add(demo, demo, false, demo == "horizon" ? 11 : 31);
    add("horizon/snapshots", "horizon", true, 11);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
