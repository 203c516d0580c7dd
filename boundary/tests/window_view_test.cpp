// The window in front of a class, under a virtual X server of the test's own: the picture fills
// a projector's screen and any window at 4:3 with no screen pixel lost, Alt+R runs a demo
// again from its first pixel in the same window, and the inspector shows each step's note.
#include <SDL.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

#include "boundary/formats/png.h"
#include "boundary/frontends/window.h"
#include "boundary/frontends/window_band.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/note.h"
#include "boundary/pc/screen.h"
#include "boundary/tests/window_program.h"
#include "boundary/tests/window_x_session.h"
#include "testing/json_lines.h"
#include "testing/read_all.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// NOLINTNEXTLINE(readability-identifier-naming): LSan's hook
extern "C" const char* __lsan_default_suppressions() { return xsession::SystemLeaks; }

namespace {

constexpr const char* Title = "window-view-test";
const std::string Circrast = RASTERLAB_BINARY_DIR "/circrast/circrast";
const std::string Noting = RASTERLAB_BINARY_DIR "/boundary/boundary_noting_program";

SDL_Window* SdlWindow() {
    for (Uint32 id = 1; id < 1000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id); w && std::string(SDL_GetWindowTitle(w)) == Title) return w;
    return nullptr;
}

// A window on a display of the given size, fullscreen or of the given size.
struct Room {
    const char* display;
    bool fullscreen;
    int width, height;  // the window's
    SDL_Rect picture;   // where the 4:3 picture is to land
};

void PrintTo(const Room& r, std::ostream* out) {
    *out << r.width << "x" << r.height << (r.fullscreen ? " fullscreen" : "");
}

// Each channel of a window pixel to the nearer of 0 and 255.
pc::Rgb8 NearestFull(const SDL_Surface& s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s.pixels) + ptrdiff_t(y) * s.pitch + x * 4;
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(*reinterpret_cast<const uint32_t*>(p), s.format, &r, &g, &b);
    const auto full = [](uint8_t c) { return uint8_t(c >= 128 ? 255 : 0); };
    return {full(r), full(g), full(b)};
}

struct WindowFill : ::testing::TestWithParam<Room> {
    xsession::VirtualX x{GetParam().display};
};

// A picture in which no pixel looks like its neighbours, in eight colours of full channels:
// under the centre of each screen pixel the window shows that pixel's colour, to the nearer
// full channel; outside the picture, black.
TEST_P(WindowFill, ThePictureFillsTheHeightAt4To3AndLosesNoScreenPixel) {
    const Room room = GetParam();
    setenv("DISPLAY", x.Display().c_str(), 1);
    std::string whyNot;
    std::unique_ptr<pc::Frontend> window = pc::MakeWindow(Title, whyNot);
    ASSERT_TRUE(window) << whyNot;
    SDL_Window* w = SdlWindow();
    ASSERT_TRUE(w);
    if (room.fullscreen) SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    else SDL_SetWindowSize(w, room.width, room.height);
    pc::Screen screen;
    screen.SetMode(pc::Mode::Vga640x480x16);
    for (int e = 0; e < 8; ++e)
        screen.egaPalette[size_t(e)] = uint8_t((e & 4 ? 0x24 : 0) | (e & 2 ? 0x12 : 0) | (e & 1 ? 0x09 : 0));
    for (int y = 0; y < 480; ++y)
        for (int x0 = 0; x0 < 640; ++x0) screen.SetPixel(x0, y, uint8_t((x0 + 3 * y) % 8));
    const SDL_Surface* s = nullptr;
    for (int i = 0; i < 200 && (!s || s->w != room.width || s->h != room.height); ++i) {
        window->PassTime(10, screen);
        s = SDL_GetWindowSurface(w);
    }
    ASSERT_TRUE(s);
    ASSERT_EQ(s->w, room.width);
    ASSERT_EQ(s->h, room.height);
    ++screen.changes;
    window->PassTime(30, screen);
    ASSERT_EQ(s->format->BytesPerPixel, 4);

    const pc::Image picture = pc::Render(screen);
    const SDL_Rect p = room.picture;
    int lost = 0;
    for (int y = 0; y < 480; ++y)
        for (int x0 = 0; x0 < 640; ++x0) {
            const int wx = p.x + (2 * x0 + 1) * p.w / 1280, wy = p.y + (2 * y + 1) * p.h / 960;
            const pc::Rgb8 want = picture.palette[picture.index[size_t(y) * 640 + size_t(x0)]];
            const pc::Rgb8 got = NearestFull(*s, wx, wy);
            if ((got.r != want.r || got.g != want.g || got.b != want.b) && ++lost <= 5)
                ADD_FAILURE() << "screen pixel " << x0 << "," << y << " is lost at " << wx << "," << wy;
        }
    EXPECT_EQ(lost, 0);
    for (int y = 0; y < s->h; ++y)
        for (int x0 : {p.x - 1, p.x + p.w}) {
            if (x0 < 0 || x0 >= s->w) continue;
            const pc::Rgb8 c = NearestFull(*s, x0, y);
            EXPECT_TRUE(c.r == 0 && c.g == 0 && c.b == 0) << "outside the picture at " << x0 << "," << y;
        }
    unsetenv("DISPLAY");
}

INSTANTIATE_TEST_SUITE_P(Rooms, WindowFill,
                         ::testing::Values(Room{"1024x768x24", true, 1024, 768, {0, 0, 1024, 768}},
                                           Room{"1600x1200x24", false, 1000, 700, {33, 0, 933, 700}}));

// A window of a 640x480 picture with the band under it.
constexpr int BandWindowWidth = 640, BandWindowHeight = 480 + pc::band::Height;

// Alt+I as the window is sent it.
void PressAltI() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_I;
        e.key.keysym.sym = SDLK_i;
        e.key.keysym.mod = KMOD_LALT;
        SDL_PushEvent(&e);
    }
}

// The colours a window shows, each channel to the nearer of 0 and 255, with how often.
std::map<std::tuple<int, int, int>, int> ColoursIn(const SDL_Surface& s, SDL_Rect r) {
    std::map<std::tuple<int, int, int>, int> seen;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x0 = r.x; x0 < r.x + r.w; ++x0) {
            const pc::Rgb8 c = NearestFull(s, x0, y);
            ++seen[{c.r, c.g, c.b}];
        }
    return seen;
}

// The inspector on: the band takes its height from under the picture and shows the note in
// force highlighted; the pixel of the last step is framed on the display pixels round it, and
// the pixel itself is the screen's. Off again, the window holds the picture alone.
TEST(WindowInspectorBand, ShowsTheNoteUnderThePictureAndFramesTheLastPixel) {
    xsession::VirtualX x;
    setenv("DISPLAY", x.Display().c_str(), 1);
    std::string whyNot;
    std::unique_ptr<pc::Frontend> made = pc::MakeWindow(Title, whyNot);
    ASSERT_TRUE(made) << whyNot;
    SDL_Window* w = SdlWindow();
    ASSERT_TRUE(w);
    SDL_SetWindowSize(w, BandWindowWidth, BandWindowHeight);
    pc::StartMachine(std::move(made));
    pc::Machine& m = pc::TheMachine();
    m.screen.SetMode(pc::Mode::Vga640x480x16);
    const SDL_Surface* s = nullptr;
    for (int i = 0; i < 200 && (!s || s->w != BandWindowWidth || s->h != BandWindowHeight); ++i) {
        m.frontend->PassTime(10, m.screen);
        s = SDL_GetWindowSurface(w);
    }
    ASSERT_TRUE(s && s->w == BandWindowWidth && s->h == BandWindowHeight);
    ASSERT_EQ(s->format->BytesPerPixel, 4);

    PressAltI();
    m.frontend->PassTime(10, m.screen);
    pc::MakeNote("Test step", {{"i", 1}});
    m.screen.SetPixel(100, 50, 15);
    m.frontend->PassTime(30, m.screen);
    const std::tuple<int, int, int> white{255, 255, 255}, yellow{255, 255, 0}, blue{0, 0, 255}, black{0, 0, 0};
    // At 640x480 in the room left above the band, each screen pixel is one window pixel.
    EXPECT_EQ(ColoursIn(*s, {100, 50, 1, 1}), (std::map<std::tuple<int, int, int>, int>{{white, 1}}));
    EXPECT_EQ(ColoursIn(*s, {99, 49, 3, 3}), (std::map<std::tuple<int, int, int>, int>{{white, 1}, {yellow, 8}}));
    EXPECT_EQ(ColoursIn(*s, {0, 0, BandWindowWidth, 480}),
              (std::map<std::tuple<int, int, int>, int>{{white, 1}, {yellow, 8}, {black, BandWindowWidth * 480 - 9}}));
    const SDL_Rect current{0, 480 + pc::band::Margin, BandWindowWidth, pc::band::LineHeight};
    const auto band = ColoursIn(*s, current);
    EXPECT_GT(band.count(blue) ? band.at(blue) : 0, BandWindowWidth * pc::band::LineHeight / 2)
        << "the note is not highlighted";
    EXPECT_GT(band.count(yellow) ? band.at(yellow) : 0, 50) << "the note is not written";

    PressAltI();
    m.frontend->PassTime(30, m.screen);
    EXPECT_EQ(ColoursIn(*s, {0, 0, BandWindowWidth, BandWindowHeight}),
              (std::map<std::tuple<int, int, int>, int>{{white, 1}, {black, BandWindowWidth * BandWindowHeight - 1}}));
    m.frontend.reset();
    unsetenv("DISPLAY");
}

pc::Image ReadPicture(const fs::path& png) {
    pc::Image img;
    EXPECT_TRUE(pc::ReadPng(png.string(), img)) << png;
    return img;
}

size_t SetPixels(const pc::Image& picture) {
    return size_t(std::count_if(picture.index.begin(), picture.index.end(), [](uint8_t c) { return c != 0; }));
}

using rasterlab::WindowProgram;

// circrast in a window of its own.
struct WindowRestart : WindowProgram {
    void SetUp() override { Start(Circrast); }
};

// circrast draws its circle as it starts. Slow motion turned on then offers a restart; Alt+R
// runs it again in the same window, and the circle is drawn from its first pixel at the speed
// chosen; its table comes out as a run of its own writes it.
TEST_F(WindowRestart, AltRDrawsTheCircleAgainFromItsFirstPixelInSlowMotion) {
    const fs::path first = Screenshot(1);
    ASSERT_NE(first, fs::path()) << "circrast did not reach its wait for Enter";
    const pc::Image drawn = ReadPicture(first);
    ASSERT_GT(SetPixels(drawn), 40u);

    ASSERT_TRUE(x.Xdotool({"key", "--delay", "20", "alt+s", "alt+Down", "alt+Down"}));
    EXPECT_EQ(TitleBecomes("circrast  slow, 50 px/s  Alt+R restarts from the first pixel"),
              "circrast  slow, 50 px/s  Alt+R restarts from the first pixel");
    const auto restarted = std::chrono::steady_clock::now();
    ASSERT_TRUE(x.Xdotool({"key", "alt+r"}));
    EXPECT_EQ(TitleBecomes("circrast  slow, 50 px/s"), "circrast  slow, 50 px/s");
    ASSERT_NE(ScreenshotShowing(2, drawn.index), fs::path()) << "the circle was not drawn again";
    const auto took = std::chrono::steady_clock::now() - restarted;
    EXPECT_GE(took, std::chrono::milliseconds(SetPixels(drawn) * 1000 / 50)) << "it was not drawn again";

    ASSERT_TRUE(x.Xdotool({"key", "--delay", "20", "Return", "space"}));
    EXPECT_EQ(process.EndWithin(10s), 0);

    const fs::path alone = scratch / "alone";
    fs::create_directories(alone);
    std::ofstream(alone / "script.txt") << "{Enter} ";
    rasterlab::ChildProcess run = xsession::Spawn(
        {Circrast}, {"RASTERLAB_DISPLAY=headless", "RASTERLAB_INPUT=" + (alone / "script.txt").string()},
        alone.string(), -1, -1);
    EXPECT_EQ(run.EndWithin(20s), 0);
    EXPECT_FALSE(rasterlab::ReadFile(alone / "result4.txt").empty());
    EXPECT_EQ(rasterlab::ReadFile(dir / "result4.txt"), rasterlab::ReadFile(alone / "result4.txt"));
}

// The words of a line, in order of their own: a note's values come from the trace by name.
std::vector<std::string> SortedWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    std::sort(words.begin(), words.end());
    return words;
}

// What the title says of a step that the trace holds as this line: its pixel (or its number)
// and the note in force.
std::string TitleOfTraceStep(const rasterlab::Json& step) {
    const std::string n = std::to_string(step["step"].Whole());
    std::string line = "step " + n;
    if (step["change"].text == "pixel") {
        line += ": pixel (" + std::to_string(step["x"].Whole()) + "," + std::to_string(step["y"].Whole()) + ") ";
        line += (step["again"].flag ? "set again to " : "entry ") + std::to_string(step["entry"].Whole());
    }
    if (!step.Has("note")) return line + "  no note in force";
    line += "  " + step["note"]["what"].text + ":";
    for (const auto& [name, v] : step["note"]["values"].object) {
        // JSON does not tell a whole number from a real of the same value.
        pc::Note::Value value{name, pc::NoteValue::Kind::Real, v.Whole(), v.number, v.text};
        if (v.number == double(v.Whole())) value.kind = pc::NoteValue::Kind::Whole;
        if (v.kind == rasterlab::Json::Kind::Text) value.kind = pc::NoteValue::Kind::Words;
        if (v.kind == rasterlab::Json::Kind::Flag) value = {name, pc::NoteValue::Kind::Flag, v.flag, 0, {}};
        line += " " + name + "=" + pc::ValueText(value);
    }
    return line;
}

// A program that notes each pixel it sets, in a window of its own in slow motion, with its trace.
struct WindowInspector : WindowProgram {
    void SetUp() override {
        Start(Noting, {"RASTERLAB_SLOW=1000", "RASTERLAB_TRACE=" + (dir / "trace.jsonl").string()});
    }
};

// Paused with the inspector on before the drawing, each Alt+N shows the next step: the title
// tells its pixel ("set again" for the last, which had that entry already) and the note the
// trace holds for it.
TEST_F(WindowInspector, PausedEachNextStepShowsTheNoteTheTraceHoldsForIt) {
    ASSERT_TRUE(x.Xdotool({"key", "--delay", "20", "alt+p", "alt+i"}));
    const std::string paused = "noting  paused  ";
    ASSERT_EQ(TitleBegins(paused + "step 1  "), paused + "step 1  no note in force");
    ASSERT_TRUE(x.Xdotool({"key", "Return"}));
    std::map<long long, std::string> titles;
    for (long long step = 2; step <= 8; ++step) {
        if (step > 2) {
            ASSERT_TRUE(x.Xdotool({"key", "alt+n"}));
        }
        const std::string title = TitleBegins(paused + "step " + std::to_string(step) + ":");
        ASSERT_TRUE(title.starts_with(paused + "step " + std::to_string(step) + ":")) << title;
        titles[step] = title.substr(paused.size());
    }
    ASSERT_TRUE(x.Xdotool({"key", "--delay", "20", "alt+s", "Return"}));
    ASSERT_EQ(process.EndWithin(10s), 0);

    const std::vector<rasterlab::Json> trace = rasterlab::ReadJsonLines((dir / "trace.jsonl").string());
    ASSERT_EQ(trace.size(), 9u);
    for (const auto& [step, shown] : titles)
        EXPECT_EQ(SortedWords(shown), SortedWords(TitleOfTraceStep(trace[size_t(step - 1)]))) << shown;
    EXPECT_TRUE(titles[8].starts_with("step 8: pixel (60,30) set again to 15  Test again:")) << titles[8];
    EXPECT_TRUE(titles[7].starts_with("step 7: pixel (60,30) entry 15  Test step:")) << titles[7];
}

}  // namespace
