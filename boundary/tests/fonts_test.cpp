/*
 * Checks the glyphs the font lookups return for code page bytes: 8x8 and 8x16 bitmaps, one byte a
 * row, and stroked glyphs made of point lists. Characters outside ASCII are written in UTF-8 here
 * and go through pc::CP to get the byte that the lookups take. The checks look at properties, such
 * as blank or not, equal or not, and extents, rather than at stored pictures.
 */
#include "boundary/pc/fonts.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "boundary/pc/text.h"

namespace {

template <size_t N>
bool Empty(const std::array<uint8_t, N>& g) {
    return std::all_of(g.begin(), g.end(), [](uint8_t row) { return row == 0; });
}

// A character that does not convert to exactly one byte is reported here, with its text, before
// its first byte is used.
uint8_t Byte(const char* utf8) {
    const std::string s = pc::CP(utf8);
    EXPECT_EQ(s.size(), 1u) << utf8;
    return uint8_t(s[0]);
}

// Every character of the code page has a picture; only the blanks are empty.
TEST(Fonts, BitmapFontsCoverTheWholeCodePage) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int c = 0; c < 256; ++c) {
        const bool blank = c == 0x00 || c == 0x20 || c == 0xFF;
        EXPECT_EQ(Empty(pc::Font8x8(uint8_t(c))), blank) << std::hex << c;
        EXPECT_EQ(Empty(pc::Font8x16(uint8_t(c))), blank) << std::hex << c;
    }
}

TEST(Fonts, CyrillicLettersAreTheirOwnShapes) {
    for (const auto& [cyrillic, latin] : {std::pair{"Б", 'B'}, {"Д", 'D'}, {"в", 'b'}, {"ы", 'b'}, {"Ж", 'X'}}) {
        EXPECT_NE(pc::Font8x8(Byte(cyrillic)), pc::Font8x8(uint8_t(latin))) << cyrillic;
        EXPECT_NE(pc::Font8x16(Byte(cyrillic)), pc::Font8x16(uint8_t(latin))) << cyrillic;
    }
    // Ё is Е with its dots.
    EXPECT_NE(pc::Font8x8(Byte("Ё")), pc::Font8x8(Byte("Е")));
    EXPECT_NE(pc::Font8x8(Byte("ё")), pc::Font8x8(Byte("е")));
}

TEST(Fonts, BoxDrawingAndBlocksFillTheirCells) {
    for (const uint8_t row : pc::Font8x16(0xDB)) EXPECT_EQ(row, 0xFF);   // full block
    for (size_t y = 0; y < 8; ++y) EXPECT_EQ(pc::Font8x16(0xDC)[y], 0);  // lower half block
    for (size_t y = 8; y < 16; ++y) EXPECT_EQ(pc::Font8x16(0xDC)[y], 0xFF);
    const pc::Glyph8x16& line = pc::Font8x16(Byte("─"));
    // Exactly one row is set across its full width, so neighbouring cells join into one unbroken
    // line.
    EXPECT_EQ(std::count(line.begin(), line.end(), uint8_t(0xFF)), 1);
    const pc::Glyph8x8& bar = pc::Font8x8(Byte("│"));
    // Equal rows leave no gap between cells stacked vertically. That they are not all empty
    // follows from the code page test above.
    for (const uint8_t row : bar) EXPECT_EQ(row, bar[0]);
}

TEST(Fonts, StrokedFontHasLatinAndCyrillic) {
    const pc::StrokeGlyph& h = pc::StrokedFont('H');
    ASSERT_FALSE(h.strokes.empty());
    // Both start beyond the far side of the expected 0 to 21, so the first point replaces them. y
    // grows downwards.
    int top = 100, bottom = -100;
    for (const auto& stroke : h.strokes)
        for (const pc::StrokePoint p : stroke) {
            top = std::min<int>(top, p.y), bottom = std::max<int>(bottom, p.y);
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, h.advance);
        }
    EXPECT_EQ(top, 0);      // the top of the capital
    EXPECT_EQ(bottom, 21);  // the baseline
    EXPECT_TRUE(pc::StrokedFont(' ').strokes.empty());
    EXPECT_GT(pc::StrokedFont(' ').advance, 0);
    EXPECT_GT(pc::StrokedFont('W').advance, pc::StrokedFont('i').advance);

    // Every Russian letter has strokes, and none is drawn like another.
    const std::string letters = pc::CP("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    // 33 letters in two cases, one byte each.
    ASSERT_EQ(letters.size(), 66u);
    for (size_t i = 0; i < letters.size(); ++i) {
        const pc::StrokeGlyph& g = pc::StrokedFont(uint8_t(letters[i]));
        EXPECT_FALSE(g.strokes.empty()) << i;
        for (size_t j = 0; j < i; ++j) {
            const pc::StrokeGlyph& other = pc::StrokedFont(uint8_t(letters[j]));
            // The sizes are compared first because this form of std::equal takes no end for the
            // second range and would read past a shorter one.
            const bool same = g.strokes.size() == other.strokes.size() &&
                              std::equal(g.strokes.begin(), g.strokes.end(), other.strokes.begin(),
                                         [](const auto& a, const auto& b) {
                                             // With both ends given, strokes of different length
                                             // simply compare unequal.
                                             return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                                                               [](auto p, auto q) { return p.x == q.x && p.y == q.y; });
                                         });
            EXPECT_FALSE(same) << i << " and " << j;
        }
    }
    // The two dots are one stroke each.
    EXPECT_EQ(pc::StrokedFont(Byte("Ё")).strokes.size(), pc::StrokedFont(Byte("Е")).strokes.size() + 2);
}

}  // namespace
