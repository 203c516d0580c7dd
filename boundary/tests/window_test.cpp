// The real window under a virtual X server of the test's own, driven by real key events
// (xdotool): programs run end to end, the keyboard's translation, the picture on the window,
// pacing, waiting, the screen left after an error and the ways a program is ended from outside.
#include "boundary/frontends/window.h"

#include <SDL.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <sys/resource.h>

#include <SDL_syswm.h>

#include "boundary/formats/png.h"
#include "boundary/frontends/window_magnifier.h"
#include "boundary/frontends/window_scaler.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/screen.h"
#include "boundary/pc/text.h"
#include "boundary/tests/window_program.h"
#include "boundary/tests/window_x_session.h"
#include "testing/read_all.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// NOLINTNEXTLINE(readability-identifier-naming): LSan's hook
extern "C" const char* __lsan_default_suppressions() { return xsession::SystemLeaks; }

namespace {

const std::string Linerast = RASTERLAB_BINARY_DIR "/linerast/linerast";
const std::string Shade3d = RASTERLAB_BINARY_DIR "/shade3d/shade3d";
const std::string Seedfill = RASTERLAB_BINARY_DIR "/seedfill/seedfill";

// The digital differential analyser's table for (0, 0)-(8, 2); the p of its title is Latin.
std::string DdaTable() {
    std::string t = pc::CP("линия(0,0,8,2)") + "\r\n";
    t += pc::CP("Циф") + "p" + pc::CP("овой диффи") + "p" + pc::CP("енциальный анализато") + "p:\r\n";
    t += pc::CP("шаг") + "    (x,y)         Pixel  \r\n";
    const char* rows[] = {"1  (0.500,0.500)  (1 , 1)", "2  (1.500,0.750)  (2 , 1)", "3  (2.500,1.000)  (3 , 1)",
                          "4  (3.500,1.250)  (4 , 1)", "5  (4.500,1.500)  (5 , 2)", "6  (5.500,1.750)  (6 , 2)",
                          "7  (6.500,2.000)  (7 , 2)", "8  (7.500,2.250)  (8 , 2)"};
    for (const char* row : rows) t += std::string(row) + "\r\n";
    return t;
}

using rasterlab::WindowProgram;

struct WindowLinerast : WindowProgram {
    void SetUp() override { Start(Linerast); }
};

TEST_F(WindowLinerast, TypedValuesDrawTheThreeMethodsAndAKeyEndsIt) {
    ASSERT_TRUE(x.Xdotool({"type", "--delay", "10", "0 0 8 2 5"}));
    ASSERT_TRUE(x.Xdotool({"key", "--delay", "10", "Return", "F12", "space"}));
    EXPECT_EQ(End(20s), 0);
    EXPECT_EQ(rasterlab::ReadFile(dir / "result1.txt"), DdaTable());

    // The screenshot before the key: the three segments in magenta (5) and nothing else.
    pc::Image shot;
    ASSERT_TRUE(pc::ReadPng((dir / "rasterlab-linerast-1.png").string(), shot));
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 480);
    ASSERT_GE(shot.palette.size(), 16u);
    EXPECT_EQ(shot.palette[5].r, shot.palette[5].b);
    EXPECT_GT(shot.palette[5].r, 0);
    EXPECT_EQ(shot.palette[5].g, 0);
    const std::set<std::pair<int, int>> dda{{321, 240}, {322, 239}, {323, 239}, {324, 239},
                                            {325, 239}, {326, 238}, {327, 238}, {328, 238}};
    const std::set<std::pair<int, int>> stepwise{{320, 240}, {321, 240}, {322, 240}, {323, 239}, {324, 239},
                                                 {325, 239}, {326, 239}, {327, 238}, {328, 238}};
    const std::set<std::pair<int, int>> bresenham{{320, 240}, {321, 240}, {322, 239}, {323, 239},
                                                  {324, 239}, {325, 239}, {326, 238}, {327, 238}};
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < shot.height; ++y)
        for (int x0 = 0; x0 < shot.width; ++x0) {
            const uint8_t c = shot.index[size_t(y) * 640 + size_t(x0)];
            if (c == 0) continue;
            EXPECT_EQ(c, 5) << x0 << "," << y;
            drawn.insert({x0, y});
        }
    std::set<std::pair<int, int>> expected = dda;
    expected.insert(stepwise.begin(), stepwise.end());
    expected.insert(bresenham.begin(), bresenham.end());
    EXPECT_EQ(drawn, expected);
    for (const auto& p : stepwise) EXPECT_TRUE(drawn.count(p)) << "step-by-step " << p.first << "," << p.second;
    for (const auto& p : bresenham) EXPECT_TRUE(drawn.count(p)) << "Bresenham " << p.first << "," << p.second;
    EXPECT_FALSE(fs::exists(dir / "rasterlab-linerast-2.png"));
}

// The ways to end a program from outside: closing the window (as a window manager's close
// button does), Ctrl+Break, or a stop signal.
struct Ending {
    int signal;  // 0: not a signal
    const char* keys = "";
    bool closing = false;
};

constexpr Ending Closing{0, "", true}, CtrlBreak{0, "ctrl+Break"};

void PrintTo(const Ending& e, std::ostream* out) {
    if (e.signal) *out << sigabbrev_np(e.signal);
    else *out << (e.closing ? "closing" : e.keys);
}

// Ends the program the given way.
bool EndProgram(WindowProgram& p, const Ending& e) {
    if (e.signal) return p.process.Signal(e.signal);
    if (e.closing) return p.x.CloseWindow(p.window);
    return p.x.Xdotool({"key", e.keys});
}

struct EndingCase {
    Ending ending;
    bool afterDrawing;  // at the key poll after the drawings, or at the console's first read
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    PrintTo(c.ending, out);
    *out << (c.afterDrawing ? " after the drawings" : " at the console");
}

struct WindowLinerastEnded : WindowLinerast, ::testing::WithParamInterface<EndingCase> {};

TEST_P(WindowLinerastEnded, AtOnceWithExitCode255AndItsFilesKept) {
    if (GetParam().afterDrawing) {
        ASSERT_TRUE(x.Xdotool({"type", "--delay", "10", "0 0 8 2 5"}));
        ASSERT_TRUE(x.Xdotool({"key", "--delay", "10", "Return"}));
        ASSERT_NE(Screenshot(1), fs::path());
    }
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(EndProgram(*this, GetParam().ending));
    EXPECT_EQ(End(5s), 255);
    if (const int signal = GetParam().ending.signal) {  // and it says so
        const std::string notice = std::string("\nlinerast: stopped by SIG") + sigabbrev_np(signal) +
                                   " (exit code 255)\n";
        EXPECT_NE(("\n" + Errors()).find(notice), std::string::npos) << Errors();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 1s);
    if (GetParam().afterDrawing) {
        EXPECT_EQ(rasterlab::ReadFile(dir / "result1.txt"), DdaTable());
        const std::string bresenham = rasterlab::ReadFile(dir / "result2.txt");
        const std::string last = "8  (7.000,2.000)  (7 , 2)\r\n";
        ASSERT_GE(bresenham.size(), last.size());
        EXPECT_EQ(bresenham.substr(bresenham.size() - last.size()), last);
    } else {
        EXPECT_FALSE(fs::exists(dir / "result1.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, WindowLinerastEnded,
                         ::testing::Values(EndingCase{{SIGTERM}, true}, EndingCase{{SIGINT}, true},
                                           EndingCase{{SIGHUP}, true}, EndingCase{Closing, true},
                                           EndingCase{CtrlBreak, true}, EndingCase{{SIGTERM}, false},
                                           EndingCase{{SIGINT}, false}, EndingCase{{SIGHUP}, false},
                                           EndingCase{Closing, false}, EndingCase{CtrlBreak, false}));

// A run stopped by a signal writes no trace: the old file under the name stays, nothing is left
// beside it, and the run says so.
struct WindowLinerastTraced : WindowProgram {
    const fs::path trace = dir / "t.jsonl";
    void SetUp() override {
        std::ofstream(trace) << "the old trace\n";
        Start(Linerast, {"RASTERLAB_TRACE=" + trace.string()});
    }
};

TEST_F(WindowLinerastTraced, AStoppedRunKeepsTheOldTrace) {
    ASSERT_TRUE(x.Xdotool({"type", "--delay", "10", "0 0 8 2 5"}));
    ASSERT_TRUE(x.Xdotool({"key", "--delay", "10", "Return"}));
    ASSERT_NE(Screenshot(1), fs::path());
    ASSERT_TRUE(process.Signal(SIGTERM));
    EXPECT_EQ(End(5s), 255);
    const std::string said = "linerast: stopped by SIGTERM (exit code 255)\nlinerast: the trace " + trace.string() +
                             " is not written, as the run was stopped\n";
    EXPECT_NE(Errors().find(said), std::string::npos) << Errors();
    EXPECT_EQ(rasterlab::ReadFile(trace), "the old trace\n");
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        EXPECT_FALSE(e.path().extension() == ".tmp") << e.path() << " left beside the trace";
}

// A run-time error (1.5 is no whole number: error 106) leaves its report on the text screen, at
// the cursor after the echo, and the window stays until a key, a close or Ctrl+Break; the exit
// code is then the error's. A stop signal ends the run as ever, with 255.
struct Dismissal {
    Ending ending;
    int exitCode;
};

void PrintTo(const Dismissal& d, std::ostream* out) { PrintTo(d.ending, out); }

struct WindowLinerastError : WindowLinerast, ::testing::WithParamInterface<Dismissal> {};

TEST_P(WindowLinerastError, StaysOnTheScreenUntilDismissedAndEndsWithItsNumber) {
    ASSERT_TRUE(x.Xdotool({"type", "--delay", "10", "1.5"}));
    ASSERT_TRUE(x.Xdotool({"key", "Return"}));
    const fs::path shot = Screenshot(1);
    ASSERT_NE(shot, fs::path());
    std::ifstream lines(fs::path(shot).replace_extension(".txt"));
    std::vector<std::string> text;
    for (std::string line; std::getline(lines, line);) text.push_back(line);
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text[1], "1.5");
    EXPECT_EQ(text[2], "Runtime error 106 at 0000:0000.");
    poll(nullptr, 0, 300);
    EXPECT_TRUE(Running()) << "the window did not wait";

    ASSERT_TRUE(EndProgram(*this, GetParam().ending));
    EXPECT_EQ(End(5s), GetParam().exitCode);
    EXPECT_EQ(Errors().substr(0, 32), "Runtime error 106 at 0000:0000.\n");
}

INSTANTIATE_TEST_SUITE_P(Dismissals, WindowLinerastError,
                         ::testing::Values(Dismissal{{0, "space"}, 106}, Dismissal{{0, "Return"}, 106},
                                           Dismissal{Closing, 106}, Dismissal{CtrlBreak, 106},
                                           Dismissal{{SIGTERM}, 255}));

// --- shade3d's window ------------------------------------------------------------------------

struct WindowShade3d : WindowProgram {
    void SetUp() override { Start(Shade3d); }
};

pc::Image ReadPicture(const fs::path& png) {
    pc::Image img;
    EXPECT_TRUE(pc::ReadPng(png.string(), img)) << png;
    return img;
}

// A headless run of program in folder from script: exit code 0 and its end snapshot.
pc::Image HeadlessEnd(const std::string& program, const fs::path& folder, const std::string& script) {
    fs::create_directories(folder);
    std::ofstream(folder / "script.txt") << script;
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    rasterlab::ChildProcess run = xsession::Spawn(
        {program},
        {"RASTERLAB_DISPLAY=headless", "RASTERLAB_INPUT=" + (folder / "script.txt").string(),
         "RASTERLAB_SNAPSHOTS=" + (folder / "snaps").string()},
        folder.string(), quiet);
    close(quiet);
    EXPECT_EQ(run.EndWithin(60s), 0) << program;
    return ReadPicture(folder / "snaps" / "end.png");
}

// The viewer's steps headless after {down Left}: the screen after each of first..last frames.
std::map<int, pc::Image> HeadlessTurns(const fs::path& dir, int first, int last) {
    std::string script = "{Enter}{down Left}{frames " + std::to_string(first - 1) + "}";
    for (int n = first; n <= last; ++n) script += "{frames 1}{snap f" + std::to_string(n) + "}";
    HeadlessEnd(Shade3d, dir, script + "{up Left}{down Esc}");
    std::map<int, pc::Image> turns;
    for (int n = first; n <= last; ++n)
        turns[n] = ReadPicture(dir / "snaps" / (std::string("f") + std::to_string(n) + ".png"));
    return turns;
}

// 70 steps a second of real time: a 2 s hold of Left turns the solid as 140 headless frames do
// (to a few frames: the hold's ends fall between steps, a step may turn no pixel, and a loaded
// machine delays the key events; a display-paced 60 Hz viewer would be 20 frames short).
TEST_F(WindowShade3d, AHeldKeyTurnsTheSolidAsManyStepsAs70ASecond) {
    ASSERT_TRUE(x.Xdotool({"key", "Return"}));
    const fs::path started = Screenshot(1);
    ASSERT_NE(started, fs::path());
    ASSERT_EQ(ReadPicture(started).width, 320) << "the viewer has not started";
    ASSERT_TRUE(x.Xdotool({"keydown", "Left", "sleep", "2", "keyup", "Left"}));
    const fs::path turned = Screenshot(2);
    ASSERT_NE(turned, fs::path());
    ASSERT_TRUE(x.Xdotool({"key", "Escape"}));
    EXPECT_EQ(End(5s), 0);

    const pc::Image shown = ReadPicture(turned);
    std::vector<int> matching;
    for (const auto& [n, picture] : HeadlessTurns(scratch, 100, 180))
        if (picture.index == shown.index) matching.push_back(n);
    ASSERT_FALSE(matching.empty()) << "no headless frame count from 100 to 180 turns the solid as far";
    EXPECT_TRUE(std::any_of(matching.begin(), matching.end(), [](int n) { return std::abs(n - 140) <= 8; }))
        << "turned as " << ::testing::PrintToString(matching) << " frames";
}

// Closing the window ends the viewer with 255 every time, on the help screen or while it turns:
// no message of the window's own reaches it after it is gone.
TEST(WindowShade3dClosed, EndsWithExitCode255EveryTimeOf200) {
    ASSERT_TRUE(fs::exists(Shade3d)) << Shade3d << " is not built";
    xsession::VirtualX x;
    const rasterlab::TempFolder folder;
    const fs::path dir = folder.Path();
    std::vector<std::string> settings = xsession::WindowProgramSettings(x.Display(), dir.string());
    if (xsession::Sanitized) {
        // LeakSanitizer's look at each of the 200 ends would take most of the test's time; the
        // other window tests look for leaks.
        const char* asan = std::getenv("ASAN_OPTIONS");
        settings.push_back(std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") +
                           "detect_leaks=0");
    }
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::map<int, int> codes;  // exit code (-1: did not end) -> runs
    for (int i = 0; i < 200; ++i) {
        rasterlab::ChildProcess shade3d = xsession::Spawn({Shade3d}, settings, dir.string(), quiet);
        const std::optional<xsession::XClient::Window> window = x.FocusWindow(shade3d.Pid());
        if (window) {
            if (i % 4 == 3) x.Xdotool({"key", "Return"});  // while the solid turns
            poll(nullptr, 0, i % 5 * 7);                   // at different moments of its waits
            x.CloseWindow(*window);
        }
        ++codes[shade3d.EndWithin(5s).value_or(-1)];
    }
    close(quiet);
    fs::remove_all(dir);
    EXPECT_EQ(codes, (std::map<int, int>{{255, 200}}));
}

// --- The frontend in this process -----------------------------------------------------------

constexpr const char* Title = "rasterlab-window-test";

// --- Slow motion ---------------------------------------------------------------------------

size_t SetPixels(const pc::Image& picture) {
    return size_t(std::count_if(picture.index.begin(), picture.index.end(), [](uint8_t c) { return c != 0; }));
}

// At least the time of n steps at speed steps a second.
std::chrono::milliseconds StepsAt(size_t n, int speed) { return std::chrono::milliseconds(n * 1000 / size_t(speed)); }

// Started in slow motion, seedfill fills as fast as the speed lets it and no faster, and ends
// with the screen a full-speed run ends with.
TEST_F(WindowProgram, SeedfillInSlowMotionTakesItsPixelsAtTheSpeedAndDrawsTheSame) {
    const int speed = 10000;
    const pc::Image fast = HeadlessEnd(Seedfill, scratch / "fast", "{Enter}");
    const auto began = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(Start(Seedfill, {"RASTERLAB_SLOW=" + std::to_string(speed)}));
    EXPECT_EQ(TitleBecomes("seedfill  slow, 10000 px/s"), "seedfill  slow, 10000 px/s");
    const fs::path drawn = ScreenshotShowing(1, fast.index);
    ASSERT_NE(drawn, fs::path()) << "it did not draw what a full-speed run draws";
    const auto took = std::chrono::steady_clock::now() - began;
    ASSERT_TRUE(x.Xdotool({"key", "Return"}));
    EXPECT_EQ(End(10s), 0);

    EXPECT_GT(SetPixels(fast), 10000u);
    EXPECT_GE(took, StepsAt(SetPixels(fast), speed));
}

// Alt+S and Alt+Down three times: linerast at 25 pixels a second draws and writes what it does
// at full speed, in no less time than its pixels take.
TEST_F(WindowLinerast, InSlowMotionWritesTheSameTablesAndDrawsTheSame) {
    ASSERT_TRUE(x.Xdotool({"key", "--delay", "20", "alt+s", "alt+Down", "alt+Down", "alt+Down"}));
    ASSERT_TRUE(x.Xdotool({"type", "--delay", "10", "0 0 8 2 5"}));
    EXPECT_EQ(TitleBecomes("linerast  slow, 25 px/s"), "linerast  slow, 25 px/s");
    const fs::path fastDir = scratch / "fast";
    HeadlessEnd(Linerast, fastDir, "0 0 8 2 5{Enter}{snap drawn} ");
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(x.Xdotool({"key", "Return"}));
    const fs::path drawn = ScreenshotShowing(1, ReadPicture(fastDir / "snaps" / "drawn.png").index);
    ASSERT_NE(drawn, fs::path()) << "it did not draw what a full-speed run draws";
    const auto took = std::chrono::steady_clock::now() - began;
    ASSERT_TRUE(x.Xdotool({"key", "space"}));
    EXPECT_EQ(End(10s), 0);

    for (const char* table : {"result1.txt", "result2.txt", "result3.txt"})
        EXPECT_EQ(rasterlab::ReadFile(dir / table), rasterlab::ReadFile(fastDir / table)) << table;
    EXPECT_EQ(rasterlab::ReadFile(dir / "result1.txt"), DdaTable());
    EXPECT_GE(took, StepsAt(SetPixels(ReadPicture(drawn)), 25));
}

// Alt+P holds the program where it is: it does not reach its wait for Enter until Alt+P again.
// Held, the view's keys act at once: F12 saves the screen as it stands, and the inspector and
// the magnifier show in the title.
TEST_F(WindowProgram, SlowMotionPausedHoldsTheProgramAndTheViewsKeysActAtOnce) {
    ASSERT_NO_FATAL_FAILURE(Start(Seedfill, {"RASTERLAB_SLOW=5000"}));
    ASSERT_TRUE(x.Xdotool({"key", "alt+p"}));
    EXPECT_EQ(TitleBecomes("seedfill  paused"), "seedfill  paused");
    const fs::path held = Screenshot(1);
    ASSERT_NE(held, fs::path()) << "the screenshot waited for the program";
    poll(nullptr, 0, 1500);
    const fs::path later = Screenshot(2);
    ASSERT_NE(later, fs::path());
    EXPECT_EQ(ReadPicture(held).index, ReadPicture(later).index) << "the program went on while paused";

    ASSERT_TRUE(x.Xdotool({"key", "alt+i"}));
    const std::string inspecting = x.TitleBegins(window, "seedfill  paused  step ");
    EXPECT_TRUE(inspecting.starts_with("seedfill  paused  step ")) << inspecting;
    ASSERT_TRUE(x.Xdotool({"key", "alt+i"}));
    EXPECT_EQ(TitleBecomes("seedfill  paused"), "seedfill  paused");
    ASSERT_TRUE(x.Xdotool({"mousemove", "--window", std::to_string(window), "200", "150", "key", "alt+m"}));
    const std::string magnified = x.TitleBegins(window, "seedfill  paused  (");
    EXPECT_TRUE(magnified.starts_with("seedfill  paused  (")) << magnified;
    ASSERT_TRUE(x.Xdotool({"key", "alt+m"}));

    ASSERT_TRUE(x.Xdotool({"key", "alt+p"}));
    EXPECT_EQ(TitleBecomes("seedfill  slow, 5000 px/s"), "seedfill  slow, 5000 px/s");
    ASSERT_TRUE(x.Xdotool({"key", "Return"}));
    EXPECT_EQ(End(10s), 0);
}

struct Window : ::testing::Test {
    xsession::VirtualX x;
    rasterlab::TempFolder folder;
    fs::path dir = folder.Path();
    fs::path before = fs::current_path();
    std::unique_ptr<pc::Frontend> window;
    pc::Screen screen;

    void SetUp() override {
        setenv("DISPLAY", x.Display().c_str(), 1);
        fs::current_path(dir);
        std::string whyNot;
        window = pc::MakeWindow(Title, whyNot);
        ASSERT_TRUE(window) << whyNot;
        ASSERT_TRUE(x.FocusWindow(getpid()));
        // Keys typed before the window has taken in its focus would come twice: once as
        // typed, once as the keyboard's state that SDL reads on focus.
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (SDL_GetKeyboardFocus() != SdlWindow() && std::chrono::steady_clock::now() < until)
            window->PassTime(5, screen);
        ASSERT_EQ(SDL_GetKeyboardFocus(), SdlWindow());
    }
    void TearDown() override {
        window.reset();
        fs::current_path(before);
        fs::remove_all(dir);
    }

    // Runs xdotool with these arguments and returns the key events a program's looks get,
    // looking all the while (as a program waiting for keys does), until xdotool is done and n
    // have come or five seconds pass; then a few looks more, to see that nothing else comes.
    std::vector<pc::KeyEvent> Type(const std::vector<std::string>& xdotool, size_t n) {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), xdotool.begin(), xdotool.end());
        rasterlab::ChildProcess typist = xsession::Spawn(argv, {x.Setting()});
        bool typing = typist.Started();
        std::vector<pc::KeyEvent> got;
        const auto until = std::chrono::steady_clock::now() + 5s;
        while ((typing || got.size() < n) && std::chrono::steady_clock::now() < until) {
            if (auto ev = window->LookAtKeyboard(pc::Look::Poll, screen)) got.push_back(*ev);
            else window->PassTime(1, screen);
            typing = typing && !typist.Poll();
        }
        typist.Kill();
        for (int i = 0; i < 10; ++i) {
            if (auto ev = window->LookAtKeyboard(pc::Look::Poll, screen)) got.push_back(*ev);
            else window->PassTime(5, screen);
        }
        return got;
    }

    // A display refresh and a little more pass: the window shows what changed.
    void Refresh() { window->PassTime(20, screen); }

    static SDL_Window* SdlWindow() {
        for (Uint32 id = 1; id < 1000; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == Title) return w;
        return nullptr;
    }
};

struct Key {
    bool down;
    uint8_t scan;
    bool extended;
    int32_t keystroke;
    bool operator==(const Key&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Key& k) {
    return out << (k.down ? "down " : "up ") << std::hex << int(k.scan) << (k.extended ? " E0" : "") << " keystroke "
               << k.keystroke << std::dec;
}

std::vector<Key> Keys(const std::vector<pc::KeyEvent>& events) {
    std::vector<Key> keys;
    for (const pc::KeyEvent& e : events) keys.push_back({e.down, e.scan, e.extended, e.keystroke});
    return keys;
}

// A press with its keystroke and the release.
std::vector<Key> Stroke(uint8_t scan, int32_t keystroke, bool extended = false) {
    return {{true, scan, extended, keystroke}, {false, scan, extended, -1}};
}

struct KeyCase {
    const char* what;
    std::vector<std::string> xdotool;
    std::vector<Key> expected;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.what; }

struct WindowKeys : Window, ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeys, ReachTheProgramAsPcKeyEvents) {
    const std::vector<Key> expected = GetParam().expected;
    EXPECT_EQ(Keys(Type(GetParam().xdotool, expected.size())), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowKeys,
    ::testing::Values(
        KeyCase{"letter", {"key", "a"}, Stroke(0x1E, 0x1E61)}, KeyCase{"digit", {"key", "7"}, Stroke(0x08, 0x0837)},
        KeyCase{"space", {"key", "space"}, Stroke(0x39, 0x3920)},
        KeyCase{
            "shifted",
            {"key", "shift+z"},
            {{true, 0x2A, false, -1}, {true, 0x2C, false, 0x2C5A}, {false, 0x2A, false, -1}, {false, 0x2C, false, -1}}},
        KeyCase{
            "control",
            {"key", "ctrl+c"},
            {{true, 0x1D, false, -1}, {true, 0x2E, false, 0x2E03}, {false, 0x1D, false, -1}, {false, 0x2E, false, -1}}},
        KeyCase{"Enter", {"key", "Return"}, Stroke(0x1C, 0x1C0D)},
        KeyCase{"keypad Enter", {"key", "KP_Enter"}, Stroke(0x1C, 0x1C0D, true)},
        KeyCase{"Esc", {"key", "Escape"}, Stroke(0x01, 0x011B)},
        KeyCase{"Backspace", {"key", "BackSpace"}, Stroke(0x0E, 0x0E08)},
        KeyCase{"Tab", {"key", "Tab"}, Stroke(0x0F, 0x0F09)}, KeyCase{"F1", {"key", "F1"}, Stroke(0x3B, 0x3B00)},
        KeyCase{"F10", {"key", "F10"}, Stroke(0x44, 0x4400)},
        KeyCase{"grey Left", {"key", "Left"}, Stroke(0x4B, 0x4B00, true)},
        KeyCase{"keypad Left", {"key", "KP_Left"}, Stroke(0x4B, 0x4B00)},
        KeyCase{"grey Right", {"key", "Right"}, Stroke(0x4D, 0x4D00, true)},
        KeyCase{"keypad Right", {"key", "KP_Right"}, Stroke(0x4D, 0x4D00)},
        KeyCase{"grey Up", {"key", "Up"}, Stroke(0x48, 0x4800, true)},
        KeyCase{"keypad Up", {"key", "KP_Up"}, Stroke(0x48, 0x4800)},
        KeyCase{"grey Down", {"key", "Down"}, Stroke(0x50, 0x5000, true)},
        KeyCase{"keypad Down", {"key", "KP_Down"}, Stroke(0x50, 0x5000)},
        KeyCase{"grey Home", {"key", "Home"}, Stroke(0x47, 0x4700, true)},
        KeyCase{"keypad Home", {"key", "KP_Home"}, Stroke(0x47, 0x4700)},
        KeyCase{"grey End", {"key", "End"}, Stroke(0x4F, 0x4F00, true)},
        KeyCase{"keypad End", {"key", "KP_End"}, Stroke(0x4F, 0x4F00)},
        KeyCase{"grey PgDn", {"key", "Next"}, Stroke(0x51, 0x5100, true)},
        KeyCase{"keypad PgDn", {"key", "KP_Next"}, Stroke(0x51, 0x5100)},
        KeyCase{"grey Del", {"key", "Delete"}, Stroke(0x53, 0x5300, true)},
        KeyCase{"keypad Del", {"key", "KP_Delete"}, Stroke(0x53, 0x5300)},
        KeyCase{
            "Alt+Enter is the window's", {"key", "alt+Return"}, {{true, 0x38, false, -1}, {false, 0x38, false, -1}}},
        KeyCase{"Alt+M is the window's", {"key", "alt+m"}, {{true, 0x38, false, -1}, {false, 0x38, false, -1}}},
        KeyCase{"the slow motion keys are the window's",
                {"key", "alt+s", "alt+Up", "alt+Down", "alt+p", "alt+n", "alt+p", "alt+s"},
                {{true, 0x38, false, -1},
                 {false, 0x38, false, -1},
                 {true, 0x38, false, -1},
                 {false, 0x38, false, -1},
                 {true, 0x38, false, -1},
                 {false, 0x38, false, -1},
                 {true, 0x38, false, -1},
                 {false, 0x38, false, -1},
                 {true, 0x38, false, -1},
                 {false, 0x38, false, -1},
                 {true, 0x38, false, -1},
                 {false, 0x38, false, -1},
                 {true, 0x38, false, -1},
                 {false, 0x38, false, -1}}},
        KeyCase{"F12 is the window's", {"key", "F12"}, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(Window, ACyrillicLayoutTypesCyrillicInCodePage866) {
    // setxkbmap comes with the X server (its keymap compiler's package).
    ASSERT_TRUE(xsession::Output({"setxkbmap", "-layout", "ru"}, {x.Setting()}));
    EXPECT_EQ(Keys(Type({"key", "Cyrillic_shorti", "shift+Cyrillic_zhe"}, 6)),
              (std::vector<Key>{{true, 0x10, false, 0x10A9},
                                {false, 0x10, false, -1},
                                {true, 0x2A, false, -1},
                                {true, 0x27, false, 0x2786},
                                {false, 0x2A, false, -1},
                                {false, 0x27, false, -1}}));
}

TEST_F(Window, AHeldKeyRepeatsAsTheKeyboardRepeatsIt) {
    const std::vector<Key> keys = Keys(Type({"keydown", "Left", "sleep", "1", "keyup", "Left"}, 2));
    ASSERT_GE(keys.size(), 4u);  // the press, repeats, the release
    const Key press{true, 0x4B, true, 0x4B00};
    for (size_t i = 0; i + 1 < keys.size(); ++i) EXPECT_EQ(keys[i], press) << i;
    EXPECT_EQ(keys.back(), (Key{false, 0x4B, true, -1}));
}

TEST_F(Window, AltEnterTogglesFullscreen) {
    SDL_Window* w = SdlWindow();
    ASSERT_TRUE(w);
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    Type({"key", "alt+Return"}, 2);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
    Type({"key", "alt+Return"}, 2);
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN);
}

TEST_F(Window, F12SavesTheScreenAsItIsAtTheNextLook) {
    screen.SetMode(pc::Mode::Mcga320x200x256);
    for (int y = 0; y < 200; ++y)
        for (int x0 = 0; x0 < 320; ++x0) screen.SetPixel(x0, y, uint8_t(x0 * 7 + y * 13));
    EXPECT_EQ(Keys(Type({"key", "F12", "a"}, 2)), Stroke(0x1E, 0x1E61));
    const std::string name = std::string("rasterlab-") + Title + "-1.png";
    pc::Image shot;
    ASSERT_TRUE(pc::ReadPng((dir / name).string(), shot));
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 200);
    EXPECT_EQ(shot.index, screen.pixels);
    EXPECT_EQ(shot.palette.size(), 256u);

    // The next one does not overwrite it; in text mode the lines come beside the picture.
    screen.SetMode(pc::Mode::Text80x25);
    screen.At(0, 0).ch = 'W';
    Type({"key", "F12", "a"}, 2);
    const std::string second = std::string("rasterlab-") + Title + "-2";
    ASSERT_TRUE(pc::ReadPng((dir / (second + ".png")).string(), shot));
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 400);
    std::ifstream txt(dir / (second + ".txt"));
    std::string first;
    std::getline(txt, first);
    EXPECT_EQ(first, "W");
}

struct WindowClosing : Window, ::testing::WithParamInterface<SDL_EventType> {};

TEST_P(WindowClosing, EndsTheProgramWithExitCode255) {
    SDL_Event e{};
    e.type = GetParam();
    if (e.type == SDL_WINDOWEVENT) {
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        e.window.windowID = SDL_GetWindowID(SdlWindow());
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    try {
        window->LookAtKeyboard(pc::Look::Wait, screen);
        ADD_FAILURE() << "the wait went on";
    } catch (const pc::ProgramExit& end) {
        EXPECT_EQ(end.code, 255);
    }
    // The end still comes through, and shows nothing more.
    window->Ending(screen, 255);
}

INSTANTIATE_TEST_SUITE_P(Events, WindowClosing, ::testing::Values(SDL_QUIT, SDL_WINDOWEVENT));

// --- What the window shows -------------------------------------------------------------------

struct Layout {
    int windowWidth, windowHeight;
    pc::Mode mode;
    SDL_Rect picture;  // where the 4:3 picture lands
};

void PrintTo(const Layout& l, std::ostream* out) {
    *out << l.windowWidth << "x" << l.windowHeight << " mode " << int(l.mode);
}

struct WindowPicture : Window, ::testing::WithParamInterface<Layout> {
    void Fill(pc::Mode mode) {
        screen.SetMode(mode);
        if (mode == pc::Mode::Text80x25) {
            for (int row = 0; row < pc::TextRows; ++row)
                for (int col = 0; col < pc::TextColumns; ++col)
                    screen.At(col, row) = {uint8_t('A' + (col + row) % 26), uint8_t((col * 3 + row) % 128)};
            screen.cursorColumn = 79;
            screen.cursorRow = 24;
        } else {
            for (int y = 0; y < screen.height; ++y)
                for (int x0 = 0; x0 < screen.width; ++x0)
                    screen.SetPixel(x0, y, uint8_t((x0 * 7 + y * 13) % (mode == pc::Mode::Vga640x480x16 ? 16 : 256)));
        }
        ++screen.changes;
    }
};

// The window's memory, as the window presents it.
struct WindowPixels;
int MismatchesOfScaled(const WindowPixels& px, const SDL_Rect& p, const pc::Image& img, bool text);

struct WindowPixels {
    SDL_Surface* surface;
    explicit WindowPixels(SDL_Window* w) : surface(SDL_GetWindowSurface(w)) {}
    bool Usable() const {
        return surface && (surface->format->BytesPerPixel == 2 || surface->format->BytesPerPixel == 4);
    }
    uint32_t At(int x, int y) const {
        const int bytes = surface->format->BytesPerPixel;
        const auto* p = static_cast<const uint8_t*>(surface->pixels) + ptrdiff_t(y) * surface->pitch + x * bytes;
        if (bytes == 2) return *reinterpret_cast<const uint16_t*>(p);
        return *reinterpret_cast<const uint32_t*>(p);
    }
    uint32_t Colour(pc::Rgb8 c) const { return SDL_MapRGB(surface->format, c.r, c.g, c.b); }
};

// Window pixels that do not show the screen as img at p, black around it; the first few are
// reported. Scaled by a whole number both ways, every window pixel is checked against the
// picture pixel under it; between whole multiples, against the scaler's own picture (its
// mixing is the scaler's tests'), which here shows whether it lands where it should.
int Mismatches(const WindowPixels& px, const SDL_Rect& p, const pc::Image& img, bool text) {
    if (p.w % img.width != 0 || p.h % img.height != 0) return MismatchesOfScaled(px, p, img, text);
    const auto samples = [](int from, int length, int source) {
        std::vector<std::pair<int, int>> s;  // window coordinate, picture coordinate
        if (length % source == 0) {
            for (int i = 0; i < length; ++i) s.push_back({from + i, i / (length / source)});
        } else {
            for (int i = 0; i < source; ++i) s.push_back({from + int((i + 0.5) * length / source), i});
        }
        return s;
    };
    int wrong = 0;
    for (const auto& [wy, sy] : samples(p.y, p.h, img.height))
        for (const auto& [wx, sx] : samples(p.x, p.w, img.width)) {
            if (text && sx >= 79 * 8 && sy >= 24 * 16) continue;  // the blinking cursor's cell
            const uint32_t want = px.Colour(img.palette[img.index[size_t(sy) * size_t(img.width) + size_t(sx)]]);
            if (px.At(wx, wy) != want && ++wrong <= 5)
                ADD_FAILURE() << "window " << wx << "," << wy << " shows " << std::hex << px.At(wx, wy) << " for "
                              << std::dec << sx << "," << sy;
        }
    for (int y = 0; y < px.surface->h; y += 7)
        for (int x = 0; x < px.surface->w; x += 7) {
            const bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
            if (!inside && px.At(x, y) != px.Colour({0, 0, 0}) && ++wrong <= 5)
                ADD_FAILURE() << "window " << x << "," << y << " outside the picture is not black";
        }
    return wrong;
}

int MismatchesOfScaled(const WindowPixels& px, const SDL_Rect& p, const pc::Image& img, bool text) {
    uint32_t colours[256] = {};
    for (size_t i = 0; i < img.palette.size() && i < 256; ++i) colours[i] = pc::lens::Packed(img.palette[i]);
    std::vector<uint32_t> scaled(size_t(p.w) * size_t(p.h));
    pc::ScalePicture(img, nullptr, colours, {reinterpret_cast<uint8_t*>(scaled.data()), ptrdiff_t(p.w) * 4},
                     {0, 0, p.w, p.h});
    int wrong = 0;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (text && x >= 78 * 8 * p.w / 640 && y >= 23 * 16 * p.h / 400) continue;  // the cursor's cell
            const uint32_t rgb = scaled[size_t(y) * size_t(p.w) + size_t(x)];
            const uint32_t want = px.Colour({uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
            if (px.At(p.x + x, p.y + y) != want && ++wrong <= 5)
                ADD_FAILURE() << "window " << p.x + x << "," << p.y + y << " shows " << std::hex
                              << px.At(p.x + x, p.y + y) << " for " << want;
        }
    return wrong;
}

TEST_P(WindowPicture, IsTheWholeScreenAt4To3FillingTheWindow) {
    const Layout l = GetParam();
    SDL_Window* w = SdlWindow();
    ASSERT_TRUE(w);
    SDL_SetWindowSize(w, l.windowWidth, l.windowHeight);
    int ow = 0, oh = 0;
    for (int i = 0; i < 100 && (ow != l.windowWidth || oh != l.windowHeight); ++i) {
        window->Frame(screen);
        SDL_GetWindowSize(w, &ow, &oh);
    }
    ASSERT_EQ(ow, l.windowWidth);
    ASSERT_EQ(oh, l.windowHeight);
    Fill(l.mode);
    Refresh();
    const WindowPixels px(w);
    ASSERT_TRUE(px.Usable());
    ASSERT_EQ(px.surface->w, ow);
    ASSERT_EQ(px.surface->h, oh);
    const bool text = l.mode == pc::Mode::Text80x25;
    EXPECT_EQ(Mismatches(px, l.picture, pc::Render(screen), text), 0);

    // A few rows change, then (in graphics) the colour of a palette entry.
    if (text) {
        screen.At(5, 3) = {'#', 0x1E};
        screen.At(0, 24) = {'@', 0x4F};
    } else {
        for (int x0 = 0; x0 < screen.width; x0 += 3) screen.SetPixel(x0, 7, 1);
        screen.SetPixel(screen.width - 1, screen.height - 1, 2);
    }
    ++screen.changes;
    Refresh();
    EXPECT_EQ(Mismatches(px, l.picture, pc::Render(screen), text), 0);
    if (!text) {
        if (l.mode == pc::Mode::Vga640x480x16) screen.egaPalette[1] = 0x3F;
        else screen.dac[1] = {63, 0, 63};
        ++screen.changes;
        Refresh();
        EXPECT_EQ(Mismatches(px, l.picture, pc::Render(screen), text), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowPicture,
                         ::testing::Values(Layout{1280, 960, pc::Mode::Vga640x480x16, {0, 0, 1280, 960}},
                                           Layout{700, 600, pc::Mode::Vga640x480x16, {0, 37, 700, 525}},
                                           Layout{1000, 700, pc::Mode::Mcga320x200x256, {33, 0, 933, 700}},
                                           Layout{1400, 960, pc::Mode::Mcga320x200x256, {60, 0, 1280, 960}},
                                           Layout{1280, 960, pc::Mode::Text80x25, {0, 0, 1280, 960}},
                                           Layout{1000, 700, pc::Mode::Text80x25, {33, 0, 933, 700}}));

TEST(WindowOfAnotherDepth, ShowsThePictureInItsOwnPixels) {
    xsession::VirtualX x("1600x1200x16");
    setenv("DISPLAY", x.Display().c_str(), 1);
    std::string whyNot;
    std::unique_ptr<pc::Frontend> window = pc::MakeWindow(Title, whyNot);
    ASSERT_TRUE(window) << whyNot;
    pc::Screen screen;
    screen.SetMode(pc::Mode::Mcga320x200x256);
    for (int y = 0; y < 200; ++y)
        for (int x0 = 0; x0 < 320; ++x0) screen.SetPixel(x0, y, uint8_t(x0 + y));
    window->Frame(screen);
    const WindowPixels px(Window::SdlWindow());
    ASSERT_TRUE(px.Usable());
    EXPECT_EQ(px.surface->format->BytesPerPixel, 2);
    EXPECT_EQ(Mismatches(px, {0, 0, 1280, 960}, pc::Render(screen), false), 0);
    screen.SetPixel(5, 5, 40);
    window->PassTime(20, screen);  // a display refresh later
    EXPECT_EQ(Mismatches(px, {0, 0, 1280, 960}, pc::Render(screen), false), 0);
}

// The X window's id, as xdotool names it.
std::string XWindowOf(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return std::to_string(info.info.x11.window);
}

// With the pointer over picture pixel (100, 50) of the twice-enlarged picture, Alt+M shows the
// lens beside the pointer with that pixel in its framed cell, and its readout in the title;
// Alt+M again takes both away. The screen stays as it was.
TEST_F(Window, AltMMagnifiesThePixelUnderThePointerAndReadsItOut) {
    SDL_Window* w = SdlWindow();
    ASSERT_TRUE(w);
    const std::string id = XWindowOf(w);
    ASSERT_FALSE(id.empty());
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 960);
    screen.SetMode(pc::Mode::Vga640x480x16);
    screen.SetPixel(100, 50, 14);
    screen.SetPixel(101, 50, 9);
    const std::vector<uint8_t> drawn = screen.pixels;
    Refresh();

    const std::vector<Key> alt{{true, 0x38, false, -1}, {false, 0x38, false, -1}};
    EXPECT_EQ(Keys(Type({"mousemove", "--window", id, "201", "101", "key", "alt+m"}, 2)), alt);
    Refresh();
    EXPECT_EQ(std::string(SDL_GetWindowTitle(w)), std::string(Title) + "  (100, 50) entry 14 rgb (255, 255, 85)");
    const WindowPixels px(w);
    ASSERT_TRUE(px.Usable());
    const int cellX = 201 + 16 + 16 * 8, cellY = 101 + 16 + 12 * 8;  // the framed cell's corner
    EXPECT_EQ(px.At(cellX + 4, cellY + 4), px.Colour({255, 255, 85}));
    EXPECT_EQ(px.At(cellX + 8 + 4, cellY + 4), px.Colour(pc::EgaColour(pc::DefaultEgaPalette[9])));
    EXPECT_EQ(px.At(cellX, cellY + 4), px.Colour({255, 255, 255}));

    // It follows the pointer.
    Type({"mousemove", "--window", id, "203", "101"}, 0);
    Refresh();
    EXPECT_EQ(std::string(SDL_GetWindowTitle(w)), std::string(Title) + "  (101, 50) entry 9 rgb (85, 85, 255)");

    EXPECT_EQ(Keys(Type({"key", "alt+m"}, 2)), alt);
    Refresh();
    EXPECT_EQ(std::string(SDL_GetWindowTitle(w)), Title);
    EXPECT_EQ(Mismatches(px, {0, 0, 1280, 960}, pc::Render(screen), false), 0);
    EXPECT_EQ(screen.pixels, drawn);
}

// A known pixel of each mode, where the window shows it: 640 pixels across take 1280, 320 take
// 1280, and the picture is 960 high whatever its rows (400 of text, 200). Its readout.
struct MagnifiedCase {
    const char* what;
    void (*draw)(pc::Screen&);
    int windowX, windowY;
    const char* readout;
};

void PrintTo(const MagnifiedCase& c, std::ostream* out) { *out << c.what; }

struct WindowMagnifier : Window, ::testing::WithParamInterface<MagnifiedCase> {};

TEST_P(WindowMagnifier, ReadsOutThePixelUnderThePointerInEveryMode) {
    SDL_Window* w = SdlWindow();
    ASSERT_TRUE(w);
    GetParam().draw(screen);
    Refresh();
    Type({"mousemove", "--window", XWindowOf(w), std::to_string(GetParam().windowX), std::to_string(GetParam().windowY),
          "key", "alt+m"},
         2);
    Refresh();
    EXPECT_EQ(std::string(SDL_GetWindowTitle(w)), std::string(Title) + "  " + GetParam().readout);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WindowMagnifier,
    ::testing::Values(MagnifiedCase{"Colours16",
                                    [](pc::Screen& s) {
                                        s.SetMode(pc::Mode::Vga640x480x16);
                                        s.SetPixel(639, 479, 4);
                                    },
                                    1279, 959, "(639, 479) entry 4 rgb (170, 0, 0)"},
                      MagnifiedCase{"Colours256",
                                    [](pc::Screen& s) {
                                        s.SetMode(pc::Mode::Mcga320x200x256);
                                        s.dac[40] = {63, 0, 21};
                                        s.SetPixel(10, 20, 40);
                                    },
                                    4 * 10 + 2, 100, "(10, 20) entry 40 rgb (255, 0, 85)"},
                      // The cell at column 10, row 5 on blue: its pixels 80..87 across, 80..95 down.
                      MagnifiedCase{"Text",
                                    [](pc::Screen& s) {
                                        s.SetMode(pc::Mode::Text80x25);
                                        s.At(10, 5).attr = 0x1F;
                                    },
                                    2 * 84 + 1, 211, "(84, 88) entry 1 rgb (0, 0, 170)"}),
    [](const ::testing::TestParamInfo<MagnifiedCase>& info) { return std::string(info.param.what); });

TEST_F(Window, WhatWasDrawnIsShownBeforeAWaitEnds) {
    window->PassTime(20, screen);  // a display refresh later
    screen.SetMode(pc::Mode::Vga640x480x16);
    screen.SetPixel(0, 0, 14);
    window->Drawing(screen);
    window->PassTime(50, screen);
    const WindowPixels px(SdlWindow());
    ASSERT_TRUE(px.Usable());
    const int top = (px.surface->h - px.surface->w * 3 / 4) / 2;  // the window is 4:3 wide
    EXPECT_EQ(px.At(0, top), px.Colour(pc::EgaColour(pc::DefaultEgaPalette[14])));
    EXPECT_EQ(px.At(0, top + px.surface->h / 2), px.Colour({0, 0, 0}));
}

// seedfill's circle in a window narrower than the picture: its one-pixel ring still closes
// round the hole, which a fill from its middle does not leave.
TEST_F(Window, AWindowSmallerThanThePictureKeepsACircleClosed) {
    SDL_Window* w = SdlWindow();
    ASSERT_TRUE(w);
    SDL_SetWindowSize(w, 600, 700);
    for (int i = 0; i < 100 && SDL_GetWindowSurface(w)->w != 600; ++i) Refresh();
    screen.SetMode(pc::Mode::Vga640x480x16);
    for (int y = 0; y < 480; ++y)
        for (int x0 = 0; x0 < 640; ++x0) {
            const int d = (x0 - 200) * (x0 - 200) + (y - 100) * (y - 100);
            screen.SetPixel(x0, y, d < 29 * 29 ? 0 : d <= 31 * 31 ? 15 : 1);  // a ring in a blue fill
        }
    ++screen.changes;
    Refresh();

    const WindowPixels px(w);
    ASSERT_TRUE(px.Usable());
    ASSERT_EQ(px.surface->w, 600);
    const uint32_t white = px.Colour(pc::EgaColour(pc::DefaultEgaPalette[15]));
    const SDL_Rect picture{0, 125, 600, 450};
    std::set<std::pair<int, int>> inside{{200 * 600 / 640, 125 + 100 * 450 / 480}};
    for (std::vector<std::pair<int, int>> todo(inside.begin(), inside.end()); !todo.empty();) {
        const auto [x0, y] = todo.back();
        todo.pop_back();
        ASSERT_TRUE(x0 > picture.x && y > picture.y && x0 < picture.w - 1 && y < picture.y + picture.h - 1)
            << "the ring has a gap";
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (px.At(x0 + dx, y + dy) != white && inside.insert({x0 + dx, y + dy}).second)
                todo.push_back({x0 + dx, y + dy});
    }
    EXPECT_GT(inside.size(), 1000u);
}

// --- Time ---------------------------------------------------------------------------------------

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

TEST_F(Window, PollingForAKeyCostsNoCpuWorthMeasuringYetAKeyComesAtOnce) {
    screen.SetMode(pc::Mode::Vga640x480x16);
    window->Frame(screen);
    // As KeyPressed polls: a look, then a millisecond when nothing came.
    const auto poll = [&] {
        if (window->LookAtKeyboard(pc::Look::Poll, screen)) return true;
        window->PassTime(1, screen);
        return false;
    };
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 500ms) EXPECT_FALSE(poll());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(CpuSeconds() - cpu, 0.05 * wall);

    rasterlab::ChildProcess typist = xsession::Spawn({"xdotool", "key", "a"}, {x.Setting()});
    std::optional<std::chrono::steady_clock::time_point> typed;
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!poll() && std::chrono::steady_clock::now() < until)
        if (!typed && typist.Poll()) typed = std::chrono::steady_clock::now();
    const auto came = std::chrono::steady_clock::now();
    if (!typed) EXPECT_EQ(typist.EndWithin(1s), 0);  // the key came before xdotool ended
    else EXPECT_LT(came - *typed, 100ms);
    EXPECT_LT(came, until);
}

// The viewer's steps keep to 70 a second of real time, on this 60 Hz display as on any.
TEST_F(Window, ViewerStepsAre70ASecondOfRealTime) {
    screen.SetMode(pc::Mode::Mcga320x200x256);
    window->Frame(screen);
    const auto start = std::chrono::steady_clock::now();
    const int steps = 70;
    for (int i = 0; i < steps; ++i) {
        screen.SetPixel(i, 0, 15);
        window->Frame(screen);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(wall, (steps - 1) / 70.0);
    EXPECT_LT(wall, 1.15);
}

// After an error the window waits for a key typed after the end; a normal end does not wait.
TEST_F(Window, AnEndWithAnErrorWaitsForAKeyTypedAfterIt) {
    Type({"key", "a"}, 0);                 // looked at: gone
    ASSERT_TRUE(x.Xdotool({"key", "b"}));  // typed before the end, never looked at
    rasterlab::ChildProcess typist = xsession::Spawn({"xdotool", "sleep", "0.5", "key", "c"}, {x.Setting()});
    const auto start = std::chrono::steady_clock::now();
    window->Ending(screen, 106);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 450ms);
    EXPECT_EQ(typist.EndWithin(5s), 0);

    const auto end = std::chrono::steady_clock::now();
    window->Ending(screen, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - end, 100ms);
}

TEST_F(Window, DrawingIsPresentedCoalescedNotOncePerCall) {
    screen.SetMode(pc::Mode::Vga640x480x16);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 200000; ++i) {
        screen.SetPixel(i % 640, (i / 640) % 480, uint8_t(i % 16));
        window->Drawing(screen);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

TEST_F(Window, TellsProgramTimeAndHasGraphics) {
    EXPECT_TRUE(window->GraphicsAvailable());
    const uint64_t t0 = window->Now();
    window->PassTime(30, screen);
    EXPECT_GE(window->Now() - t0, 30u);
}

TEST(WindowWithoutDisplay, SaysWhy) {
    const std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string whyNot;
    EXPECT_FALSE(pc::MakeWindow("none", whyNot));
    EXPECT_NE(whyNot, "");
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
