/*
 * Checks the clipping core from its small helpers up to the whole course. ClipOne runs one segment
 * through clipping and classification and hands back the finished record; the worked cases compare
 * that record's table line and drawn pieces with values worked out by hand. The last tests look at
 * the record between the stages and sweep extreme coordinates over several windows. The core needs
 * no console or graphics screen, so nothing is set up first.
 */
#include "clip2d/clipping.h"

#include <gtest/gtest.h>
#include <vector>

namespace clip2d {
namespace {

// Width and height differ, so a mix-up of the axes shows: x = 201 is beyond the right edge, while
// y = 201 is still inside.
const Window Tall{0, 0, 200, 300};
const Window Square{0, 0, 100, 100};

SegmentRecord Segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SegmentRecord s;
    s.X1 = x1;
    s.Y1 = y1;
    s.X2 = x2;
    s.Y2 = y2;
    return s;
}

SegmentRecord ClipOne(const Window& w, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    SegmentTable table{Segment(x1, y1, x2, y2)};
    // Clipping must come first, as the class is worked out from the crossings and codes it stores.
    ClipSegments(table, w);
    ClassifySegments(table);
    return table[0];
}

TEST(Clip2dRegionCode, MarksEachSideStrictly) {
    struct Case {
        int32_t x, y;
        const char* code;
    };
    // The code positions are above, below, right, left. So (-5, 400), below and to the left, gives
    // "0101", and (300, -2), above and to the right, gives "1010".
    const Case cases[] = {
        {100, 100, "0000"}, {0, 0, "0000"},     {200, 300, "0000"},  // edges belong to the window
        {-1, 100, "0001"},  {201, 100, "0010"}, {100, -1, "1000"},  {100, 301, "0100"},
        {-1, -1, "1001"},   {201, 301, "0110"}, {-5, 400, "0101"},  {300, -2, "1010"},
    };
    for (const Case& c : cases) EXPECT_EQ(RegionCode(Tall, c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST(Clip2dCommonCode, IsTheCharacterwiseAnd) {
    EXPECT_EQ(CommonCodeOf("1001", "0101"), "0001");
    EXPECT_EQ(CommonCodeOf("0001", "0010"), "0000");
    EXPECT_EQ(CommonCodeOf("1010", "1110"), "1010");
    EXPECT_EQ(CommonCodeOf("0000", "1111"), "0000");
}

TEST(Clip2dAddHit, FirstSlotUntilItHoldsSomethingOtherThanTheOrigin) {
    SegmentRecord s;
    AddHit(s, 0, 0);  // stored, but the slot still counts as empty
    EXPECT_EQ(HitCount(s), 0);
    AddHit(s, 5, 7);
    EXPECT_EQ(s.Hit1X, 5);
    EXPECT_EQ(s.Hit1Y, 7);
    EXPECT_EQ(HitCount(s), 1);
    AddHit(s, 8, 9);
    AddHit(s, -3, -4);  // the last of the others ends in slot 2
    EXPECT_EQ(s.Hit1X, 5);
    EXPECT_EQ(s.Hit2X, -3);
    EXPECT_EQ(s.Hit2Y, -4);
    EXPECT_EQ(HitCount(s), 2);
    AddHit(s, 0, 0);  // slot 2 emptied again
    EXPECT_EQ(HitCount(s), 1);
}

TEST(Clip2dAddHit, StoresSignExtended) {
    SegmentRecord s;
    // The slots are wider than the arguments: -32768 must stay negative and not turn into 32768.
    AddHit(s, -32768, 32767);
    EXPECT_EQ(s.Hit1X, -32768);
    EXPECT_EQ(s.Hit1Y, 32767);
}

TEST(Clip2dHitCount, SlotTwoAloneCountsAsTwo) {
    SegmentRecord s;
    // One coordinate other than 0 is enough to fill a slot, and a filled slot 2 gives 2 whatever
    // slot 1 holds. AddHit does not produce this state, since it fills slot 1 first.
    s.Hit2X = 1;
    EXPECT_EQ(HitCount(s), 2);
    s = SegmentRecord{};
    s.Hit1Y = -1;
    EXPECT_EQ(HitCount(s), 1);
}

TEST(Clip2dStraddlesEdge, StrictBothWays) {
    EXPECT_TRUE(StraddlesEdge(Segment(-5, 0, 5, 0), Tall, LeftEdge));
    EXPECT_TRUE(StraddlesEdge(Segment(5, 0, -5, 0), Tall, LeftEdge));
    // An end lying on the edge is not across it: from x = 0 to x = 5 nothing is to the left of the
    // edge at 0.
    EXPECT_FALSE(StraddlesEdge(Segment(0, 0, 5, 0), Tall, LeftEdge));
    EXPECT_TRUE(StraddlesEdge(Segment(300, 0, 100, 0), Tall, RightEdge));
    EXPECT_FALSE(StraddlesEdge(Segment(50, 0, 200, 0), Tall, RightEdge));
    EXPECT_TRUE(StraddlesEdge(Segment(0, -1, 0, 1), Tall, TopEdge));
    EXPECT_FALSE(StraddlesEdge(Segment(-9, 1, 9, 2), Tall, TopEdge));  // x does not matter
    EXPECT_TRUE(StraddlesEdge(Segment(0, 400, 0, 299), Tall, BottomEdge));
    EXPECT_FALSE(StraddlesEdge(Segment(0, 300, 0, 400), Tall, BottomEdge));
}

TEST(Clip2dBothOutside, NeedsTwoCodesOtherThanInside) {
    // The coordinates stay 0 throughout, so the answer can come only from the two codes.
    SegmentRecord s;
    s.StartCode = "0001";
    s.EndCode = "0010";
    EXPECT_TRUE(BothOutside(s));
    s.EndCode = "0000";
    EXPECT_FALSE(BothOutside(s));
}

// The worked segments: the table line each prints and the lines the second picture draws.
struct ClipCase {
    const char* what;
    Window window;
    int32_t x1, y1, x2, y2;
    // Four coordinates, three codes, the visibility, then both crossing slots as x and y.
    const char* tableLine;
    // Order and direction count, since Piece compares field by field: a line with its ends swapped
    // fails.
    std::vector<Piece> drawn;
};

class Clip2dClipCases : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clip2dClipCases, TableLineAndSecondPicture) {
    const ClipCase& c = GetParam();
    const SegmentRecord s = ClipOne(c.window, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(TableLine(s), c.tableLine);
    EXPECT_EQ(VisibleParts(s), c.drawn);
}

// In the first case the right edge x = 200 gives y = 20 + 380 * 190 / 290 = 268.97, stored as 269;
// the bottom edge y = 300 gives x = 10 + 290 * 280 / 380 = 223.68, so 224, which is beyond 200 and
// not taken. In the second, x = 200 gives y = 171.43 and x = 0 gives 114.29; the right edge is
// tried before the left, so the piece runs from (200, 171) to (0, 114). Tests are named by
// position, so a case put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Worked, Clip2dClipCases,
    ::testing::Values(
        ClipCase{"leaves by the right edge; the bottom candidate 224 is outside",
                 Tall,
                 10,
                 20,
                 300,
                 400,
                 "10  20  300  400  0000  0110  0000  1  200  269  0  0",
                 {{10, 20, 200, 269}}},
        ClipCase{"both ends outside: right then left",
                 Tall,
                 -50,
                 100,
                 300,
                 200,
                 "-50  100  300  200  0001  0010  0000  1  200  171  0  114",
                 {{200, 171, 0, 114}}},
        ClipCase{"both beyond the left edge: rejected",
                 Tall,
                 -10,
                 -10,
                 -5,
                 400,
                 "-10  -10  -5  400  1001  0101  0001  0  0  0  0  0",
                 {}},
        ClipCase{"horizontal through the window: no crossings",
                 Tall,
                 -50,
                 150,
                 250,
                 150,
                 "-50  150  250  150  0001  0010  0000  0  0  0  0  0",
                 {}},
        ClipCase{"horizontal and inside",
                 Tall,
                 50,
                 50,
                 150,
                 50,
                 "50  50  150  50  0000  0000  0000  2  0  0  0  0",
                 {{50, 50, 150, 50}}},
        ClipCase{"through the corner: both slots hold it",
                 Tall,
                 100,
                 200,
                 250,
                 350,
                 "100  200  250  350  0000  0110  0000  1  200  300  200  300",
                 {{200, 300, 200, 300}}},
        ClipCase{"ends on the right edge: wholly inside",
                 Tall,
                 50,
                 50,
                 200,
                 100,
                 "50  50  200  100  0000  0000  0000  2  0  0  0  0",
                 {{50, 50, 200, 100}}},
        ClipCase{"crossings at the origin count as none",
                 Square,
                 -10,
                 -10,
                 50,
                 50,
                 "-10  -10  50  50  1001  0000  0000  0  0  0  0  0",
                 {}},
        // Through the origin and out at the bottom: the bottom crossing replaces the origin in slot 1.
        ClipCase{"an origin in slot 1 is replaced",
                 Square,
                 -10,
                 -20,
                 60,
                 120,
                 "-10  -20  60  120  1001  0100  0000  1  50  100  0  0",
                 {}},
        ClipCase{"vertical through the window: no crossings",
                 Square,
                 50,
                 -10,
                 50,
                 110,
                 "50  -10  50  110  1000  0100  0000  0  0  0  0  0",
                 {}},
        ClipCase{
            "a single point inside", Square, 7, 7, 7, 7, "7  7  7  7  0000  0000  0000  2  0  0  0  0", {{7, 7, 7, 7}}},
        // x = 2.5 on the top edge rounds away from zero to 3 (to even it would be 2).
        ClipCase{"a half rounds away from zero",
                 Square,
                 2,
                 -1,
                 3,
                 1,
                 "2  -1  3  1  1000  0000  0000  1  3  0  0  0",
                 {{3, 1, 3, 0}}},
        // x = -0.5 on the top edge rounds to -1, outside; rounding halves up would give a crossing at 0.
        ClipCase{"a negative half rounds away from zero",
                 Window{0, 10, 100, 100},
                 -1,
                 9,
                 0,
                 11,
                 "-1  9  0  11  1001  0000  0000  0  0  0  0  0",
                 {}},
        // Enters at the top, leaves at the right: start outside, end inside.
        ClipCase{"start outside, end inside",
                 Square,
                 30,
                 -30,
                 60,
                 30,
                 "30  -30  60  30  1000  0000  0000  1  45  0  0  0",
                 {{60, 30, 45, 0}}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return "Case" + std::to_string(info.index); });

TEST(Clip2dClipSegments, CodesAreSetForEverySegmentAndUnclippedOnesStayEmpty) {
    // The first segment starts inside and leaves the window; the second has both ends left of it,
    // so "1001" and "0101" share the last "1" and it is rejected.
    SegmentTable table{Segment(10, 20, 300, 400), Segment(-10, -10, -5, 400)};
    EXPECT_EQ(table[0].StartCode, "");
    ClipSegments(table, Tall);
    EXPECT_EQ(table[0].StartCode, "0000");
    EXPECT_EQ(table[1].CommonCode, "0001");
    EXPECT_EQ(table[1].Visibility, Hidden);
    // Visibility comes only from the classification.
    EXPECT_EQ(table[0].Visibility, Hidden);
    ClassifySegments(table);
    EXPECT_EQ(table[0].Visibility, Clipped);
}

TEST(Clip2dTableLine, BeforeClippingCodesAreEmpty) {
    // The three empty codes still have their separators: four gaps of two spaces make the eight
    // between 5 and the visibility.
    EXPECT_EQ(TableLine(Segment(-32768, 32767, 0, 5)), "-32768  32767  0  5        0  0  0  0  0");
}

// Segments at the far ends of 16 bits against windows at the screen's limits: every formula
// stays in range (a rounding outside 32 bits would end the program) and crossings lie on the
// window's border.
TEST(Clip2dClipSegments, ExtremeCoordinatesStayOnTheBorder) {
    // Both ends of the 16-bit range, the origin with its neighbours, and 639 with the positions on
    // either side. Thirteen values in four coordinates make 28561 segments for each window, among
    // them single points and segments parallel to an axis.
    const int32_t values[] = {-32768, -32767, -1000, -1, 0, 1, 319, 638, 639, 640, 1000, 32766, 32767};
    // The whole screen, a window one step wide and high in each of two opposite corners, and a
    // tall one a single step wide, where a rounded crossing has the least room.
    const Window windows[] = {{0, 0, 639, 479}, {0, 0, 1, 1}, {638, 478, 639, 479}, {100, 200, 101, 479}};
    for (const Window& w : windows) {
        // A fresh table for each window, because ClipSegments needs empty slots.
        SegmentTable table;
        for (int32_t x1 : values)
            for (int32_t y1 : values)
                for (int32_t x2 : values)
                    for (int32_t y2 : values) table.push_back(Segment(x1, y1, x2, y2));
        ClipSegments(table, w);
        ClassifySegments(table);
        for (const SegmentRecord& s : table) {
            const auto onBorder = [&](int32_t x, int32_t y) {
                // Being inside is not enough: a crossing must also have a coordinate equal to one
                // of the edges, so a point such as (5, 5) in the first window would fail.
                const bool inside = w.XMin <= x && x <= w.XMax && w.YMin <= y && y <= w.YMax;
                return inside && (x == w.XMin || x == w.XMax || y == w.YMin || y == w.YMax);
            };
            // AddHit leaves slot 1 only when it holds something other than (0, 0), so a count of 1
            // or 2 means that slot 1 is filled and can be checked. ASSERT ends the test at the
            // first bad segment, and the message gives its table line.
            if (HitCount(s) >= 1) {
                ASSERT_TRUE(onBorder(s.Hit1X, s.Hit1Y)) << TableLine(s);
                ASSERT_EQ(s.Visibility, Clipped) << TableLine(s);
            }
            if (HitCount(s) == 2) {
                ASSERT_TRUE(onBorder(s.Hit2X, s.Hit2Y)) << TableLine(s);
            }
        }
    }
}

}  // namespace
}  // namespace clip2d
