// How a program starts in a window or says at once why it cannot (no display named, a display
// that does not answer, the window asked for), and the ways a window run ends that are not the
// program's own: the connection to the display or the window lost, graphics that do not start.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>

#include "boundary/tests/window_program.h"
#include "boundary/tests/window_x_session.h"
#include "testing/child_process.h"
#include "testing/read_all.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// NOLINTNEXTLINE(readability-identifier-naming): LSan's hook
extern "C" const char* __lsan_default_suppressions() { return xsession::SystemLeaks; }

namespace {

using rasterlab::Appears;

const std::string Linerast = RASTERLAB_BINARY_DIR "/linerast/linerast";
const std::string Horizon = RASTERLAB_BINARY_DIR "/horizon/horizon";

// A display number that no X server answers on.
std::string SilentDisplay() {
    for (int n = 4000 + getpid() % 1000;; ++n) {
        const std::string number = std::to_string(n);
        if (!fs::exists("/tmp/.X11-unix/X" + number) && !fs::exists("/tmp/.X" + number + "-lock")) return ":" + number;
    }
}

// The sanitizers' settings for a program the test runs: no report of the system's leaks, nor a
// count of them after the program's own lines.
std::vector<std::string> QuietSanitizers(std::vector<std::string> settings) {
    for (std::string& s : settings)
        if (s.starts_with("LSAN_OPTIONS=")) s += ":print_suppressions=0";
    return settings;
}

// --- Starting with no display to open a window on -------------------------------------------

// What the program reads as its standard input.
enum class Input { Terminal, Nothing };

struct StartCase {
    const char* what;
    std::vector<std::string> settings;  // "{display}" stands for a display nobody answers on
    Input input;
    bool script;  // whether RASTERLAB_INPUT names a script
    int exitCode;
    std::vector<std::string> says;  // what its one line on stderr holds; none: no line
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.what; }

// This test's environment without what picks a display or a frontend, and with settings.
std::vector<std::string> Environment(const std::vector<std::string>& settings) {
    const std::vector<std::string> dropped{
        "DISPLAY",           "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",    "XDG_RUNTIME_DIR",
        "RASTERLAB_DISPLAY", "RASTERLAB_INPUT", "RASTERLAB_GRAPHICS", "LSAN_OPTIONS"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (std::find(dropped.begin(), dropped.end(), entry.substr(0, entry.find('='))) == dropped.end())
            env.push_back(entry);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    return env;
}

struct WindowStart : ::testing::TestWithParam<StartCase> {
    rasterlab::TempFolder folder;
    const fs::path dir = folder.Path();

    std::vector<std::string> Settings() const {
        std::vector<std::string> settings;
        for (const std::string& s : QuietSanitizers(xsession::WindowProgramSettings("", dir.string())))
            if (s.starts_with("LSAN_OPTIONS=")) settings.push_back(s);
        const std::string display = SilentDisplay();
        for (std::string s : GetParam().settings) {
            if (const size_t at = s.find("{display}"); at != std::string::npos) s.replace(at, 9, display);
            if (const size_t at = s.find("{dir}"); at != std::string::npos) s.replace(at, 5, dir.string());
            settings.push_back(s);
        }
        if (GetParam().script) {
            std::ofstream(dir / "script.txt") << "0 0 8 2 5\n ";
            settings.push_back("RASTERLAB_INPUT=" + (dir / "script.txt").string());
        }
        return settings;
    }

    // Starts linerast in dir, in its own process group, its output to files there; no child if
    // it cannot.
    rasterlab::ChildProcess Start(int input) const {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
        posix_spawn_file_actions_adddup2(&files, input, 0);
        posix_spawn_file_actions_addopen(&files, 1, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        const std::vector<std::string> env = Environment(Settings());
        std::vector<char*> envp;
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(Linerast.c_str()), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, Linerast.c_str(), &files, &attributes, argv, envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
        return rasterlab::ChildProcess(pid);
    }
};

TEST_P(WindowStart, EndsAtOnceWithItsExitCodeAndOneLineLeavingNoProcess) {
    ASSERT_TRUE(fs::exists(Linerast)) << Linerast << " is not built";
    int terminal = -1, input = -1;
    if (GetParam().input == Input::Terminal) ASSERT_EQ(openpty(&terminal, &input, nullptr, nullptr, nullptr), 0);
    else input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(input, 0);
    rasterlab::ChildProcess run = Start(input);
    close(input);
    ASSERT_TRUE(run.Started());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(run.EndWithin(5s), GetParam().exitCode);
    EXPECT_LT(std::chrono::steady_clock::now() - began, 2s);
    EXPECT_FALSE(rasterlab::GroupHasProcesses(run.Pid())) << "a process of the run is left";
    if (terminal >= 0) close(terminal);

    const std::string err = rasterlab::ReadFile(dir / "err.txt");
    if (GetParam().says.empty()) {
        EXPECT_EQ(err, "");
        return;
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    for (const std::string& part : GetParam().says) EXPECT_NE(err.find(part), std::string::npos) << err;
}

const std::string NoDisplay = "linerast: no display found - ";
const std::string SilentOne = "cannot open a window on DISPLAY=:";
const std::string AskedFor =
    ", and RASTERLAB_DISPLAY=window asks for a window. To run headless, set RASTERLAB_DISPLAY=headless";
const std::string HowToRunHeadless = "To run headless, set RASTERLAB_DISPLAY=headless and give a script";

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowStart,
    ::testing::Values(
        StartCase{"SilentDisplayInATerminal",
                  {"DISPLAY={display}"},
                  Input::Terminal,
                  false,
                  1,
                  {NoDisplay + SilentOne, HowToRunHeadless}},
        StartCase{"SilentWaylandDisplayInATerminal",
                  {"WAYLAND_DISPLAY=rasterlab-none", "XDG_RUNTIME_DIR={dir}"},
                  Input::Terminal,
                  false,
                  1,
                  {NoDisplay + "cannot open a window on WAYLAND_DISPLAY=rasterlab-none", HowToRunHeadless}},
        StartCase{"WindowAskedForOnASilentDisplay",
                  {"DISPLAY={display}", "RASTERLAB_DISPLAY=window"},
                  Input::Nothing,
                  false,
                  1,
                  {NoDisplay + SilentOne, AskedFor}},
        StartCase{"WindowAskedForOnASilentDisplayInATerminal",
                  {"DISPLAY={display}", "RASTERLAB_DISPLAY=window"},
                  Input::Terminal,
                  false,
                  1,
                  {NoDisplay + SilentOne, AskedFor}},
        StartCase{"WindowAskedForWithNoDisplayAndAScript",
                  {"RASTERLAB_DISPLAY=window"},
                  Input::Nothing,
                  true,
                  1,
                  {NoDisplay + "neither DISPLAY nor WAYLAND_DISPLAY is set" + AskedFor}},
        // Not asked for a window, with a script: headless, from standard input or the file.
        StartCase{"SilentDisplayAndAnEmptyStandardInput",
                  {"DISPLAY={display}"},
                  Input::Nothing,
                  false,
                  124,
                  {"headless: the script has nothing more to give"}},
        StartCase{"SilentDisplayAndAScriptInATerminal", {"DISPLAY={display}"}, Input::Terminal, true, 0, {}}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.what); });

// --- A window run ended from outside the program -------------------------------------------

// A program in a window of its own on an X server of the test's own, in a fresh folder.
struct WindowRun : ::testing::Test {
    std::optional<xsession::VirtualX> x{std::in_place};
    rasterlab::TempFolder dirFolder, scratchFolder;
    const fs::path dir = dirFolder.Path();
    const fs::path scratch = scratchFolder.Path();
    rasterlab::ChildProcess run;
    xsession::XClient::Window window = 0;

    void Start(const std::string& program, const std::vector<std::string>& more = {}) {
        ASSERT_TRUE(fs::exists(program)) << program << " is not built";
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        const int err = open((scratch / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::vector<std::string> settings = QuietSanitizers(
            xsession::WindowProgramSettings(x->Display(), scratch.string()));
        settings.insert(settings.end(), more.begin(), more.end());
        run = xsession::Spawn({program}, settings, dir.string(), quiet, err);
        close(quiet);
        close(err);
        ASSERT_TRUE(run.Started());
        const std::optional<xsession::XClient::Window> shown = x->FocusWindow(run.Pid());
        ASSERT_TRUE(shown) << program << "'s window did not show";
        window = *shown;
    }
    std::optional<int> End(std::chrono::milliseconds within) { return run.EndWithin(within); }
    std::string Errors() const { return rasterlab::ReadFile(scratch / "err.txt"); }
    // linerast's segment, typed at its console.
    void TypeValues() const {
        ASSERT_TRUE(x->Xdotool({"type", "--delay", "10", "0 0 8 2 5"}));
        ASSERT_TRUE(x->Xdotool({"key", "Return"}));
    }
};

// How the window goes: its client killed (as xkill does it), the X server ended, or the window
// destroyed by another client (xdotool's windowclose).
enum class Loss { ClientKilled, ServerEnded, WindowDestroyed };

struct LossCase {
    Loss loss;
    bool afterDrawing;  // at the key poll after the drawings, or at the console's first read
};

void PrintTo(const LossCase& c, std::ostream* out) {
    const char* names[] = {"client killed", "server ended", "window destroyed"};
    *out << names[int(c.loss)] << (c.afterDrawing ? " after the drawings" : " at the console");
}

struct WindowLost : WindowRun, ::testing::WithParamInterface<LossCase> {};

TEST_P(WindowLost, EndsTheRunWith255AndOneLineKeepingItsFiles) {
    Start(Linerast);
    if (GetParam().afterDrawing) {
        TypeValues();
        ASSERT_TRUE(Appears(dir / "result2.txt"));  // Bresenham's, the last table, closed
    }
    const auto lost = std::chrono::steady_clock::now();
    switch (GetParam().loss) {
        case Loss::ClientKilled: ASSERT_TRUE(x->Xdotool({"windowkill", std::to_string(window)})); break;
        case Loss::ServerEnded: x.reset(); break;
        case Loss::WindowDestroyed: ASSERT_TRUE(x->Xdotool({"windowclose", std::to_string(window)})); break;
    }
    EXPECT_EQ(End(5s), 255);
    EXPECT_LT(std::chrono::steady_clock::now() - lost, 2s);
    EXPECT_EQ(Errors(), GetParam().loss == Loss::WindowDestroyed
                            ? "linerast: the window was destroyed (exit code 255)\n"
                            : "linerast: the connection to the display was lost (exit code 255)\n");
    if (GetParam().afterDrawing) {
        const std::string bresenham = rasterlab::ReadFile(dir / "result2.txt");
        const std::string last = "8  (7.000,2.000)  (7 , 2)\r\n";
        ASSERT_GE(bresenham.size(), last.size());
        EXPECT_EQ(bresenham.substr(bresenham.size() - last.size()), last);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowLost,
                         ::testing::Values(LossCase{Loss::ClientKilled, false}, LossCase{Loss::ClientKilled, true},
                                           LossCase{Loss::ServerEnded, false}, LossCase{Loss::ServerEnded, true},
                                           LossCase{Loss::WindowDestroyed, false},
                                           LossCase{Loss::WindowDestroyed, true}));

// Graphics that do not start: the program's screen stays in the window until a key, and
// stderr says why the run ends with 1.
struct GraphicsFailure {
    const char* what;
    std::string program;
    bool typesValues;  // whether linerast's segment is typed before the graphics start
};

void PrintTo(const GraphicsFailure& c, std::ostream* out) { *out << c.what; }

struct WindowGraphicsOff : WindowRun, ::testing::WithParamInterface<GraphicsFailure> {};

TEST_P(WindowGraphicsOff, IsSaidOnStandardErrorAndTheWindowWaitsForAKey) {
    Start(GetParam().program, {"RASTERLAB_GRAPHICS=off"});
    if (GetParam().typesValues) TypeValues();
    const std::string line = fs::path(GetParam().program).filename().string() +
                             ": the graphics start-up failed (exit code 1)\n";
    for (const auto until = std::chrono::steady_clock::now() + 10s;
         Errors() != line && std::chrono::steady_clock::now() < until;)
        poll(nullptr, 0, 5);
    EXPECT_EQ(Errors(), line);
    EXPECT_FALSE(run.Poll()) << "the window did not wait";
    ASSERT_TRUE(x->Xdotool({"key", "space"}));
    EXPECT_EQ(End(5s), 1);
    EXPECT_EQ(Errors(), line);
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowGraphicsOff,
                         ::testing::Values(GraphicsFailure{"Linerast", Linerast, true},
                                           GraphicsFailure{"Horizon", Horizon, false}),
                         [](const ::testing::TestParamInfo<GraphicsFailure>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
