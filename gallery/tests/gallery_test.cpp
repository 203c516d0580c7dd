// The gallery in the README is made by the programs: each script still runs, and the picture
// and the recording it makes now are the ones the README shows (gallery/make makes them again).
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/formats/png.h"
#include "gallery/icon.h"
#include "testing/gif_frames.h"
#include "testing/program_run.h"

namespace {

const fs::path Gallery = fs::path(RASTERLAB_SOURCE_DIR) / "gallery";

void ExpectSame(const pc::Image& made, const pc::Image& shown, const std::string& changed) {
    EXPECT_EQ(made.width, shown.width);
    EXPECT_EQ(made.height, shown.height);
    EXPECT_TRUE(made.index == shown.index) << changed;
    ASSERT_EQ(made.palette.size(), shown.palette.size());
    for (size_t i = 0; i < made.palette.size(); ++i) {
        EXPECT_EQ(made.palette[i].r, shown.palette[i].r) << i;
        EXPECT_EQ(made.palette[i].g, shown.palette[i].g) << i;
        EXPECT_EQ(made.palette[i].b, shown.palette[i].b) << i;
    }
}

// The square of the demo's picture that its icon shows, as icons.tsv gives it; empty if none.
std::string IconAreaOf(const std::string& demo) {
    std::ifstream table(Gallery / "icons.tsv");
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string name, area;
        if (fields >> name >> area && name == demo) return area;
    }
    return "";
}

// One test per demo name; each runs in its own temporary folder.
class Picture : public InTempFolder, public ::testing::WithParamInterface<std::string> {};

TEST_P(Picture, TheScriptStillMakesTheGalleryPicture) {
    const std::string demo = GetParam();
    if (fs::exists(Gallery / (demo + ".data.txt"))) fs::copy_file(Gallery / (demo + ".data.txt"), dir / "data.txt");
    EXPECT_EQ(rasterlab::RunBuilt(dir, demo,
                                  "RASTERLAB_INPUT='" + (Gallery / "scripts" / (demo + ".txt")).string() +
                                      "' RASTERLAB_SNAPSHOTS=snaps"),
              0);

    pc::Image made, shown;
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/gallery.png").string(), made)) << "no {snap gallery} picture";
    ASSERT_TRUE(pc::ReadPng((Gallery / "pictures" / (demo + ".png")).string(), shown));
    ExpectSame(made, shown, demo + ": the picture changed; run gallery/make");

    // Its menu icon is the square of it that icons.tsv gives, scaled.
    const std::optional<gallery::IconArea> area = gallery::ParseIconArea(IconAreaOf(demo), made.width, made.height);
    ASSERT_TRUE(area) << demo << " has no square in icons.tsv";
    pc::Image icon;
    ASSERT_TRUE(pc::ReadPng((Gallery / "icons" / (demo + ".png")).string(), icon)) << "run gallery/make";
    ExpectSame(gallery::MakeIcon(made, *area), icon, demo + ": the icon changed; run gallery/make");
}

INSTANTIATE_TEST_SUITE_P(Demos, Picture,
                         ::testing::Values("linerast", "circrast", "seedfill", "scale2d", "rotate2d", "clip2d",
                                           "horizon", "clip3d", "shade3d"));

// A recording as seen, read a frame at a time: how many frames, and a digest of their sizes,
// delays and the colours of their pixels in order.
struct Seen {
    int frames = 0;
    uint64_t digest = 14695981039346656037u;

    // Multiplying after each xor makes the digest depend on the order of the values as well as on
    // the values; the unsigned product wraps at 64 bits.
    void Add(uint64_t value) { digest = (digest ^ value) * 1099511628211u; }
};

Seen ReadRecording(const fs::path& path) {
    Seen seen;
    const rasterlab::GifRead read = rasterlab::ReadGifFrames(path, [&seen](const rasterlab::GifFrame& frame) {
        seen.Add(uint64_t(frame.width) << 32 | uint64_t(frame.height));
        seen.Add(uint64_t(frame.delay));
        for (const pc::Rgb8& c : frame.colours) seen.Add(uint64_t(c.r) << 16 | uint64_t(c.g) << 8 | c.b);
        ++seen.frames;
    });
    EXPECT_TRUE(read.whole) << path << " is damaged";
    return seen;
}

// A line of recordings.tsv: the demo, its RASTERLAB_RECORD_STEP, RASTERLAB_RECORD_AREA,
// RASTERLAB_RECORD_SPEED and RASTERLAB_RECORD_HOLD, "-" for the default.
struct Recorded {
    std::string demo;
    std::string step;
    std::string area;
    std::string speed;
    std::string hold;
};

void PrintTo(const Recorded& r, std::ostream* out) {
    *out << r.demo << ", step " << r.step << ", area " << r.area << ", speed " << r.speed << ", hold " << r.hold;
}

// The setting NAME=VALUE as part of a command line, none for "-".
std::string SettingOf(const std::string& name, const std::string& value) {
    return value == "-" ? "" : " " + name + "=" + value;
}

std::vector<Recorded> Recordings() {
    std::vector<Recorded> all;
    std::ifstream table(Gallery / "recordings.tsv");
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Recorded r;
        fields >> r.demo >> r.step >> r.area >> r.speed >> r.hold;
        EXPECT_FALSE(r.hold.empty()) << "a line of recordings.tsv without five fields: " << line;
        all.push_back(r);
    }
    return all;
}

class Recording : public InTempFolder, public ::testing::WithParamInterface<Recorded> {};

TEST_P(Recording, TheScriptStillMakesTheGalleryRecording) {
    const Recorded r = GetParam();
    const fs::path shown = Gallery / "recordings" / (r.demo + ".gif");
    ASSERT_TRUE(fs::exists(shown)) << "run gallery/make";
    EXPECT_LT(fs::file_size(shown), 1000000u) << r.demo << ": a recording must stay under 1 MB";

    fs::path script = Gallery / "scripts" / "recordings" / (r.demo + ".txt");
    if (!fs::exists(script)) script = Gallery / "scripts" / (r.demo + ".txt");
    const std::string settings = SettingOf("RASTERLAB_RECORD_STEP", r.step) +
                                 SettingOf("RASTERLAB_RECORD_AREA", r.area) +
                                 SettingOf("RASTERLAB_RECORD_SPEED", r.speed) +
                                 SettingOf("RASTERLAB_RECORD_HOLD", r.hold);
    // A recording's own script stops while the drawing is shown, so that it ends on it.
    const int code = rasterlab::RunBuilt(
        dir, r.demo, "RASTERLAB_INPUT='" + script.string() + "' RASTERLAB_RECORD=run.gif" + settings);
    ASSERT_TRUE(code == 0 || code == 124) << code << ": " << rasterlab::ReadFile(dir / "err.txt");

    const Seen made = ReadRecording(dir / "run.gif");
    const Seen committed = ReadRecording(shown);
    EXPECT_GE(made.frames, 20) << r.demo << ": too few frames to show how it draws";
    EXPECT_EQ(made.frames, committed.frames) << r.demo << ": the recording changed; run gallery/make";
    EXPECT_EQ(made.digest, committed.digest) << r.demo << ": the recording changed; run gallery/make";
}

// The demo name becomes the test name, so each demo may have just one row in the table, and its
// name may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Demos, Recording, ::testing::ValuesIn(Recordings()),
                         [](const ::testing::TestParamInfo<Recorded>& info) { return info.param.demo; });

}  // namespace
