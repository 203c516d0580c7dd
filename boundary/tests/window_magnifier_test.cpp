// The magnifier's lens as a function of the picture: which pixels it enlarges, its grid, the
// readout's values and text, where a window pixel falls on the picture, where the lens goes.
#include "boundary/frontends/window_magnifier.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using pc::lens::Point;

// A 16-colour picture whose every pixel's entry follows from where it is, in colours that all
// differ.
pc::Image Pattern(int width, int height) {
    // Rows follow one another in index, width entries to a row. A step right adds 3 to the entry
    // and a step down adds 5, modulo 16, so neighbours differ and a lens shifted by one pixel
    // shows wrong colours.
    pc::Image p{width, height, std::vector<uint8_t>(size_t(width) * size_t(height)), {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.index[size_t(y) * size_t(width) + size_t(x)] = uint8_t((x * 3 + y * 5) % 16);
    // The largest i, 15, gives (240, 135, 76), so no channel wraps in its byte and no two entries
    // share a colour.
    for (int i = 0; i < 16; ++i) p.palette.push_back({uint8_t(i * 16), uint8_t(255 - i * 8), uint8_t(i * 5 + 1)});
    return p;
}

// There is no bounds check here: x and y must lie within the lens.
uint32_t At(const pc::lens::Picture& lens, int x, int y) { return lens.rgb[size_t(y) * pc::lens::Width + size_t(x)]; }

TEST(Lens, EnlargesThePixelsAroundThePointedOneEightTimes) {
    const pc::Image p = Pattern(640, 480);
    // Far enough from every edge that the whole lens lies on the picture, so the index worked out
    // below stays in range.
    const Point at{100, 50};
    const pc::lens::Picture lens = pc::lens::Draw(p, at);
    // Stops the test on a wrong size before At reads past the end.
    ASSERT_EQ(lens.rgb.size(), size_t(pc::lens::Width) * pc::lens::Height);
    for (int row = 0; row < pc::lens::Rows; ++row)
        for (int column = 0; column < pc::lens::Columns; ++column) {
            // The pointed pixel sits in column 16, row 12 of the lens. Cell (0, 0) is therefore
            // picture pixel (84, 38), whose entry is (84 * 3 + 38 * 5) % 16 = 10.
            const uint8_t entry = p.index[size_t(at.y - 12 + row) * 640 + size_t(at.x - 16 + column)];
            const uint32_t expected = pc::lens::Packed(p.palette[entry]);
            // Offset 0 each way belongs to the grid line, which leaves 7x7 pixels of plain colour
            // in a cell.
            for (int dy = 1; dy < 8; ++dy)
                for (int dx = 1; dx < 8; ++dx)
                    ASSERT_EQ(At(lens, column * 8 + dx, row * 8 + dy), expected) << "cell " << column << ", " << row;
        }
}

TEST(Lens, HasAGridWithThePointedPixelFramed) {
    const pc::lens::Picture lens = pc::lens::Draw(Pattern(320, 200), {160, 100});
    // The pointed cell's frame runs over x 128 to 136 and y 96 to 104. Its right and bottom sides
    // are the grid lines that begin the next cells, and both ends count, so the corners are marked
    // too.
    const auto framed = [](int x, int y) {
        const bool across = (y == 12 * 8 || y == 13 * 8) && x >= 16 * 8 && x <= 17 * 8;
        const bool down = (x == 16 * 8 || x == 17 * 8) && y >= 12 * 8 && y <= 13 * 8;
        return across || down;
    };
    for (int y = 0; y < pc::lens::GridHeight; ++y)
        for (int x = 0; x < pc::lens::Width; ++x) {
            // Pixels inside the cells hold picture colours, which this test leaves alone.
            if (x % 8 != 0 && y % 8 != 0) continue;
            ASSERT_EQ(At(lens, x, y), framed(x, y) ? pc::lens::Marker : pc::lens::Grid) << x << ", " << y;
        }
}

// The pixel of the last step, when the lens holds it, is framed in a colour of its own; one
// outside the lens frames nothing.
TEST(Lens, FramesThePixelOfTheLastStep) {
    struct Case {
        Point lastStep;
        std::optional<Point> cell;  // framed in the lens
    };
    // A cell is the last step less the pointed pixel, plus (16, 12): (163, 98) gives (19, 10). The
    // next two cases are the corner cells; the last two fall just outside, at column 32 and at row
    // -1.
    for (const Case c : {Case{{163, 98}, Point{19, 10}}, Case{{144, 88}, Point{0, 0}}, Case{{175, 111}, Point{31, 23}},
                         Case{{176, 100}, std::nullopt}, Case{{160, 87}, std::nullopt}}) {
        const pc::lens::Picture lens = pc::lens::Draw(Pattern(320, 200), {160, 100}, c.lastStep);
        int framed = 0;
        for (int y = 0; y < pc::lens::GridHeight; ++y)
            for (int x = 0; x < pc::lens::Width; ++x) {
                if (At(lens, x, y) != pc::lens::LastStep) continue;
                ++framed;
                // Must stop here when no frame is expected, since the next check reads the cell.
                ASSERT_TRUE(c.cell) << c.lastStep.x << ", " << c.lastStep.y;
                EXPECT_TRUE(x >= c.cell->x * 8 && x <= c.cell->x * 8 + 8 && y >= c.cell->y * 8 &&
                            y <= c.cell->y * 8 + 8)
                    << x << ", " << y;
                EXPECT_TRUE(x % 8 == 0 || y % 8 == 0) << "on the grid lines only: " << x << ", " << y;
            }
        // A frame is the rim of a 9x9 square, 4 * 8 = 32 pixels with each corner counted once. For
        // cell (31, 23) this also needs the closing grid lines at x 256 and y 192.
        EXPECT_EQ(framed, c.cell ? 32 : 0) << c.lastStep.x << ", " << c.lastStep.y;
    }
}

TEST(Lens, ShowsWhereItReachesPastTheEdge) {
    const pc::Image p = Pattern(640, 400);
    // The picture's bottom left pixel, so the lens runs off two sides at once. Adding 4 below
    // reads the middle of a cell, clear of the grid.
    const pc::lens::Picture lens = pc::lens::Draw(p, {0, 399});
    EXPECT_EQ(At(lens, 15 * 8 + 4, 12 * 8 + 4), pc::lens::Outside);  // left of column 0
    EXPECT_EQ(At(lens, 16 * 8 + 4, 13 * 8 + 4), pc::lens::Outside);  // below row 399
    EXPECT_EQ(At(lens, 16 * 8 + 4, 12 * 8 + 4), pc::lens::Packed(p.palette[p.index[399 * 640]]));
}

TEST(Lens, ReadsOutThePixelsPlaceEntryAndColour) {
    pc::Image p = Pattern(640, 480);
    // The pattern would put entry 6 here; entry and colour are both set so that the expected text
    // is fixed by this test alone.
    p.index[50 * 640 + 100] = 14;
    p.palette[14] = {255, 255, 85};
    const std::optional<pc::lens::Readout> r = pc::lens::ReadoutAt(p, 100, 50);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 100);
    EXPECT_EQ(r->y, 50);
    EXPECT_EQ(r->entry, 14);
    EXPECT_EQ(pc::lens::Packed(r->colour), 0xFFFF55u);
    EXPECT_EQ(pc::lens::Text(*r), "(100, 50) entry 14 rgb (255, 255, 85)");
    // One step off each side: the width and the height are themselves the first places outside.
    for (const Point off : {Point{-1, 0}, Point{0, -1}, Point{640, 0}, Point{0, 480}})
        EXPECT_FALSE(pc::lens::ReadoutAt(p, off.x, off.y)) << off.x << ", " << off.y;
}

// The readout's lines are drawn in the 8x8 font under the grid.
TEST(Lens, DrawsTheReadoutInTheFont) {
    const pc::Image p = Pattern(640, 480);
    const pc::lens::Picture lens = pc::lens::Draw(p, {7, 9});
    // The text comes from the same functions as the readout, so this test checks the drawing and
    // not the wording.
    const std::string lines[] = {pc::lens::WhereLine(*pc::lens::ReadoutAt(p, 7, 9)),
                                 pc::lens::ColourLine(*pc::lens::ReadoutAt(p, 7, 9))};
    for (int line = 0; line < 2; ++line) {
        const int top = pc::lens::GridHeight + pc::lens::Margin + line * pc::lens::LineHeight;
        for (size_t i = 0; i < lines[line].size(); ++i) {
            const pc::Glyph8x8& glyph = pc::Font8x8(uint8_t(lines[line][i]));
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 8; ++col) {
                    // The top bit is the leftmost pixel: column 0 tests 0x80 and column 7 tests
                    // 0x01.
                    const bool ink = glyph[size_t(row)] & (0x80 >> col);
                    // Blank pixels are compared as well, so stray ink within a character's 8x8 box
                    // fails too.
                    ASSERT_EQ(At(lens, pc::lens::Margin + int(i) * 8 + col, top + row),
                              ink ? pc::lens::Ink : pc::lens::Paper)
                        << "line " << line << " character " << i;
                }
        }
    }
}

struct WindowPixelCase {
    const char* what;
    int width, height;    // the picture
    pc::PixelRect shown;  // where the window shows it
    Point window;
    // Empty when the window pixel lies outside the picture.
    std::optional<Point> expected;
};

// Lets GoogleTest name a failing case by its text instead of dumping its bytes.
void PrintTo(const WindowPixelCase& c, std::ostream* out) { *out << c.what; }

struct LensPixelUnderPointer : ::testing::TestWithParam<WindowPixelCase> {};

TEST_P(LensPixelUnderPointer, IsThePictureItsWindowPixelShows) {
    const WindowPixelCase& c = GetParam();
    const std::optional<Point> got = pc::lens::PicturePixelAt(Pattern(c.width, c.height), c.shown, c.window);
    // Once both agree on having a value, the return below covers the empty cases and the reads
    // after it are valid.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) return;
    EXPECT_EQ(got->x, c.expected->x);
    EXPECT_EQ(got->y, c.expected->y);
}

// In the first case x is 201 * 640 / 1280 = 100 and y is (161 - 60) * 480 / 960 = 50, rounded
// down. In text mode 400 rows fill 480, so row 479 falls to 479 * 400 / 480 = 399.
INSTANTIATE_TEST_SUITE_P(
    Cases, LensPixelUnderPointer,
    ::testing::Values(WindowPixelCase{"twice", 640, 480, {0, 60, 1280, 960}, {201, 161}, Point{100, 50}},
                      WindowPixelCase{"the last", 640, 480, {0, 60, 1280, 960}, {1279, 1019}, Point{639, 479}},
                      WindowPixelCase{"above the picture", 640, 480, {0, 60, 1280, 960}, {10, 59}, std::nullopt},
                      WindowPixelCase{"right of it", 640, 480, {0, 60, 1280, 960}, {1280, 100}, std::nullopt},
                      WindowPixelCase{"text mode's last row", 640, 400, {0, 0, 640, 480}, {0, 479}, Point{0, 399}},
                      WindowPixelCase{"four times", 320, 200, {0, 0, 1280, 960}, {1279, 959}, Point{319, 199}}));

struct PlaceCase {
    const char* what;
    int width, height;  // the window
    Point pointer;
    Point expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.what; }

struct LensPlace : ::testing::TestWithParam<PlaceCase> {};

TEST_P(LensPlace, IsBesideThePointerInsideTheWindow) {
    const PlaceCase& c = GetParam();
    const Point got = pc::lens::Place(c.width, c.height, c.pointer);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
}

constexpr int W = pc::lens::Width, H = pc::lens::Height, G = pc::lens::Gap;

// Each axis turns on its own: where the lens would cross the right or bottom edge, it ends one gap
// before the pointer instead, hence the gap and the lens's size taken off. When neither side has
// room, it goes to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LensPlace,
    ::testing::Values(PlaceCase{"below right", 1280, 960, {100, 100}, {100 + G, 100 + G}},
                      PlaceCase{"left by the right edge", 1280, 960, {1200, 100}, {1200 - G - W, 100 + G}},
                      PlaceCase{"above by the bottom", 1280, 960, {100, 900}, {100 + G, 900 - G - H}},
                      PlaceCase{"above left in the corner", 1280, 960, {1270, 950}, {1270 - G - W, 950 - G - H}},
                      PlaceCase{"a window smaller than the lens", 200, 200, {100, 100}, {0, 0}}));

}  // namespace
