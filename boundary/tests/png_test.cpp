/*
 * Writes indexed pictures with WritePng into a temporary folder, reads them back with ReadPng and
 * compares size, pixels and palette. The pictures are either computed by Sample or taken from the
 * gallery. For the gallery's, the written file is also walked chunk by chunk, to see which
 * compression level its zlib header states. The last test gives both functions input they must
 * refuse, and checks that a failed read leaves the caller's image alone.
 */
#include "boundary/formats/png.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "testing/temp_folder.h"

namespace {

// The fixture's folder is `dir`; Path gives a name inside it as the string that ReadPng and
// WritePng are called with.
class Png : public InTempFolder {
protected:
    std::string Path(const char* name) const { return (dir / name).string(); }
};

pc::Image Sample(int width, int height, int colours) {
    pc::Image img{width, height, {}, {}};
    // The row number is added so that rows do not simply repeat: at width 64 with 16 colours, row
    // 0 starts with 0 and row 1 with (448 + 1) % 16 = 1. When width or height is 0 the loop never
    // runs, so nothing is divided by a zero width.
    for (int i = 0; i < width * height; ++i) img.index.push_back(uint8_t((i * 7 + i / width) % colours));
    for (int k = 0; k < colours; ++k) img.palette.push_back({uint8_t(k), uint8_t(255 - k), uint8_t(k * 3)});
    return img;
}

TEST_F(Png, IndexedPicturesComeBackAsTheyWereWritten) {
    // All three go to the same a.png, so the later ones also replace an existing file. The single
    // pixel uses one colour, yet all 16 palette entries must come back.
    for (const auto& [w, h, colours] : {std::tuple{640, 480, 16}, {320, 200, 256}, {1, 1, 16}}) {
        const pc::Image img = Sample(w, h, colours);
        ASSERT_TRUE(pc::WritePng(Path("a.png"), img));
        pc::Image back;
        ASSERT_TRUE(pc::ReadPng(Path("a.png"), back));
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.index, img.index);
        ASSERT_EQ(back.palette.size(), size_t(colours));
        for (int k = 0; k < colours; ++k) {
            EXPECT_EQ(back.palette[size_t(k)].r, img.palette[size_t(k)].r);
            EXPECT_EQ(back.palette[size_t(k)].g, img.palette[size_t(k)].g);
            EXPECT_EQ(back.palette[size_t(k)].b, img.palette[size_t(k)].b);
        }
    }
}

// The compression level that the zlib stream of the first IDAT chunk says it was made with:
// 0 fastest .. 3 slowest; -1 when the file has no such chunk.
int ZlibLevel(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Starts past the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and a
    // 4-byte checksum, hence the step of 12 + length: a 13-byte IHDR at 8 leads to 33. The bound
    // keeps the byte at + 9 inside the file; an unreadable file is an empty string and gives -1.
    for (size_t at = 8; at + 10 <= png.size();) {
        // The length is stored high byte first. Without the uint8_t casts, a signed char of 0x80
        // or more would spread its sign over the higher bytes.
        const size_t length = size_t(uint8_t(png[at])) << 24 | size_t(uint8_t(png[at + 1])) << 16 |
                              size_t(uint8_t(png[at + 2])) << 8 | size_t(uint8_t(png[at + 3]));
        // The data begins at + 8, and the level is the top two bits of the second zlib byte: 0x01
        // gives 0, 0x9C gives 2.
        if (png.compare(at + 4, 4, "IDAT") == 0) return uint8_t(png[at + 9]) >> 6;
        at += 12 + length;
    }
    return -1;
}

// The gallery's pictures, screens of long runs, are written with run-length matching, the
// fastest of zlib's ways, and come back pixel for pixel and entry for entry.
TEST_F(Png, ScreensAreWrittenTheFastWayAndComeBackTheSame) {
    for (const char* demo : {"horizon", "seedfill", "shade3d"}) {
        SCOPED_TRACE(demo);
        pc::Image shown;
        ASSERT_TRUE(pc::ReadPng(std::string(RASTERLAB_SOURCE_DIR "/gallery/pictures/") + demo + ".png", shown));
        ASSERT_TRUE(pc::WritePng(Path("a.png"), shown));
        // zlib states level 0 for its run-length strategy as well as for its lowest levels.
        EXPECT_EQ(ZlibLevel(Path("a.png")), 0);
        pc::Image back;
        ASSERT_TRUE(pc::ReadPng(Path("a.png"), back));
        EXPECT_EQ(back.width, shown.width);
        EXPECT_EQ(back.height, shown.height);
        EXPECT_EQ(back.index, shown.index);
        ASSERT_EQ(back.palette.size(), shown.palette.size());
        for (size_t k = 0; k < shown.palette.size(); ++k) {
            EXPECT_EQ(back.palette[k].r, shown.palette[k].r);
            EXPECT_EQ(back.palette[k].g, shown.palette[k].g);
            EXPECT_EQ(back.palette[k].b, shown.palette[k].b);
        }
    }
}

// One `back` serves all the failed reads, so the width checked at the end speaks for each of them.
TEST_F(Png, FailuresAreReportedNotHidden) {
    const pc::Image img = Sample(4, 4, 16);
    EXPECT_FALSE(pc::WritePng(Path("no/such/dir/a.png"), img));
    EXPECT_FALSE(pc::WritePng(Path("empty.png"), pc::Image{}));
    // No PNG has no rows or no columns, and none is left behind.
    for (const auto& [w, h] : {std::pair{4, 0}, {0, 4}}) {
        EXPECT_FALSE(pc::WritePng(Path("flat.png"), Sample(w, h, 16))) << w << "x" << h;
        EXPECT_FALSE(fs::exists(Path("flat.png"))) << w << "x" << h;
    }
    pc::Image back;
    EXPECT_FALSE(pc::ReadPng(Path("missing.png"), back));
    std::ofstream(Path("text.png")) << "not a picture";
    EXPECT_FALSE(pc::ReadPng(Path("text.png"), back));
    // A file cut short.
    ASSERT_TRUE(pc::WritePng(Path("whole.png"), Sample(64, 64, 256)));
    // The palette alone takes 768 bytes, so half the file still holds the signature and the whole
    // IHDR; unlike text.png, it starts as a proper PNG and the fault comes later.
    fs::resize_file(Path("whole.png"), fs::file_size(Path("whole.png")) / 2);
    EXPECT_FALSE(pc::ReadPng(Path("whole.png"), back));
    EXPECT_EQ(back.width, 0);  // untouched on failure
}

}  // namespace
