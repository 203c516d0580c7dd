/*
 * Draws through the pc graphics calls and reads the result back from the pixels of
 * pc::TheScreen(). Tests on the Graph fixture begin with a fresh machine already in graphics mode;
 * they draw, collect the lit pixels as a set of points, and compare that set with a reference,
 * with another drawing or with geometric rules. ClearDevice separates one drawing from the next,
 * since the sets are taken from the whole screen. The failure tests start the machine themselves
 * and read the console text the frontend gathers in a shared string.
 */
#include "boundary/pc/graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "boundary/pc/machine.h"
#include "boundary/pc/screen.h"
#include "boundary/pc/text.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// A frontend with no keys that records the console.
class QuietFrontend : public pc::Frontend {
public:
    // The string is not owned and must outlive the frontend.
    explicit QuietFrontend(bool graphics, std::string* transcript) : graphics_(graphics), transcript_(transcript) {}
    std::optional<pc::KeyEvent> LookAtKeyboard(pc::Look why, const pc::Screen&) override {
        // No key will ever come, so a program that waits for one is ended with code 124 instead of
        // hanging the test.
        if (why == pc::Look::Wait) pc::Halt(124);
        return std::nullopt;
    }
    void PassTime(uint32_t, const pc::Screen&) override {}
    void Frame(const pc::Screen&) override {}
    void Drawing(const pc::Screen&) override {}
    void Ending(const pc::Screen&, int) override {}
    bool GraphicsAvailable() const override { return graphics_; }
    uint64_t Now() const override { return 0; }
    void Transcript(const std::string& cp866) override { *transcript_ += cp866; }
    void Notice(const std::string&) override {}

private:
    bool graphics_;
    std::string* transcript_;
};

// At namespace scope so that it outlives the frontends, which keep a pointer to it.
std::string transcript;

// Replaces the machine and empties the transcript, so nothing carries over from an earlier test.
// With graphics false the frontend reports that it cannot show graphics.
void StartPc(bool graphics) {
    transcript.clear();
    pc::StartMachine(std::make_unique<QuietFrontend>(graphics, &transcript));
}

// The default, 15, is the drawing colour a fresh graphics screen starts with. In text mode the
// screen's width is 0 and the set is empty.
Points Lit(uint8_t colour = 15) {
    Points p;
    const pc::Screen& s = pc::TheScreen();
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.Pixel(x, y) == colour) p.emplace(x, y);
    return p;
}

// Counts pixels of any entry but 0. It looks at the stored entry numbers, so changes to the
// palette do not matter.
size_t NonBlack() {
    size_t n = 0;
    for (const uint8_t v : pc::TheScreen().pixels) n += v != 0;
    return n;
}

// Floods from the first point to its eight neighbours and is true if that reaches the whole set. A
// diagonal step counts as connected; an empty set passes.
bool EightConnected(const Points& p) {
    if (p.empty()) return true;
    Points seen{*p.begin()};
    std::vector<std::pair<int, int>> todo{*p.begin()};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        // insert tells whether the point is new, so a point is queued once at most and the loop
        // ends. The step (0, 0) finds the point itself, already seen.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (p.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second)
                    todo.emplace_back(x + dx, y + dy);
    }
    return seen.size() == p.size();
}

// The line's pixels written out step by step, with nothing clipped: at step i of the major axis
// the minor axis is i * minor / major rounded to nearest, a half towards the start when the
// major coordinate grows and towards the end when it falls. Only those on the screen are kept.
Points ReferenceLine(int x1, int y1, int x2, int y2) {
    // At exactly 45 degrees x is the major axis.
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    // With 16-bit ends a difference can reach 65535, and twice the product of two such differences
    // does not fit in 32 bits.
    const int64_t a1 = xMajor ? x1 : y1, a2 = xMajor ? x2 : y2, b1 = xMajor ? y1 : x1, b2 = xMajor ? y2 : x2;
    const int64_t major = std::abs(a2 - a1), minor = std::abs(b2 - b1);
    const int64_t as = a2 >= a1 ? 1 : -1, bs = b2 >= b1 ? 1 : -1;
    Points p;
    for (int64_t i = 0; i <= major; ++i) {
        // This is i * minor / major + 1/2 rounded down, in whole numbers. A single point has major
        // 0 and must not divide.
        int64_t q = major == 0 ? 0 : (2 * i * minor + major) / (2 * major);
        const bool half = major != 0 && (2 * i * minor) % (2 * major) == major;
        // For 100,100 - 140,120 step 1 is exactly a half: q = (40 + 40) / 80 = 1 is taken back to
        // 0, giving (101, 100). From the other end step 39 is also a half, q stays 20, and 120 -
        // 20 gives (101, 100) again.
        if (half && as > 0) --q;
        const int64_t a = a1 + as * i, b = b1 + bs * q;
        const int64_t x = xMajor ? a : b, y = xMajor ? b : a;
        if (x >= 0 && y >= 0 && x < 640 && y < 480) p.emplace(int(x), int(y));
    }
    return p;
}

class Graph : public ::testing::Test {
protected:
    void SetUp() override {
        StartPc(true);
        pc::StartGraphicsOrExit();
    }
};

TEST_F(Graph, StartsIn640x480WithTheDefaults) {
    EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Vga640x480x16);
    EXPECT_EQ(pc::GetMaxX(), 639);
    EXPECT_EQ(pc::GetMaxY(), 479);
    EXPECT_EQ(pc::GetColor(), 15);
    EXPECT_EQ(pc::GetBkColor(), 0);
    EXPECT_EQ(NonBlack(), 0u);
    pc::LineTo(10, 0);  // from the position (0, 0)
    EXPECT_EQ(Lit().size(), 11u);

    // InitGraph writes the driver and mode it chose back into these variables, so they are set
    // anew before the second call.
    int16_t driver = pc::Detect, mode = 0;
    pc::InitGraph(driver, mode, "");
    EXPECT_EQ(pc::GraphResult(), pc::grOk);
    EXPECT_EQ(driver, pc::VGA);
    EXPECT_EQ(mode, pc::VGAHi);
    EXPECT_EQ(NonBlack(), 0u);

    driver = pc::VGA, mode = 1;
    pc::InitGraph(driver, mode, "");
    EXPECT_EQ(pc::GraphResult(), pc::grInvalidMode);
    EXPECT_EQ(pc::GraphResult(), pc::grOk);  // reading it cleared it
}

TEST_F(Graph, LinesSetBothEndsAndOnePixelPerStep) {
    // Steep, flat, diagonal and level lines in several directions, and one whose ends coincide.
    // All lie on the screen, so both ends must be lit.
    const int lines[][4] = {{10, 10, 300, 10},    {300, 20, 10, 20}, {5, 5, 5, 200},   {100, 100, 140, 120},
                            {140, 130, 100, 110}, {0, 0, 639, 479},  {639, 0, 0, 479}, {50, 50, 51, 400},
                            {7, 7, 7, 7},         {20, 300, 27, 293}};
    for (const auto& l : lines) {
        pc::ClearDevice();
        pc::Line(int16_t(l[0]), int16_t(l[1]), int16_t(l[2]), int16_t(l[3]));
        const Points p = Lit();
        SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " - " << l[2] << "," << l[3]);
        EXPECT_TRUE(p.count({l[0], l[1]}));
        EXPECT_TRUE(p.count({l[2], l[3]}));
        // One pixel for each step of the longer axis plus the starting one: 100,100 - 140,120 has
        // 41.
        EXPECT_EQ(p.size(), size_t(std::max(std::abs(l[2] - l[0]), std::abs(l[3] - l[1])) + 1));
        EXPECT_TRUE(EightConnected(p));
        EXPECT_EQ(p, ReferenceLine(l[0], l[1], l[2], l[3]));
    }
    // A horizontal line is every pixel between its ends, and nothing else.
    pc::ClearDevice();
    // Drawn from right to left; 249 - 140 + 1 = 110 pixels.
    pc::Line(249, 110, 140, 110);
    const Points row = Lit();
    ASSERT_EQ(row.size(), 110u);
    for (int x = 140; x <= 249; ++x) EXPECT_TRUE(row.count({x, 110})) << x;
}

TEST_F(Graph, ALineIsTheSameFromEitherEnd) {
    std::mt19937 random(7);
    // The ranges reach past all four edges, so clipped lines are compared too. The seed is fixed
    // and the lines are the same on every run.
    std::uniform_int_distribution<int> x(-50, 700), y(-50, 530);
    for (int k = 0; k < 200; ++k) {
        const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
        pc::ClearDevice();
        pc::Line(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
        const Points forward = Lit();
        pc::ClearDevice();
        pc::Line(int16_t(x2), int16_t(y2), int16_t(x1), int16_t(y1));
        ASSERT_EQ(Lit(), forward) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

TEST_F(Graph, FarOffLinesSetExactlyTheirOnScreenPixels) {
    // Several ends lie at the limits of 16 bits, where the difference of two coordinates no longer
    // fits in 16 bits itself. Clipping must not shift the pixels that remain, so the reference
    // walks the whole line and only then drops those outside.
    std::vector<std::array<int, 4>> lines{{-1528, 1005, 2168, -525},      {-1528, -525, 2168, 1005},
                                          {-32768, -32768, 32767, 32767}, {32767, -32768, -32768, 32767},
                                          {-32768, 240, 32767, 241},      {320, -32768, 321, 32767},
                                          {-5000, -5000, -10, 100},       {700, 500, 30000, 31000}};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> any(-32768, 32767);
    for (int k = 0; k < 100; ++k) lines.push_back({any(random), any(random), any(random), any(random)});
    for (const auto& l : lines) {
        pc::ClearDevice();
        pc::Line(int16_t(l[0]), int16_t(l[1]), int16_t(l[2]), int16_t(l[3]));
        ASSERT_EQ(Lit(), ReferenceLine(l[0], l[1], l[2], l[3])) << l[0] << "," << l[1] << " - " << l[2] << "," << l[3];
    }
    // The horizon's x axis crosses the whole screen.
    pc::ClearDevice();
    pc::Line(-1528, 1005, 2168, -525);
    // It falls from about y = 372 at the left edge to about 108 at the right, so it lights a pixel
    // in each of the 640 columns.
    EXPECT_GT(Lit().size(), 600u);
}

// Which pixel of a row each write set, in the order told.
class RowWatch final : public pc::ScreenWatch {
public:
    explicit RowWatch(int y) : y_(y) {}
    // Repeated writes are kept as well, so a pixel written twice makes the list longer than the
    // set of lit points.
    void PixelWritten(const pc::Screen&, int x, int y, uint8_t) override {
        if (y == y_) told.push_back(x);
    }
    void Stepped(const pc::Screen&, pc::Change) override {}
    void Waiting(const pc::Screen&, uint32_t) override {}
    std::vector<int> told;

private:
    int y_;
};

// Rows are drawn in one go when no watch is set: the same pixels and change count as pixel by
// pixel, and with a watch each pixel told from the first end on.
TEST_F(Graph, ARowIsTheSameWatchedOrNot) {
    struct Row {
        int x1, x2, y;
        uint16_t style;
    };
    // Rows in both directions, cut at one edge or at both, wholly beside, above or below the
    // screen, a single point, a dotted one, and one over the full 16-bit range.
    const Row rows[] = {{10, 300, 10, pc::SolidLn},  {300, 10, 20, pc::SolidLn},   {-50, 100, 30, pc::SolidLn},
                        {600, 700, 40, pc::SolidLn}, {-100, 800, 50, pc::SolidLn}, {700, 650, 60, pc::SolidLn},
                        {5, 5, 70, pc::SolidLn},     {639, 0, 479, pc::SolidLn},   {20, 30, -1, pc::SolidLn},
                        {20, 30, 480, pc::SolidLn},  {3, 200, 90, pc::DottedLn},   {-32768, 32767, 0, pc::SolidLn}};
    pc::Screen& s = pc::TheScreen();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x1 << " - " << r.x2 << " at " << r.y << ", style " << r.style);
        pc::SetLineStyle(r.style, 0, pc::NormWidth);
        pc::ClearDevice();
        // The counter runs on across drawings, so only differences are compared. It is read after
        // ClearDevice to leave the clearing out.
        const uint64_t before = s.changes;
        pc::Line(int16_t(r.x1), int16_t(r.y), int16_t(r.x2), int16_t(r.y));
        const Points unwatched = Lit();
        const uint64_t unwatchedChanges = s.changes - before;
        if (r.style == pc::SolidLn) {
            // The reference knows only solid lines; the dotted row is held against its own watched
            // drawing.
            EXPECT_EQ(unwatched, ReferenceLine(r.x1, r.y, r.x2, r.y));
        }

        pc::ClearDevice();
        // For y = -1 or 480 it watches the nearest row on the screen, where a line wrongly moved
        // inside would be told.
        RowWatch watch(std::clamp(r.y, 0, 479));
        // Set after ClearDevice so that only the line is told.
        s.watch = &watch;
        const uint64_t watchedBefore = s.changes;
        pc::Line(int16_t(r.x1), int16_t(r.y), int16_t(r.x2), int16_t(r.y));
        // The watch is a local of this pass, so the screen must let go of it before the pass ends.
        s.watch = nullptr;
        EXPECT_EQ(Lit(), unwatched);
        EXPECT_EQ(s.changes - watchedBefore, unwatchedChanges);
        EXPECT_EQ(watch.told.size(), unwatched.size());
        // One change for each pixel lit: none for the parts off the screen and none counted twice.
        EXPECT_EQ(unwatchedChanges, unwatched.size());
        // The order follows the direction of drawing: rising x from 10 to 300, falling from 300 to
        // 10.
        EXPECT_TRUE(std::is_sorted(watch.told.begin(), watch.told.end(),
                                   [&](int a, int b) { return r.x1 <= r.x2 ? a < b : a > b; }));
    }
}

TEST_F(Graph, GetPixelReturnsWhatWasPut) {
    for (int c = 0; c < 16; ++c) pc::PutPixel(int16_t(10 + c), 20, uint16_t(c));
    for (int c = 0; c < 16; ++c) EXPECT_EQ(pc::GetPixel(int16_t(10 + c), 20), c);
    // 0x1C is 28, whose low four bits are 12.
    pc::PutPixel(639, 479, 0x1C);  // only the colour's low four bits
    EXPECT_EQ(pc::GetPixel(639, 479), 12);
    // Writes off the screen are dropped and reads there give 0; the count at the end shows that
    // none of them landed elsewhere.
    pc::PutPixel(-1, 5, 15);
    pc::PutPixel(640, 5, 15);
    pc::PutPixel(5, 480, 15);
    EXPECT_EQ(pc::GetPixel(-1, 5), 0);
    EXPECT_EQ(pc::GetPixel(640, 5), 0);
    EXPECT_EQ(pc::GetPixel(32767, -32768), 0);
    EXPECT_EQ(NonBlack(), 16u);  // colours 1..15 and the corner
}

TEST_F(Graph, ADottedFigureDrawnAgainInBlackIsGone) {
    pc::SetLineStyle(pc::DottedLn, 0, pc::NormWidth);
    // The first line is drawn again from its other end, so two patterns overlap. Black must
    // retrace both to remove the figure, which works only if the pattern starts afresh with each
    // line. MoveTo makes the LineTo chain independent of where the last drawing stopped.
    auto figure = [] {
        pc::Line(10, 10, 300, 47);
        pc::Line(300, 47, 10, 10);
        pc::Rectangle(50, 60, 250, 200);
        pc::MoveTo(400, 400);
        pc::LineTo(401, 300);
        pc::LineTo(600, 301);
        pc::LineTo(400, 400);
        pc::Line(-300, -20, 700, 470);
    };
    pc::SetColor(4);
    figure();
    const Points dotted = Lit(4);
    EXPECT_GT(dotted.size(), 500u);
    // Dotted: two on, two off, starting with the first end.
    pc::ClearDevice();
    pc::Line(100, 5, 115, 5);
    // 100 and 101 are lit, 102 and 103 are not, and so on to 115.
    for (int x = 100; x <= 115; ++x) EXPECT_EQ(pc::GetPixel(int16_t(x), 5), ((x - 100) % 4 < 2) ? 4 : 0) << x;
    // Each side of a rectangle starts the pattern at its own corner.
    pc::ClearDevice();
    // The sides are 10 and 7 steps long, so a pattern carried on round the corners would not be
    // sure to light all four.
    pc::Rectangle(20, 20, 30, 27);
    for (const auto& [x, y] : {std::pair{20, 20}, {30, 20}, {30, 27}, {20, 27}})
        EXPECT_EQ(pc::GetPixel(int16_t(x), int16_t(y)), 4);

    pc::ClearDevice();
    figure();
    pc::SetColor(0);
    figure();
    EXPECT_EQ(NonBlack(), 0u);
}

TEST_F(Graph, CircleIsRoundSymmetricAndConnected) {
    for (const int r : {0, 1, 2, 30, 50, 101}) {
        pc::ClearDevice();
        pc::Circle(200, 200, uint16_t(r));
        const Points p = Lit();
        SCOPED_TRACE(r);
        EXPECT_TRUE(EightConnected(p));
        for (const auto& [x, y] : p) {
            const int dx = x - 200, dy = y - 200;
            // A pixel within half a step of the true circle has a squared distance of at most (r +
            // 0.5)^2 = r^2 + r + 0.25, which in whole numbers allows a deviation of r.
            EXPECT_LE(std::abs(dx * dx + dy * dy - r * r), r) << dx << "," << dy;
            // These three mirrorings are enough: checked for every point, they combine to give all
            // eight symmetric positions.
            for (const auto& [sx, sy] : {std::pair{-dx, dy}, {dx, -dy}, {dy, dx}})
                EXPECT_TRUE(p.count({200 + sx, 200 + sy}));
        }
        for (const auto& [x, y] : {std::pair{200 + r, 200}, {200 - r, 200}, {200, 200 + r}, {200, 200 - r}})
            EXPECT_TRUE(p.count({x, y}));
    }
    // Partly off the screen: the rest is drawn.
    pc::ClearDevice();
    pc::Circle(0, 0, 100);
    EXPECT_TRUE(pc::GetPixel(100, 0) == 15 && pc::GetPixel(0, 100) == 15);
    // The extremes of the parameter types. Nothing is read back; the call only has to return.
    pc::Circle(-32768, 32767, 65535);
}

// The seed fill's arch: the upper half circle from (250, 100) to (150, 100), on the circle's
// own pixels, meeting the legs without a gap.
TEST_F(Graph, ArcIsPartOfTheCircleWithItsEndsOnIt) {
    pc::Circle(200, 100, 50);
    const Points circle = Lit();
    pc::ClearDevice();
    pc::Arc(200, 100, 0, 180, 50);
    const Points arc = Lit();
    EXPECT_TRUE(arc.count({250, 100}));
    EXPECT_TRUE(arc.count({150, 100}));
    Points upper;
    // y grows downwards, so the upper half has y up to 100. The row of the centre belongs to it,
    // since both ends of the arc lie there.
    for (const auto& p : circle)
        if (p.second <= 100) upper.insert(p);
    EXPECT_EQ(arc, upper);

    struct Case {
        int from, to;
        std::pair<int, int> end1, end2;
    };
    // Angles run counterclockwise from the right, with 90 at the top. The arc from 270 to 90
    // passes through 0, so its start is greater than its end.
    for (const Case& c : {Case{90, 270, {320, 200}, {320, 280}}, Case{270, 90, {320, 280}, {320, 200}},
                          Case{180, 360, {280, 240}, {360, 240}}, Case{0, 90, {360, 240}, {320, 200}}}) {
        pc::ClearDevice();
        pc::Circle(320, 240, 40);
        const Points whole = Lit();
        pc::ClearDevice();
        pc::Arc(320, 240, uint16_t(c.from), uint16_t(c.to), 40);
        const Points part = Lit();
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        EXPECT_TRUE(part.count(c.end1));
        EXPECT_TRUE(part.count(c.end2));
        EXPECT_TRUE(EightConnected(part));
        for (const auto& p : part) EXPECT_TRUE(whole.count(p));
        // The cases are halves and a quarter of the circle, which lie well between a fifth and
        // three quarters. Drawing the quarter's other side, about three quarters, would fail here.
        EXPECT_LT(part.size(), whole.size() * 3 / 4);
        EXPECT_GT(part.size(), whole.size() / 5);
    }
    // 0 to 360 is the whole circle; an end at 45 degrees is the circle's pixel on the diagonal.
    pc::ClearDevice();
    pc::Arc(320, 240, 0, 360, 40);
    const Points full = Lit();
    pc::ClearDevice();
    pc::Circle(320, 240, 40);
    EXPECT_EQ(full, Lit());
    pc::ClearDevice();
    // Equal angles give a single pixel, not the full circle that 0 to 360 gives.
    pc::Arc(320, 240, 45, 45, 40);
    const Points one = Lit();
    ASSERT_EQ(one.size(), 1u);
    // 40 * cos 45 is 28.28, so the pixel lies about 28 to the right and 28 up.
    EXPECT_NEAR(one.begin()->first - 320, 28, 1);
    EXPECT_NEAR(one.begin()->second - 240, -28, 1);
}

TEST_F(Graph, PaletteAndBackgroundChangeTheColoursShown) {
    pc::PutPixel(1, 1, 1);
    pc::SetPalette(1, 8);  // a dark blue
    pc::SetBkColor(1);     // entry 0 takes what entry 1 holds
    EXPECT_EQ(pc::GetBkColor(), 1);
    pc::Image img = pc::Render(pc::TheScreen());
    ASSERT_EQ(img.palette.size(), 16u);
    // Pixel (1, 1) is at 1 * 640 + 1. The index stays 1 although both entries now show the same
    // colour.
    EXPECT_EQ(img.index[641], 1);
    EXPECT_EQ(img.index[0], 0);
    for (const size_t entry : {0u, 1u}) {
        EXPECT_EQ(img.palette[entry].r, 0);
        EXPECT_EQ(img.palette[entry].g, 0);
        EXPECT_EQ(img.palette[entry].b, 85);
    }
    // The background took a copy of entry 1, so changing that entry later leaves entry 0 at blue
    // 85.
    pc::SetPalette(1, 63);    // entry 0 keeps its colour
    pc::SetPalette(0x12, 4);  // entry 2, by its low four bits
    img = pc::Render(pc::TheScreen());
    EXPECT_EQ(img.palette[0].b, 85);
    EXPECT_EQ(img.palette[1].r, 255);
    EXPECT_EQ(img.palette[2].r, 170);
    EXPECT_EQ(img.palette[2].g, 0);
    pc::ClearDevice();  // clears to entry 0, the background
    EXPECT_EQ(NonBlack(), 0u);
    // Clearing fills the pixels with entry 0 but leaves the colour set for that entry alone.
    EXPECT_EQ(pc::TheScreen().egaPalette[0], 8);
}

TEST_F(Graph, BitmapTextIsDrawnAndMovesThePosition) {
    const std::string word = pc::CP("выход");
    pc::MoveTo(100, 50);
    pc::OutText(word);
    const Points small = Lit();
    ASSERT_FALSE(small.empty());
    for (const auto& [x, y] : small) {
        EXPECT_GE(x, 100);
        // Five characters of 8 pixels end at x = 139, which leaves the position at 140.
        EXPECT_LT(x, 140);
        EXPECT_GE(y, 50);
        EXPECT_LT(y, 58);
    }
    pc::LineTo(200, 50);  // from where the text ended
    // The text cannot reach x = 140, so this pixel comes from the line.
    EXPECT_EQ(pc::GetPixel(140, 50), 15);

    // Size 2: every pixel of size 1 as a 2x2 block.
    pc::ClearDevice();
    pc::SetTextStyle(pc::DefaultFont, pc::HorizDir, 2);
    pc::OutTextXY(300, 300, word);
    const Points big = Lit();
    EXPECT_EQ(big.size(), small.size() * 4);
    for (const auto& [x, y] : small) {
        // Two opposite corners of each 2x2 block are looked up; the total of four times as many
        // pixels was checked above.
        EXPECT_TRUE(big.count({300 + 2 * (x - 100), 300 + 2 * (y - 50)}));
        EXPECT_TRUE(big.count({301 + 2 * (x - 100), 301 + 2 * (y - 50)}));
    }
    pc::MoveTo(300, 400);
    pc::OutText(word);
    pc::LineTo(500, 400);  // from where the text ended
    // Five characters at 16 pixels each: 300 + 80.
    EXPECT_EQ(pc::GetPixel(380, 400), 15);
    // Off the edges: only the part on the screen, where it falls; nothing wraps round.
    const struct {
        // Besides two places across an edge, two near the limits of 16 bits: text starting at
        // 32760 runs past 32767 while it is drawn.
        int16_t x, y;
        bool partlyOn;
    } corners[] = {{630, 475, true}, {-10, -5, true}, {-32768, -32768, false}, {32760, 32760, false}};
    for (const auto& c : corners) {
        Points onScreen;
        for (const auto& [x, y] : big) {
            // The expected pixels are those of the text drawn whole at (300, 300), moved to the
            // corner and then clipped. At (-10, -5) a pixel from (310, 305) falls on (0, 0).
            const int sx = x - 300 + c.x, sy = y - 300 + c.y;
            if (sx >= 0 && sx < 640 && sy >= 0 && sy < 480) onScreen.insert({sx, sy});
        }
        pc::ClearDevice();
        pc::OutTextXY(c.x, c.y, word);
        EXPECT_EQ(onScreen.empty(), !c.partlyOn) << c.x << "," << c.y;
        EXPECT_EQ(Lit(), onScreen) << c.x << "," << c.y;
    }
    EXPECT_EQ(NonBlack(), 0u) << "the last two are wholly off the screen";
}

TEST_F(Graph, StrokedTextHasItsSizeAndColour) {
    pc::SetColor(14);
    pc::SetTextStyle(pc::ComplexFont, pc::HorizDir, 4);
    pc::OutTextXY(100, 100, "HI");
    Points p = Lit(14);
    ASSERT_FALSE(p.empty());
    // Both start outside the screen on the far side, so the first pixel replaces them.
    int top = 1000, bottom = -1;
    for (const auto& pt : p) top = std::min(top, pt.second), bottom = std::max(bottom, pt.second);
    EXPECT_NEAR(top, 100, 1);
    EXPECT_GE(bottom - top + 1, 24);
    EXPECT_LE(bottom - top + 1, 30);

    pc::ClearDevice();
    pc::OutTextXY(100, 200, pc::CP("ЖЁ"));
    EXPECT_GT(Lit(14).size(), 50u);
    pc::MoveTo(10, 300);
    pc::OutText("ab");
    pc::OutText("c");
    // The position is now (0, 0), but OutTextXY carries its own starting point.
    pc::ClearDevice();  // homes the position
    pc::OutTextXY(10, 300, "abc");
    p = Lit(14);
    pc::ClearDevice();
    pc::MoveTo(10, 300);
    pc::OutText("ab");
    pc::OutText("c");  // from where "ab" ended
    // Only the number of pixels is compared: "c" set in the wrong place would overlap "ab"
    // differently or change how much is lit.
    EXPECT_EQ(Lit(14).size(), p.size());
}

TEST_F(Graph, CloseGraphGoesBackToTheTextScreen) {
    pc::Line(0, 0, 100, 100);
    pc::CloseGraph();
    EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Text80x25);
    EXPECT_EQ(pc::TheScreen().width, 0);
    pc::CloseGraph();  // twice does no harm
    pc::StartGraphicsOrExit();
    // The line drawn before CloseGraph is not there after graphics starts again.
    EXPECT_EQ(NonBlack(), 0u);
}

// Does not ask GraphResult whether InitGraph worked, so the first drawing call, ClearDevice, is
// the one that ends the program.
void DrawWithoutGraphics() {
    int16_t driver = pc::VGA, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "f:\\lab\\drivers");
    pc::ClearDevice();
    pc::Line(0, 0, 10, 10);
}

TEST(GraphFailure, NoGraphicsMakesTheStartFailAndDrawingEndTheProgram) {
    // No window to show graphics in, or RASTERLAB_GRAPHICS=off.
    for (const bool bySetting : {false, true}) {
        // Each round has one cause only: first a frontend without graphics, then a frontend that
        // has them on a machine where they are switched off.
        StartPc(bySetting);
        pc::TheMachine().graphicsOff = bySetting;
        int16_t driver = pc::Detect, mode = 0;
        pc::InitGraph(driver, mode, "");
        EXPECT_EQ(pc::GraphResult(), pc::grNotDetected);
        EXPECT_EQ(pc::GraphResult(), pc::grOk);
        EXPECT_EQ(pc::TheScreen().mode, pc::Mode::Text80x25);

        EXPECT_EQ(pc::RunBody(&DrawWithoutGraphics), 1);
        // Comparing the whole transcript shows that the message is written once and that nothing
        // follows it.
        EXPECT_EQ(transcript, "Graphics error: graphics not initialized (use InitGraph)\n");
        EXPECT_EQ(pc::TextLines(pc::TheScreen())[0], "Graphics error: graphics not initialized (use InitGraph)");

        // The transcript grows across runs on the same machine, so the first message is removed
        // before the next run. StartGraphicsOrExit also ends with 1 but writes nothing to the
        // console.
        transcript.clear();
        EXPECT_EQ(pc::RunBody(&pc::StartGraphicsOrExit), 1);
        EXPECT_EQ(transcript, "");
    }
}

TEST(GraphFailure, AFreshMachineHasTheDeviceDown) {
    StartPc(true);
    pc::StartGraphicsOrExit();
    // Graphics was running on the machine being replaced; the new one must not inherit that, so
    // PutPixel ends the program with 1.
    StartPc(true);
    EXPECT_EQ(pc::RunBody([] { pc::PutPixel(1, 1, 1); }), 1);
}

}  // namespace
