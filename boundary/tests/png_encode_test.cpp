// The browser's own PNG encoder, read back by libpng: every picture comes back as it went in.
#include "boundary/formats/png_encode.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>

#include "boundary/formats/png.h"
#include "testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A named case: the name goes into each failure message, as the loop over the pictures would not
// otherwise tell which one broke.
struct Picture {
    const char* name;
    pc::Image image;
};

// Every pixel has index 0, so only the palette depends on `colours`. Entry k is (k, 255 - k, 3k
// mod 256), so entry 100 is (100, 155, 44), and red alone tells up to 256 entries apart. With 0
// colours the palette is empty.
pc::Image Blank(int width, int height, int colours) {
    pc::Image img{width, height, std::vector<uint8_t>(size_t(width) * size_t(height), 0), {}};
    for (int k = 0; k < colours; ++k) img.palette.push_back({uint8_t(k), uint8_t(255 - k), uint8_t(k * 3)});
    return img;
}

// Pixels from noise, each one past `from` repeating the one `period` before it.
pc::Image Repeating(int width, int height, int from, int period) {
    pc::Image img = Blank(width, height, 256);
    // The seed is fixed, so each run encodes the same noise and a failure can be repeated.
    std::mt19937 noise(7);
    // `from` must be at least `period`, or the first copied pixel would reach back before the
    // start. With both 1, the first byte is noise and the rest of the picture copies it.
    for (size_t i = 0; i < img.index.size(); ++i)
        img.index[i] = int(i) < from ? uint8_t(noise()) : img.index[i - size_t(period)];
    return img;
}

pc::Image Stripes(int width, int height) {
    pc::Image img = Blank(width, height, 16);
    // Bands five pixels long that move on by one colour at each new row: in a picture 333 wide,
    // pixel 332 gets 66 and pixel 333 gets 66 + 1, taken modulo the 16 colours.
    for (size_t i = 0; i < img.index.size(); ++i) img.index[i] = uint8_t((i / 5 + i / size_t(width)) % 16);
    return img;
}

// ReadPng takes a path, so the bytes go through a file that is removed with its folder on return.
// The stream is a temporary, closed at the end of its statement, so the file is complete before it
// is read. A failed read is only noted here, since a function that returns a value cannot use
// ASSERT.
pc::Image Decoded(const std::vector<uint8_t>& png) {
    const rasterlab::TempFolder folder;
    const fs::path file = folder.Path() / "decoded.png";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    pc::Image back;
    EXPECT_TRUE(pc::ReadPng(file.string(), back));
    return back;
}

TEST(PngEncode, LibpngReadsBackEveryPicture) {
    const Picture pictures[] = {
        {"one pixel", Blank(1, 1, 16)},
        {"a blank graphics screen", Blank(640, 480, 16)},
        {"stripes of an odd width", Stripes(333, 97)},
        {"noise that nothing repeats", Repeating(320, 200, 64000, 1)},
        {"repeats at the farthest distance", Repeating(640, 120, 40000, 32768)},
        {"repeats just beyond the farthest distance", Repeating(640, 120, 40000, 32769)},
        {"long runs of one byte", Repeating(640, 480, 1, 1)},
    };
    for (const Picture& p : pictures) {
        const pc::Image back = Decoded(pc::EncodePng(p.image));
        EXPECT_EQ(back.width, p.image.width) << p.name;
        EXPECT_EQ(back.height, p.image.height) << p.name;
        // Compared inside EXPECT_TRUE, so that a mismatch does not print the pixel vectors.
        EXPECT_TRUE(back.index == p.image.index) << p.name;
        // The loop below indexes both palettes, so unequal sizes must end the test here.
        ASSERT_EQ(back.palette.size(), p.image.palette.size()) << p.name;
        for (size_t k = 0; k < back.palette.size(); ++k) {
            EXPECT_EQ(back.palette[k].r, p.image.palette[k].r) << p.name << " " << k;
            EXPECT_EQ(back.palette[k].g, p.image.palette[k].g) << p.name << " " << k;
            EXPECT_EQ(back.palette[k].b, p.image.palette[k].b) << p.name << " " << k;
        }
    }
}

TEST(PngEncode, RunsAreCompressed) {
    // One byte a pixel gives 307200 bytes: the blank screen must take fewer than 3072 and the
    // stripes fewer than 30720.
    constexpr size_t raw = 640 * 480;
    EXPECT_LT(pc::EncodePng(Blank(640, 480, 16)).size(), raw / 100);
    EXPECT_LT(pc::EncodePng(Stripes(640, 480)).size(), raw / 10);
}

TEST(PngEncode, WhatIsNoPictureGivesNoFile) {
    // Each picture from here on is made to be refused: 15 pixels for 4 by 4, then 257 palette
    // entries, one more than a byte can index.
    pc::Image wrongSize = Blank(4, 4, 16);
    wrongSize.index.pop_back();
    pc::Image tooManyColours = Blank(4, 4, 256);
    tooManyColours.palette.push_back({});
    // A PNG is at least one pixel wide and high; -4 by -4 claims 16 pixels once multiplied.
    const pc::Image noRows = Blank(4, 0, 16), noColumns = Blank(0, 4, 16);
    pc::Image negative = Blank(4, 4, 16);
    negative.width = negative.height = -4;
    for (const pc::Image& img : {pc::Image{}, noRows, noColumns, negative, Blank(4, 4, 0), wrongSize, tooManyColours})
        EXPECT_TRUE(pc::EncodePng(img).empty()) << img.width << "x" << img.height;
}

}  // namespace
