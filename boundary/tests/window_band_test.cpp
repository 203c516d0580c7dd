// The inspector's band and outline as functions of what they show: the frame round a pixel at
// whole multiples and between them, the room left to the picture, and which lines the band
// holds and highlights.
#include "boundary/frontends/window_band.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The rectangle the whole picture is shown in, a pixel of the picture, and the frame expected
// round it in display coordinates.
struct OutlineCase {
    pc::PixelRect shown;
    pc::lens::Point pixel;
    pc::PixelRect frame;
};

TEST(BandOutline, FramesTheDisplayPixelsJustOutsideTheScaledPixel) {
    const pc::Image p{640, 480, std::vector<uint8_t>(640 * 480), {}};
    // At twice the size with the picture at (10,20), pixel (3,1) covers columns 16 to 17 and rows
    // 22 to 23, so the frame starts at (15,21) and is 4 by 4. At 1000 by 750 the scale is 1.5625:
    // pixel 1 runs from 1.5625 to 3.125 and touches display pixels 1 to 3, which gives a frame of
    // 5 from 0. At half size a pixel still gets one whole display pixel inside its frame.
    for (const OutlineCase& c : {OutlineCase{{0, 0, 640, 480}, {100, 50}, {99, 49, 3, 3}},
                                 OutlineCase{{10, 20, 1280, 960}, {3, 1}, {15, 21, 4, 4}},
                                 OutlineCase{{0, 0, 1000, 750}, {1, 1}, {0, 0, 5, 5}},
                                 OutlineCase{{0, 0, 320, 240}, {101, 51}, {49, 24, 3, 3}}}) {
        const pc::PixelRect f = pc::band::OutlineAround(p, c.shown, c.pixel);
        EXPECT_EQ(std::vector<int>({f.x, f.y, f.w, f.h}),
                  std::vector<int>({c.frame.x, c.frame.y, c.frame.w, c.frame.h}))
            << c.shown.w << "x" << c.shown.h << " pixel " << c.pixel.x << "," << c.pixel.y;
    }
}

TEST(BandRoom, ThePictureFillsWhatTheBandLeaves) {
    const pc::PixelRect with = pc::band::PictureRoom(1024, 768, true);
    const pc::PixelRect without = pc::band::PictureRoom(1024, 768, false);
    // The band takes its height off the bottom, and 80 columns are left free on either side: 1024
    // - 2 * 80 = 864.
    EXPECT_EQ(std::vector<int>({with.x, with.y, with.w, with.h}),
              std::vector<int>({80, 0, 864, 768 - pc::band::Height}));
    EXPECT_EQ(std::vector<int>({without.x, without.y, without.w, without.h}), std::vector<int>({0, 0, 1024, 768}));
}

// Which band rows are painted as the highlighted line.
std::vector<int> HighlightedRows(const pc::band::Picture& b) {
    std::vector<int> rows;
    // Only the leftmost pixel of each row is looked at, so this relies on the highlight reaching
    // the left edge of the band.
    for (int y = 0; y < pc::band::Height; ++y)
        if (b.rgb[size_t(y) * size_t(b.width)] == pc::band::CurrentPaper) rows.push_back(y);
    return rows;
}

TEST(BandLines, TheLastLinesShowTheNewestAtTheBottomAndTheCurrentHighlighted) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 9; ++i) lines.push_back("line " + std::to_string(i));
    // Index of the current line and the row it should appear in. Of nine lines the last seven fit,
    // so index 8 is in row 6 and index 2 in row 0. Index 1 has scrolled out and -1 means no
    // current line, so both expect no highlight.
    for (const auto& [current, row] : std::vector<std::pair<int, int>>{{8, 6}, {2, 0}, {1, -1}, {-1, -1}}) {
        const pc::band::Picture b = pc::band::Draw({lines, current, std::nullopt}, 200);
        ASSERT_EQ(b.rgb.size(), size_t(200) * pc::band::Height);
        std::vector<int> expected;
        for (int y = 0; row >= 0 && y < pc::band::LineHeight; ++y)
            expected.push_back(pc::band::Margin + row * pc::band::LineHeight + y);
        EXPECT_EQ(HighlightedRows(b), expected) << "current " << current;
    }
}

// The note in force is shown whole, wrapped at blanks under the band's width; the others keep
// one row each, and the oldest rows go first when there are too many.
TEST(BandLines, TheNoteInForceWrapsWholeAndTheOthersKeepOneRow) {
    const std::string note = "9 Bresenham step: i=36 x=655 y=31 e before=-40 e >= 0=false minor steps=0 e after=-20";
    const std::vector<std::string> lines = {"1 older note that is long enough to be cut at the band's edge", note,
                                            "step 9: pixel (3,1) entry 15"};
    // The margins on both sides plus 8 pixels for each column.
    const int width = 2 * pc::band::Margin + 8 * 40;  // 40 columns
    const std::vector<pc::band::detail::Row> rows = pc::band::Rows({lines, 1, std::nullopt}, width);
    std::vector<std::string> texts;
    for (const auto& r : rows) texts.push_back(r.text);
    // The second row of the note stops at 33 columns, because " steps=0" would make 41.
    // Continuation rows are indented by four blanks, which count towards the 40. The older note
    // keeps its full text here although it is wider than the band.
    EXPECT_EQ(texts,
              (std::vector<std::string>{lines[0], "9 Bresenham step: i=36 x=655 y=31 e",
                                        "    before=-40 e >= 0=false minor", "    steps=0 e after=-20", lines[2]}));
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.current; }), 3);
    std::string joined;
    // Undoes the wrapping: drops the indent of the second and third rows and puts back the blank
    // at which each break was made.
    for (size_t i = 1; i <= 3; ++i) joined += (i > 1 ? " " : "") + texts[i].substr(i > 1 ? 4 : 0);
    EXPECT_EQ(joined, note) << "nothing of the note is lost";

    // Six short lines, three rows of the note and the step make ten rows. Seven fit, so a, b and c
    // are dropped.
    const std::vector<std::string> many = {"a", "b", "c", "d", "e", "f", note, "step 9"};
    const std::vector<pc::band::detail::Row> last = pc::band::Rows({many, 6, std::nullopt}, width);
    ASSERT_EQ(last.size(), size_t(pc::band::Lines));
    EXPECT_EQ(last.front().text, "d");
    EXPECT_EQ(last.back().text, "step 9");
    // A word with no blank to break at is cut at the full width, and the remaining ten characters
    // go on an indented row.
    EXPECT_EQ(pc::band::detail::Wrapped(std::string(50, 'x'), 40),
              (std::vector<std::string>{std::string(40, 'x'), "    " + std::string(10, 'x')}));
}

}  // namespace
