/*
 * Checks the screen model of text cells, pixel indices, palettes and cursor, and the image
 * rendered from it. The early tests fix the starting state and the two colour conversions, from
 * 6-bit EGA values and from 6-bit DAC channels. The later ones write straight into a Screen's
 * public state, then read it back after SetMode, or through Render and TextLines. Each test builds
 * its own Screen or palette, so their order does not matter.
 */
#include "boundary/pc/screen.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "boundary/pc/fonts.h"
#include "boundary/pc/text.h"

namespace {

// The first argument picks the overload, so the expected colour can be written as a bare brace
// list.
bool Same(pc::Rgb8 a, pc::Rgb8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
bool Same(pc::Rgb6 a, pc::Rgb6 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST(Screen, StartsAsABlankTextPage) {
    const pc::Screen s;
    EXPECT_EQ(s.mode, pc::Mode::Text80x25);
    EXPECT_EQ(s.width, 0);
    EXPECT_TRUE(s.pixels.empty());
    for (const pc::Cell& c : s.text) {
        EXPECT_EQ(c.ch, ' ');
        EXPECT_EQ(c.attr, 0x07);
    }
    EXPECT_EQ(s.egaPalette, pc::DefaultEgaPalette);
}

TEST(Screen, EgaValuesShowAsTheMonitorShowsThem) {
    struct Case {
        uint8_t value;
        pc::Rgb8 shown;
    };
    // Bits 0 to 2 add 170 to blue, green and red, and bits 3 to 5 add 85 to them in the same
    // order. So 20 is 16 + 4: red 170 and green 85, the brown.
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{1, {0, 0, 170}}, Case{8, {0, 0, 85}}, Case{20, {170, 85, 0}},
                          Case{7, {170, 170, 170}}, Case{56, {85, 85, 85}}, Case{57, {85, 85, 255}},
                          Case{62, {255, 255, 85}}, Case{63, {255, 255, 255}}, Case{36, {255, 0, 0}}}) {
        const pc::Rgb8 got = pc::EgaColour(c.value);
        EXPECT_TRUE(Same(got, c.shown)) << int(c.value) << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
    // Six bits must stretch over the full eight: 63 gives 255 and 32 gives 130, where a plain
    // shift by two would give 252 and 128.
    EXPECT_TRUE(Same(pc::DacColour({63, 0, 32}), {255, 0, 130}));
}

TEST(Screen, TheDefaultDacIsTheMode13hPalette) {
    std::array<pc::Rgb6, 256> dac{};
    pc::LoadDefaultDac(dac);
    struct Case {
        int entry;
        pc::Rgb6 value;
    };
    // Samples each part of the table: 16 colours, 16 greys from 16, then rings of 24 hues from 32
    // to 247, and black to the end. Each brightness takes three rings of falling saturation, 72
    // entries, so the darker sets start at 104 and 176.
    for (const Case& c :
         {Case{0, {0, 0, 0}},      Case{1, {0, 0, 42}},    Case{6, {42, 21, 0}},    Case{7, {42, 42, 42}},
          Case{8, {21, 21, 21}},   Case{14, {63, 63, 21}}, Case{15, {63, 63, 63}},  Case{16, {0, 0, 0}},
          Case{17, {5, 5, 5}},     Case{23, {24, 24, 24}}, Case{31, {63, 63, 63}},  Case{32, {0, 0, 63}},
          Case{33, {16, 0, 63}},   Case{34, {31, 0, 63}},  Case{35, {47, 0, 63}},   Case{36, {63, 0, 63}},
          Case{40, {63, 0, 0}},    Case{44, {63, 63, 0}},  Case{48, {0, 63, 0}},    Case{52, {0, 63, 63}},
          Case{55, {0, 16, 63}},   Case{56, {31, 31, 63}}, Case{80, {45, 45, 63}},  Case{81, {49, 45, 63}},
          Case{83, {58, 45, 63}},  Case{104, {0, 0, 28}},  Case{129, {17, 14, 28}}, Case{176, {0, 0, 16}},
          Case{247, {11, 12, 16}}, Case{248, {0, 0, 0}},   Case{255, {0, 0, 0}}}) {
        const pc::Rgb6 v = dac[size_t(c.entry)];
        EXPECT_TRUE(Same(v, c.value)) << c.entry << ": " << int(v.r) << "," << int(v.g) << "," << int(v.b);
    }
}

TEST(Screen, ModeSwitchesClearAndResize) {
    pc::Screen s;
    // This cell is looked at again only after the return to text mode below.
    s.At(3, 4) = {'x', 0x1E};
    s.cursorColumn = 10;
    s.cursorRow = 5;
    const uint64_t before = s.changes;
    s.SetMode(pc::Mode::Vga640x480x16);
    EXPECT_GT(s.changes, before);
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.pixels.size(), 640u * 480u);
    EXPECT_EQ(s.cursorColumn, 0);
    EXPECT_EQ(s.cursorRow, 0);
    // Setting the mode already in use must clear too, so both pixels and palette are dirtied
    // first.
    s.SetPixel(5, 5, 9);
    s.egaPalette[3] = 60;
    s.SetMode(pc::Mode::Vga640x480x16);
    EXPECT_TRUE(std::all_of(s.pixels.begin(), s.pixels.end(), [](uint8_t v) { return v == 0; }));
    EXPECT_EQ(s.egaPalette, pc::DefaultEgaPalette);

    s.SetMode(pc::Mode::Mcga320x200x256);
    EXPECT_EQ(s.pixels.size(), 320u * 200u);
    s.dac[0] = {1, 2, 3};
    s.SetMode(pc::Mode::Mcga320x200x256);
    EXPECT_TRUE(Same(s.dac[0], {0, 0, 0}));

    s.cursorColumn = 7;
    s.SetMode(pc::Mode::Text80x25);
    EXPECT_EQ(s.width, 0);
    EXPECT_TRUE(s.pixels.empty());
    EXPECT_EQ(s.At(3, 4).ch, ' ');
    EXPECT_EQ(s.At(3, 4).attr, 0x07);
    EXPECT_EQ(s.cursorColumn, 0);
    EXPECT_EQ(s.cursorRow, 0);
}

TEST(Screen, GraphicsModesRenderTheirIndicesAndPalette) {
    pc::Screen s;
    s.SetMode(pc::Mode::Vga640x480x16);
    s.SetPixel(639, 479, 5);
    // 62 shows as bright yellow, the colour entry 14 has by default, so the two entries must now
    // render alike.
    s.egaPalette[5] = 62;
    pc::Image img = pc::Render(s);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 480);
    ASSERT_EQ(img.palette.size(), 16u);
    EXPECT_EQ(img.index.back(), 5);
    EXPECT_TRUE(Same(img.palette[5], {255, 255, 85}));
    EXPECT_TRUE(Same(img.palette[14], {255, 255, 85}));

    s.SetMode(pc::Mode::Mcga320x200x256);
    s.SetPixel(1, 0, 200);
    s.dac[200] = {63, 0, 21};
    img = pc::Render(s);
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.palette.size(), 256u);
    EXPECT_EQ(img.index[1], 200);
    EXPECT_TRUE(Same(img.palette[200], {255, 0, 85}));
}

TEST(Screen, TextRendersCellsInTheirColoursWithTheCursor) {
    pc::Screen s;
    s.At(2, 1) = {0xDB, 0x1E};  // full block, yellow on blue
    // The high nibble is the background, 4, and the low one the foreground, 15. This cell covers x
    // 24 to 31 and y 16 to 31.
    s.At(3, 1) = {' ', 0x4F};
    s.cursorColumn = 3;
    s.cursorRow = 1;
    const pc::Image plain = pc::Render(s);
    ASSERT_EQ(plain.width, 640);
    ASSERT_EQ(plain.height, 400);
    ASSERT_EQ(plain.palette.size(), 16u);
    EXPECT_TRUE(Same(plain.palette[6], {170, 85, 0}));
    auto at = [](const pc::Image& img, int x, int y) { return img.index[size_t(y) * 640 + size_t(x)]; };
    for (int y = 16; y < 32; ++y)
        for (int x = 16; x < 24; ++x) EXPECT_EQ(at(plain, x, y), 14);
    for (int y = 16; y < 32; ++y) EXPECT_EQ(at(plain, 28, y), 4);  // blank: the background
    EXPECT_EQ(at(plain, 0, 0), 0);

    const pc::Image cursor = pc::Render(s, true);
    // The cursor fills the cell's last two scan lines, y 30 and 31, in the cell's own foreground.
    for (int y = 16; y < 32; ++y) EXPECT_EQ(at(cursor, 28, y), y >= 30 ? 15 : 4) << y;
    EXPECT_EQ(at(cursor, 20, 31), 14);

    // A letter: its glyph's pixels in the foreground.
    s.At(0, 0) = {'A', 0x07};
    const pc::Image letter = pc::Render(s);
    const pc::Glyph8x16& a = pc::Font8x16('A');
    // The top bit of a glyph row is its leftmost pixel.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(at(letter, x, y), (a[size_t(y)] & (0x80 >> x)) ? 7 : 0);
}

TEST(Screen, TextLinesAreUtf8WithoutTrailingBlanks) {
    pc::Screen s;
    const std::string line = pc::CP("Графический режим  ");
    for (size_t k = 0; k < line.size(); ++k) s.At(int(k), 0).ch = uint8_t(line[k]);
    // The last cell of the page: the 79 blanks before it must survive, as only trailing ones are
    // cut.
    s.At(79, 24).ch = 'z';
    s.At(0, 3).ch = 0xC9;  // box corner
    const auto lines = pc::TextLines(s);
    EXPECT_EQ(lines[0], "Графический режим");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[3], "╔");
    EXPECT_EQ(lines[24], std::string(79, ' ') + "z");
}

}  // namespace
