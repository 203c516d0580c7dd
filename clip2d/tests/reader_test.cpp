/*
 * Checks the reading of data.txt from the smallest step to the whole file: a line is split into
 * tokens, a token becomes a 16-bit number, and four numbers fill a segment. The first tests call
 * these steps directly on text and need no machine. The fixture's tests enter a temporary
 * directory and start a headless machine before they call ReadSegments, whose run-time error goes
 * to that machine's transcript.
 */
#include "clip2d/reader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/frontends/headless.h"
#include "boundary/pc/machine.h"
#include "testing/temp_folder.h"

namespace clip2d {
namespace {

using Fields = std::vector<int32_t>;

Fields FieldsOf(const SegmentRecord& s) { return {s.X1, s.Y1, s.X2, s.Y2}; }

TEST(Clip2dTokens, SplitOnSpacesOnly) {
    using V = std::vector<std::string_view>;
    EXPECT_EQ(Tokens(""), V{});
    EXPECT_EQ(Tokens("   "), V{});
    EXPECT_EQ(Tokens("  10   20 30    40  "), (V{"10", "20", "30", "40"}));
    // A tab is no separator, so it stays inside its token, and FieldValue turns such a token into
    // 0.
    EXPECT_EQ(Tokens("10\t20 30"), (V{"10\t20", "30"}));
    EXPECT_EQ(Tokens("\t5"), V{"\t5"});
}

TEST(Clip2dFieldValue, StandardConversionLow16Bits) {
    struct Case {
        const char* token;
        int16_t value;
    };
    // A number must first fit 32 bits, then its low 16 are kept: 70000 - 65536 is 4464, and
    // 2147483647 ends in $FFFF, which is -1. 2147483648 no longer fits and counts as 0.
    const Case cases[] = {
        {"0", 0},
        {"639", 639},
        {"-50", -50},
        {"+7", 7},
        {"$1F", 31},
        {"$ffff", -1},
        {"-$10", -16},
        {"70000", 4464},
        {"65536", 0},
        {"32768", -32768},
        {"-32769", 32767},
        {"2147483647", -1},
        {"-2147483648", 0},
        {"$7FFFFFFF", -1},
        // not a whole number: 0
        {"10,20", 0},
        {"abc", 0},
        {"12a", 0},
        {"$", 0},
        {"-", 0},
        {"+", 0},
        {"1.5", 0},
        {"10\t20", 0},
        {"2147483648", 0},
        {"$100000000", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldValue(c.token), c.value) << c.token;
}

TEST(Clip2dSegmentFromLine, TokensFillTheFieldsInOrder) {
    struct Case {
        const char* line;
        Fields fields;
    };
    // A token that is no number still uses up its field: 10,20 puts 0 into X1, and 30 goes to Y1.
    // Missing fields stay 0, and tokens after the fourth are ignored.
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"5 7", {5, 7, 0, 0}},
        {"10   20  30      40", {10, 20, 30, 40}},
        {"10,20 30 40", {0, 30, 40, 0}},
        {"70000 1 2 3", {4464, 1, 2, 3}},
        {"1 2 3 4 5 6 junk", {1, 2, 3, 4}},
        {"-32768 $7FFF -1 x", {-32768, 32767, -1, 0}},
        {"1\t2 3", {0, 3, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(FieldsOf(SegmentFromLine(c.line)), c.fields) << c.line;
    const SegmentRecord s = SegmentFromLine("1 2 3 4");
    EXPECT_EQ(s.StartCode, "");
    EXPECT_EQ(HitCount(s), 0);
}

// Reading the file itself, on a machine of its own in a directory of its own.
class Clip2dReadSegmentsTest : public InTempFolder {
protected:
    void SetUp() override {
        EnterDir();
        pc::StartMachine(pc::MakeHeadless({"", "", &transcript_, &notices_}));
    }

    std::vector<Fields> Read(const std::string& bytes) {
        std::ofstream("data.txt", std::ios::binary) << bytes;
        std::vector<Fields> all;
        for (const SegmentRecord& s : ReadSegments()) all.push_back(FieldsOf(s));
        return all;
    }

    std::ostringstream transcript_, notices_;
};

TEST_F(Clip2dReadSegmentsTest, EveryLineIsASegment) {
    EXPECT_EQ(Read(""), std::vector<Fields>{});
    EXPECT_EQ(Read("10 20 300 400\n\n5 7\n"), (std::vector<Fields>{{10, 20, 300, 400}, {0, 0, 0, 0}, {5, 7, 0, 0}}));
    EXPECT_EQ(Read("1 2 3 4\r\n5 6 7 8\r\n"), (std::vector<Fields>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    EXPECT_EQ(Read("1 2 3 4"), (std::vector<Fields>{{1, 2, 3, 4}}));  // no line end at the end
}

TEST_F(Clip2dReadSegmentsTest, CtrlZEndsTheFile) {
    EXPECT_EQ(Read("1 2 3 4\n\x1A"
                   "5 6 7 8\n"),
              (std::vector<Fields>{{1, 2, 3, 4}}));
    EXPECT_EQ(Read("\x1A"), std::vector<Fields>{});
}

TEST_F(Clip2dReadSegmentsTest, LongLinesKeep255Characters) {
    // The fourth number starts at column 254: only its first two digits are read.
    const std::string line = "1 2 3" + std::string(248, ' ') + "4567";
    ASSERT_EQ(line.size(), 257u);
    // Five characters and 248 spaces fill 253 columns, so only the 4 and the 5 of 4567 fit within
    // 255. The rest of the line is dropped and does not start a segment of its own.
    EXPECT_EQ(Read(line + "\n9 9 9 9\n"), (std::vector<Fields>{{1, 2, 3, 45}, {9, 9, 9, 9}}));
}

TEST_F(Clip2dReadSegmentsTest, MoreThanTenLinesGrowTheTable) {
    std::string file;
    for (int i = 1; i <= 25; ++i) file += std::to_string(i) + " 0 0 " + std::to_string(-i) + "\n";
    const std::vector<Fields> read = Read(file);
    ASSERT_EQ(read.size(), 25u);
    // Index 10 holds the eleventh line, the first one past ten.
    EXPECT_EQ(read[10], (Fields{11, 0, 0, -11}));
    EXPECT_EQ(read[24], (Fields{25, 0, 0, -25}));
}

TEST_F(Clip2dReadSegmentsTest, ReadingStopsAtTheLargestSixteenBitCount) {
    // Empty lines count as segments, so line ends alone fill the table to its limit; the five
    // beyond it are left out without an error.
    EXPECT_EQ(Read(std::string(MaxFileSegments + 5, '\n')).size(), size_t(MaxFileSegments));
}

TEST_F(Clip2dReadSegmentsTest, MissingFileIsRuntimeError2) {
    try {
        // ReadSegments is called directly because Read would create the file. The run-time error
        // arrives as a ProgramExit, which the test catches to see its code.
        ReadSegments();
        FAIL() << "read a missing file";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.code, 2);
    }
    EXPECT_NE(transcript_.str().find("Runtime error 2"), std::string::npos) << transcript_.str();
}

}  // namespace
}  // namespace clip2d
