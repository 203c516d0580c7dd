// Recordings of a run, read back with the GIF library: the frames a step gives, the frames of
// the program's holds, and seedfill recorded as users run it.
#include "boundary/formats/recording.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "boundary/pc/stop.h"
#include "testing/child_process.h"
#include "testing/file_size_limit.h"
#include "testing/gif_frames.h"
#include "testing/program_run.h"

namespace {

bool Same(const pc::Rgb8& a, const pc::Rgb8& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A frame as it is seen: its size and the colour of each pixel.
struct Seen {
    int width = 0;
    int height = 0;
    std::vector<pc::Rgb8> colours;
    bool operator==(const Seen& o) const {
        return width == o.width && height == o.height && std::ranges::equal(colours, o.colours, Same);
    }
};

struct Gif {
    std::vector<Seen> frames;
    std::vector<int> delays;  // each frame's, in hundredths of a second
    int loops = -1;           // the loop count of its application block, -1 when it has none
};

Gif ReadGif(const fs::path& path) {
    Gif gif;
    const rasterlab::GifRead read = rasterlab::ReadGifFrames(path, [&gif](const rasterlab::GifFrame& frame) {
        gif.frames.push_back({frame.width, frame.height, frame.colours});
        gif.delays.push_back(frame.delay);
    });
    EXPECT_TRUE(read.whole) << "cannot read " << path;
    gif.loops = read.loops;
    return gif;
}

Seen SeenOf(const pc::Image& image) {
    Seen seen{image.width, image.height, {}};
    for (uint8_t i : image.index) seen.colours.push_back(image.palette[i]);
    return seen;
}

struct RecordingTest : InTempFolder {
    static constexpr int StoppedCode = 3;
    const fs::path gif = dir / "run.gif";
    pc::Screen screen;

    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }

    // The name holds the recording made before, and nothing is beside it.
    void ExpectTheOldRecording() const {
        const std::string held = rasterlab::ReadFile(gif);
        EXPECT_TRUE(held == "the old recording") << held.size() << " bytes under the name";
        EXPECT_EQ(Entries(), std::set<std::string>{"run.gif"});
    }

    // Whether a recording is being written beside the name: its file there has begun to grow.
    bool Writing() const {
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            std::error_code ignored;
            if (e.path().extension() == ".tmp" && fs::file_size(e.path(), ignored) > 0) return true;
        }
        return false;
    }

    // Writes pixels one after another along the rows, in colours 1 to 15.
    void Draw(pc::Recording& recording, int count) {
        screen.watch = &recording;
        for (int i = 0; i < count; ++i) screen.SetPixel(i % screen.width, i / screen.width, uint8_t(1 + i % 15));
        screen.watch = nullptr;
    }
};

struct StepCase {
    int writes;
    uint64_t step;
    size_t frames;  // the drawn ones, and the final screen when it is new
};

TEST_F(RecordingTest, AFrameEveryStepAndTheFinalScreen) {
    const StepCase cases[] = {
        {100, 10, 10},  // the last step's frame is the final screen
        {105, 10, 11}, {5, 10, 1}, {0, 10, 1}, {7, 1, 7},
    };
    for (const StepCase& c : cases) {
        screen.SetMode(pc::Mode::Vga640x480x16);
        pc::Recording recording(gif.string(), c.step);
        Draw(recording, c.writes);
        recording.Finish(screen);
        const Gif read = ReadGif(gif);
        ASSERT_EQ(read.frames.size(), c.frames) << c.writes << " writes, step " << c.step;
        EXPECT_EQ(read.frames.back(), SeenOf(pc::Render(screen)));
        EXPECT_EQ(read.loops, 0) << "loops forever";
    }
}

TEST_F(RecordingTest, WithoutAStepAboutThreeHundredFrames) {
    for (const int writes : {2000, 64000}) {
        screen.SetMode(pc::Mode::Mcga320x200x256);
        pc::Recording recording(gif.string(), 0);
        Draw(recording, writes);
        recording.Finish(screen);
        const size_t frames = ReadGif(gif).frames.size();
        EXPECT_GE(frames, std::min<size_t>(pc::Recording::AboutFrames, size_t(writes) / 16)) << writes;
        EXPECT_LE(frames, 2 * pc::Recording::AboutFrames) << writes;
    }
}

TEST_F(RecordingTest, AHoldIsAFrameOnlyWhenTheScreenChanged) {
    screen.SetMode(pc::Mode::Vga640x480x16);
    pc::Recording recording(gif.string(), 1000);
    Draw(recording, 10);
    recording.Waiting(screen, 1000);
    recording.Waiting(screen, 1000);  // nothing new: the same frame, shown longer
    screen.SetMode(pc::Mode::Text80x25);
    screen.At(0, 0).ch = 'A';
    ++screen.changes;
    recording.Waiting(screen, 500);
    recording.Finish(screen);
    const Gif read = ReadGif(gif);
    ASSERT_EQ(read.frames.size(), 2u);
    EXPECT_EQ(read.frames[0].width, 640);
    EXPECT_EQ(read.frames[0].height, 480);
    EXPECT_EQ(read.frames[1], SeenOf(pc::Render(screen))) << "text mode as a snapshot shows it";
}

// With a speed, a frame shows as long as its new pixels take at that speed; with a shortest
// hold, each held sight shows at least that long (the final screen 3 s as ever).
struct PaceCase {
    uint32_t speed;
    uint32_t shortestHoldMs;
    std::vector<int> delays;
};

TEST_F(RecordingTest, FramesFollowTheSpeedAndTheShortestHold) {
    const PaceCase cases[] = {
        // 20 ms a drawn frame; the hold, on the last drawn frame, as the program waited.
        {0, 0, {2, 2, 2, 27, 300}},
        // 10 pixels a frame at 10 pixels a second; the final screen's one pixel 0.1 s besides its 3 s.
        {10, 0, {100, 100, 100, 125, 310}},
        {40, 0, {25, 25, 25, 50, 303}},
        // The hold lasts 1.5 s, besides its pixels' 1 s.
        {10, 1500, {100, 100, 100, 250, 310}},
        {0, 1500, {2, 2, 2, 152, 300}},
    };
    for (const PaceCase& c : cases) {
        screen.SetMode(pc::Mode::Vga640x480x16);
        pc::Recording recording(gif.string(), 10, std::nullopt, c.speed, c.shortestHoldMs);
        Draw(recording, 40);
        recording.Waiting(screen, 250);
        screen.watch = &recording;
        screen.SetPixel(0, 100, 4);  // one pixel more for the final screen
        screen.watch = nullptr;
        recording.Finish(screen);
        EXPECT_EQ(ReadGif(gif).delays, c.delays) << "speed " << c.speed << ", shortest hold " << c.shortestHoldMs;
    }
}

// The pixels not the background: how far a bar drawn one pixel a sight has grown.
long Lit(const Seen& seen) {
    return std::ranges::count_if(seen.colours, [](const pc::Rgb8& c) { return c.r != 0 || c.g != 0 || c.b != 0; });
}

// A step given is thinned as the chosen one is: a frame every step pixel writes until the frames
// of the drawing grow too many, then every other one, so memory stays small whatever the step.
TEST_F(RecordingTest, AGivenStepIsThinnedAsTheFramesGrowMany) {
    screen.SetMode(pc::Mode::Mcga320x200x256);
    pc::Recording recording(gif.string(), 1);
    Draw(recording, 3000);
    recording.Finish(screen);
    const Gif read = ReadGif(gif);
    EXPECT_LE(read.frames.size(), pc::Recording::MostDrawnFrames + 1);
    EXPECT_GE(read.frames.size(), pc::Recording::MostDrawnFrames / 2);
    for (size_t n = 1; n < read.frames.size(); ++n)
        ASSERT_LT(Lit(read.frames[n - 1]), Lit(read.frames[n])) << "frame " << n << ": in order, each a step on";
    EXPECT_EQ(read.frames.back(), SeenOf(pc::Render(screen)));
}

// The old recording under the name stays when the new one does not fit on the disk, and no part
// of the new one is left.
TEST_F(RecordingTest, ARecordingThatCannotBeWrittenLeavesTheOldOne) {
    std::ofstream(gif, std::ios::binary) << "the old recording";
    screen.SetMode(pc::Mode::Vga640x480x16);
    {
        const rasterlab::FileSizeLimit disk(2000);
        pc::Recording recording(gif.string(), 1);
        Draw(recording, 50);
        EXPECT_THROW(recording.Finish(screen), pc::RecordingError);
    }
    ExpectTheOldRecording();
}

// A stop signal while the frames are being written ends the writing at once: no half recording
// under the name, the old one kept, nothing left beside it. The writing runs in a child that
// the test stops once the file beside the name has grown.
TEST_F(RecordingTest, AStopSignalWhileWritingEndsItAtOnceAndKeepsTheOldOne) {
    std::ofstream(gif, std::ios::binary) << "the old recording";
    const pid_t child = fork();
    if (child == 0) {
        alarm(20);
        pc::WatchStopSignals();
        pc::Recording recording(gif.string(), 999999999);
        screen.SetMode(pc::Mode::Mcga320x200x256);
        uint32_t noise = 1;  // slow to encode: the writing lasts while the test looks
        for (uint8_t& p : screen.pixels) p = uint8_t((noise = noise * 1103515245 + 12345) >> 16);
        for (size_t sight = 0; sight < pc::Recording::MostHeldFrames - 1; ++sight) {
            screen.pixels[sight] ^= 0xFF;
            ++screen.changes;
            recording.Waiting(screen, 14);
        }
        try {
            recording.Finish(screen);
        } catch (const pc::RecordingStopped&) {
            _exit(StoppedCode);
        }
        _exit(0);
    }
    rasterlab::ChildProcess writer(child);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Writing() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const bool writing = Writing();
    writer.Signal(SIGTERM);
    const auto stopped = std::chrono::steady_clock::now();
    const int code = writer.Wait();
    ASSERT_NE(code, -1);
    EXPECT_TRUE(writing) << "the recording was being written beside its name when stopped";
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(100));
    EXPECT_EQ(code, StoppedCode);
    ExpectTheOldRecording();
}

struct LongHolds {
    int sights;        // the screen changes this many times, the program held on each
    uint32_t holdMs;   // the viewer's frame time, a delay, a key wait
    int drawnBetween;  // pixel writes before each hold
};

TEST_F(RecordingTest, LongHoldsAreThinnedInOrderAndKeepTheirTime) {
    const LongHolds cases[] = {{10000, 14, 0}, {3000, 1000, 0}, {3000, 40, 40}};
    for (const LongHolds& c : cases) {
        screen.SetMode(pc::Mode::Mcga320x200x256);
        pc::Recording recording(gif.string(), 0);
        screen.watch = &recording;
        for (int i = 0; i < c.sights; ++i) {
            for (int n = 0; n < c.drawnBetween; ++n) screen.SetPixel(n, 199, uint8_t(1 + i % 15));
            screen.pixels[size_t(i)] = 15;  // the bar grows unseen by the step: only holds show it
            ++screen.changes;
            recording.Waiting(screen, c.holdMs);
        }
        screen.watch = nullptr;
        screen.SetPixel(319, 198, 15);  // the final screen is one more
        recording.Finish(screen);

        const Gif read = ReadGif(gif);
        const std::string what = std::to_string(c.sights) + " holds of " + std::to_string(c.holdMs) + " ms";
        EXPECT_LE(read.frames.size(), 2 * pc::Recording::AboutFrames + pc::Recording::MostHeldFrames + 1) << what;
        EXPECT_GE(read.frames.size(), pc::Recording::MostHeldFrames / 2) << what;
        ASSERT_EQ(read.frames.back(), SeenOf(pc::Render(screen))) << what;
        for (size_t n = 1; c.drawnBetween == 0 && n < read.frames.size(); ++n)
            ASSERT_LT(Lit(read.frames[n - 1]), Lit(read.frames[n])) << what << ", frame " << n;

        const long shownMs = 10L * std::accumulate(read.delays.begin(), read.delays.end(), 0L);
        const long heldMs = long(c.sights) * c.holdMs + 3000;  // the final screen shows 3 s
        const long drawnMs = 20L * long(read.frames.size());   // at most, for the frames of the drawing
        EXPECT_GE(shownMs, heldMs - 10) << what;
        EXPECT_LE(shownMs, heldMs + 10 + (c.drawnBetween ? drawnMs : 0)) << what;
    }
}

// One wait of the program, however long, is shown for three seconds at most; shorter ones as
// they were.
TEST_F(RecordingTest, ALongWaitIsShownForThreeSecondsAtMost) {
    screen.SetMode(pc::Mode::Vga640x480x16);
    pc::Recording recording(gif.string(), 0);
    for (const uint32_t ms : {30000u, 3000u, 500u}) {
        screen.SetPixel(int(ms / 100), 0, 15);
        recording.Waiting(screen, ms);
    }
    screen.SetPixel(1, 1, 15);
    recording.Finish(screen);
    EXPECT_EQ(ReadGif(gif).delays, (std::vector<int>{300, 300, 50, 300}));
}

struct AreaCase {
    pc::RecordedArea area;
    pc::Mode mode;
    int width, height;  // of the close-up: enlarged by the largest whole factor within 640x480
};

// A close-up holds the area's pixels alone, each a square of the factor; rows past a text page's
// 400 are the background.
TEST_F(RecordingTest, AnAreaIsRecordedAloneEnlargedByWholePixels) {
    const AreaCase cases[] = {
        {{224, 224, 32, 32}, pc::Mode::Vga640x480x16, 480, 480},
        {{10, 20, 100, 50}, pc::Mode::Vga640x480x16, 600, 300},
        {{0, 0, 640, 480}, pc::Mode::Vga640x480x16, 640, 480},
        {{600, 440, 40, 40}, pc::Mode::Vga640x480x16, 480, 480},
        {{0, 390, 16, 20}, pc::Mode::Text80x25, 384, 480},
    };
    for (const AreaCase& c : cases) {
        screen.SetMode(c.mode);
        if (c.mode == pc::Mode::Text80x25) {
            screen.At(0, 24) = {0xDB, 0x1E};  // a full block, yellow on blue
        } else {
            for (int i = 0; i < 640; ++i) screen.SetPixel(i, (i * 7) % 480, uint8_t(1 + i % 15));
        }
        pc::Recording recording(gif.string(), 0, c.area);
        recording.Finish(screen);
        const Gif read = ReadGif(gif);
        ASSERT_EQ(read.frames.size(), 1u);
        const Seen& up = read.frames.back();
        ASSERT_EQ(up.width, c.width);
        ASSERT_EQ(up.height, c.height);
        const pc::Image whole = pc::Render(screen);
        const int factor = c.width / c.area.width;
        for (int y = 0; y < up.height; ++y)
            for (int x = 0; x < up.width; ++x) {
                const int px = c.area.x + x / factor, py = c.area.y + y / factor;
                const uint8_t entry = py < whole.height ? whole.index[size_t(py) * size_t(whole.width) + size_t(px)]
                                                        : 0;
                ASSERT_TRUE(Same(up.colours[size_t(y) * size_t(up.width) + size_t(x)], whole.palette[entry]))
                    << c.area.x << "," << c.area.y << " " << c.area.width << "x" << c.area.height << " at " << x << ","
                    << y;
            }
    }
}

// The first pixel not the background in before that is the background in after, -1 if none.
long FirstLost(const Seen& before, const Seen& after) {
    const auto background = [](const pc::Rgb8& c) { return c.r == 0 && c.g == 0 && c.b == 0; };
    for (size_t i = 0; i < before.colours.size(); ++i)
        if (!background(before.colours[i]) && background(after.colours[i])) return long(i);
    return -1;
}

struct SeedfillRecording : ProgramRun {
    Gif Record(const std::string& step) {
        std::ofstream(dir / "script.txt", std::ios::binary) << "{snap final}\n";
        const std::string settings = "RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=snaps RASTERLAB_RECORD=run.gif" +
                                     (step.empty() ? "" : " RASTERLAB_RECORD_STEP=" + step);
        EXPECT_EQ(rasterlab::RunBuilt(dir, "seedfill", settings), 0) << ReadFile(dir / "err.txt");
        return ReadGif(dir / "run.gif");
    }
};

TEST_F(SeedfillRecording, FillsGrowFrameByFrameToTheEndSnapshot) {
    const Gif read = Record("");
    ASSERT_GE(read.frames.size(), 100u);
    EXPECT_LE(read.frames.size(), 2 * pc::Recording::AboutFrames + 50);
    EXPECT_EQ(read.frames.back(), SeenOf(Snapshot("end")));
    size_t compared = 0;
    for (size_t n = 1; n < read.frames.size(); ++n) {
        const Seen& before = read.frames[n - 1];
        const Seen& after = read.frames[n];
        if (before.width != after.width || before.height != after.height) continue;  // a mode set
        ASSERT_EQ(FirstLost(before, after), -1) << "frame " << n << " lost a filled pixel";
        ++compared;
    }
    EXPECT_GE(compared, 100u);
}

TEST_F(SeedfillRecording, FrameCountFollowsTheStep) {
    const int fine = int(Record("50").frames.size());
    const int coarse = int(Record("200").frames.size());
    // The frames of the holds are the same in both; the drawn ones are four times fewer.
    ASSERT_GT(coarse, 10);
    EXPECT_GT(fine, 3 * coarse - 20) << fine << " frames at 50, " << coarse << " at 200";
    EXPECT_LT(fine, 4 * coarse + 20) << fine << " frames at 50, " << coarse << " at 200";
}

struct BadRecording {
    const char* settings;
    const char* error;
};

TEST_F(SeedfillRecording, BadSettingsAreRefusedBeforeTheRun) {
    const BadRecording cases[] = {
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_STEP=0", "RASTERLAB_RECORD_STEP must be a count"},
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_STEP=-5", "RASTERLAB_RECORD_STEP must be a count"},
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_STEP=1e3", "RASTERLAB_RECORD_STEP must be a count"},
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_STEP=", "RASTERLAB_RECORD_STEP must be a count"},
        {"RASTERLAB_RECORD=no/such/folder/run.gif", "cannot make the recording no/such/folder/run.gif: "},
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_AREA=10,10,0,5", "RASTERLAB_RECORD_AREA must be X,Y,WIDTH,HEIGHT"},
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_AREA=600,0,41,10",
         "RASTERLAB_RECORD_AREA must be X,Y,WIDTH,HEIGHT"},
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_AREA=0,470,10,11",
         "RASTERLAB_RECORD_AREA must be X,Y,WIDTH,HEIGHT"},
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_AREA=1,2,3", "RASTERLAB_RECORD_AREA must be X,Y,WIDTH,HEIGHT"},
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_AREA=1,2,3,4,5", "RASTERLAB_RECORD_AREA must be X,Y,WIDTH,HEIGHT"},
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_AREA=-1,2,3,4", "RASTERLAB_RECORD_AREA must be X,Y,WIDTH,HEIGHT"},
        {"RASTERLAB_RECORD=run.gif RASTERLAB_RECORD_AREA=", "RASTERLAB_RECORD_AREA must be X,Y,WIDTH,HEIGHT"},
    };
    std::ofstream(dir / "script.txt", std::ios::binary) << "{snap final}\n";
    for (const BadRecording& c : cases) {
        const std::string settings = std::string("RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=snaps ") + c.settings;
        EXPECT_EQ(rasterlab::RunBuilt(dir, "seedfill", settings), 64) << c.settings;
        EXPECT_EQ(ReadFile(dir / "err.txt").rfind(std::string("seedfill: ") + c.error, 0), 0u)
            << ReadFile(dir / "err.txt");
        EXPECT_FALSE(fs::exists(snaps / "end.png")) << c.settings << ": the run did not start";
        EXPECT_FALSE(fs::exists(dir / "run.gif")) << c.settings;
    }
}

}  // namespace
