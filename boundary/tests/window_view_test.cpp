// The window in front of a class, under a virtual X server of the test's own: the picture fills
// a projector's screen and any window at 4:3 with no screen pixel lost, and Alt+R runs a demo
// again from its first pixel in the same window.
#include <SDL.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "boundary/formats/png.h"
#include "boundary/frontends/window.h"
#include "boundary/pc/screen.h"
#include "boundary/tests/window_x_session.h"
#include "testing/read_all.h"
#include "testing/temp_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// NOLINTNEXTLINE(readability-identifier-naming): LSan's hook
extern "C" const char* __lsan_default_suppressions() { return xsession::SystemLeaks; }

namespace {

constexpr const char* Title = "window-view-test";
const std::string Circrast = RASTERLAB_BINARY_DIR "/circrast/circrast";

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

bool Appears(const fs::path& file, std::chrono::seconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > until) return false;
        poll(nullptr, 0, 5);
    }
    return true;
}

pc::Image ReadPicture(const fs::path& png) {
    pc::Image img;
    EXPECT_TRUE(pc::ReadPng(png.string(), img)) << png;
    return img;
}

size_t SetPixels(const pc::Image& picture) {
    return size_t(std::count_if(picture.index.begin(), picture.index.end(), [](uint8_t c) { return c != 0; }));
}

// circrast in a window of its own, in a fresh folder.
struct WindowRestart : ::testing::Test {
    xsession::VirtualX x;
    rasterlab::TempFolder dirFolder, scratchFolder;
    fs::path dir = dirFolder.Path();
    fs::path scratch = scratchFolder.Path();
    rasterlab::ChildProcess process;
    xsession::XClient::Window window = 0;

    void SetUp() override {
        ASSERT_TRUE(fs::exists(Circrast)) << Circrast << " is not built";
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        process = xsession::Spawn({Circrast}, xsession::WindowProgramSettings(x.Display(), scratch.string()),
                                  dir.string(), quiet, quiet);
        close(quiet);
        ASSERT_TRUE(process.Started());
        const std::optional<xsession::XClient::Window> shown = x.FocusWindow(process.Pid());
        ASSERT_TRUE(shown) << "circrast's window did not show";
        window = *shown;
    }
    void TearDown() override { process.Kill(); }

    std::string TitleBecomes(const std::string& expected) const { return x.TitleBecomes(window, expected); }
    // Screenshot n (F12), taken at the program's first look after the key.
    fs::path Shot(int n) const { return dir / ("rasterlab-circrast-" + std::to_string(n) + ".png"); }
};

// circrast draws its circle as it starts. Slow motion turned on then offers a restart; Alt+R
// runs it again in the same window, and the circle is drawn from its first pixel at the speed
// chosen; its table comes out as a run of its own writes it.
TEST_F(WindowRestart, AltRDrawsTheCircleAgainFromItsFirstPixelInSlowMotion) {
    ASSERT_TRUE(x.Xdotool({"key", "F12"}));
    ASSERT_TRUE(Appears(Shot(1), 10s)) << "circrast did not reach its wait for Enter";
    const pc::Image drawn = ReadPicture(Shot(1));
    ASSERT_GT(SetPixels(drawn), 40u);

    ASSERT_TRUE(x.Xdotool({"key", "--delay", "20", "alt+s", "alt+Down", "alt+Down"}));
    EXPECT_EQ(TitleBecomes("circrast  slow, 50 px/s  Alt+R restarts from the first pixel"),
              "circrast  slow, 50 px/s  Alt+R restarts from the first pixel");
    const auto restarted = std::chrono::steady_clock::now();
    ASSERT_TRUE(x.Xdotool({"key", "--delay", "20", "alt+r", "F12"}));
    EXPECT_EQ(TitleBecomes("circrast  slow, 50 px/s"), "circrast  slow, 50 px/s");
    ASSERT_TRUE(Appears(Shot(2), 20s));
    const auto took = std::chrono::steady_clock::now() - restarted;
    EXPECT_EQ(ReadPicture(Shot(2)).index, drawn.index);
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

}  // namespace
