// Code page 866 and the run time's number forms: writing integers and reals, reading them back.
#include "boundary/pc/text.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Coming back to the same byte also proves that no two bytes share a character, since two that did
// could not both return.
TEST(Cp866, EveryByteSurvivesTheRoundTrip) {
    // An int counter, because a uint8_t would wrap to 0 before reaching 256 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        // Built by length, so that byte 0 is a string of one character and not an empty one.
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(pc::ToCp866(pc::ToUtf8(one)), one) << "byte " << b;
    }
}

TEST(Cp866, TableLandmarks) {
    struct Case {
        uint8_t byte;
        char32_t unicode;
    };
    // Mostly the edges of the ranges. The small Cyrillic letters are split: а to п lie at A0 to
    // AF, р to я at E0 to EF, with the shading, line and block characters between them.
    const Case cases[] = {
        {0x41, U'A'}, {0x80, U'А'}, {0x9F, U'Я'}, {0xA0, U'а'},      {0xAF, U'п'}, {0xB0, U'░'}, {0xB3, U'│'},
        {0xC4, U'─'}, {0xC9, U'╔'}, {0xDB, U'█'}, {0xDF, U'▀'},      {0xE0, U'р'}, {0xEF, U'я'}, {0xF0, U'Ё'},
        {0xF1, U'ё'}, {0xF2, U'Є'}, {0xF7, U'ў'}, {0xF8, U'°'},      {0xF9, U'∙'}, {0xFA, U'·'}, {0xFB, U'√'},
        {0xFC, U'№'}, {0xFD, U'¤'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    for (const Case& c : cases) {
        // The byte is widened to int in the message so that it prints as a number, not as a
        // character.
        EXPECT_EQ(pc::UnicodeOf(c.byte), c.unicode) << int{c.byte};
        EXPECT_EQ(pc::Cp866Of(c.unicode), c.byte) << int{c.byte};
    }
    // A character outside the page gives no value here; the question mark comes in only when whole
    // strings are converted.
    EXPECT_EQ(pc::Cp866Of(U'€'), std::nullopt);
    EXPECT_EQ(pc::Cp866Of(U'Ä'), std::nullopt);
}

TEST(Cp866, PromptWithALatinLookAlike) {
    // The p of "отpезка" is the Latin letter, every other letter Cyrillic.
    const std::string prompt = pc::CP("Ведите начало отpезка по х");
    // The Latin p stays the plain ASCII byte between \xE2 and \xA5, where the Cyrillic letter
    // would be \xE0. Not being a hex digit, it also ends the escape before it.
    const std::string expected =
        "\x82\xA5\xA4\xA8\xE2\xA5 \xAD\xA0\xE7\xA0\xAB\xAE "
        "\xAE\xE2p\xA5\xA7\xAA\xA0 \xAF\xAE \xE5";
    EXPECT_EQ(prompt, expected);
    EXPECT_EQ(pc::ToUtf8(prompt), "Ведите начало отpезка по х");
    // Look-alikes are not folded together: the two words look the same but differ in one byte.
    EXPECT_NE(pc::CP("отрезка"), pc::CP("отpезка"));
}

TEST(Cp866, MalformedOrUnmappedUtf8BecomesQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* cp866;
    };
    // Malformed input gives one question mark for each byte that cannot be used: the surrogate's
    // three bytes give three. A well-formed character that the page lacks gives one in all, though
    // € takes three bytes and the emoji four. After a broken sequence reading goes on at the next
    // byte, so the bracket after \xC3 is kept.
    const Case cases[] = {
        {"\xFF", "?"},                 // no lead byte
        {"a\xC3", "a?"},               // cut off
        {"\xC3(", "?("},               // continuation missing
        {"\xC0\xAF", "??"},            // overlong '/'
        {"\xED\xA0\x80", "???"},       // a surrogate
        {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
        {"x€y", "x?y"},                // not in the code page
        {"😀", "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::ToCp866(c.utf8), c.cp866) << c.utf8;
}

TEST(FormatInt, ShortestFormRightAligned) {
    EXPECT_EQ(pc::FormatInt(0), "0");
    EXPECT_EQ(pc::FormatInt(-5), "-5");
    EXPECT_EQ(pc::FormatInt(42, 5), "   42");
    // The width is a minimum: six characters in a width of 3 come out whole.
    EXPECT_EQ(pc::FormatInt(-32768, 3), "-32768");
    // The magnitude of this value does not fit in int64_t, so forming the digits by negating the
    // number first would overflow.
    EXPECT_EQ(pc::FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(FormatReal, FixedNotationOnTheExactBinaryValue) {
    struct Case {
        double value;
        int width, decimals;
        const char* text;
    };
    // Rounding looks at the value the double holds, not at the decimal written here, and an exact
    // half goes away from zero. 0.125 is held exactly, so two decimals give 0.13; 2.675 is held as
    // 2.67499999..., so it gives 2.67. Rounding in two stages would turn 0.12499999999999999 into
    // 0.125 and then 0.13. Widths pad on the left: 123.46 takes six places, so a width of 10 adds
    // four spaces.
    const Case cases[] = {
        {0.5625, 0, 3, "0.563"},  // an exact half goes away from zero
        {-0.0625, 0, 3, "-0.063"},
        {0.125, 0, 2, "0.13"},
        {2.5, 0, 0, "3"},
        {-2.5, 0, 0, "-3"},
        {0.125, 0, 2, "0.13"},  // a tie goes up even from an even digit
        {-0.375, 0, 2, "-0.38"},
        {0.12499999999999999, 0, 2, "0.12"},  // the double just below the tie: no rounding twice
        {9.5, 0, 0, "10"},                    // the carry makes a new leading digit
        {2.675, 0, 2, "2.67"},                // held slightly below the half
        {1.005, 0, 2, "1.00"},
        {0.015, 0, 2, "0.01"},
        {-0.0005, 0, 3, "-0.001"},  // held slightly above the half
        {0.49999999999999994, 0, 0, "0"},
        {-0.0001, 0, 3, "-0.000"},  // the sign of a negative value stays
        {0.0, 0, 3, "0.000"},
        {-0.0, 0, 3, "0.000"},  // a negative zero is no negative value
        {0.5, 0, 3, "0.500"},
        {-7.5, 0, 3, "-7.500"},
        {-2.25, 0, 3, "-2.250"},
        {239.5, 0, 3, "239.500"},
        {999.9996, 0, 3, "1000.000"},  // the carry runs through every digit
        {123.456, 10, 2, "    123.46"},
        {-0.0625, 8, 3, "  -0.063"},
        {-12.5, 2, 1, "-12.5"},  // a width too small cuts nothing
        {1.0 / 3, 0, 20, "0.33333333333333331483"},
        {1e20, 0, 1, "100000000000000000000.0"},
        {5e-324, 0, 3, "0.000"},
        {4.0, 0, 0, "4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pc::FormatReal(c.value, c.width, c.decimals), c.text)
            << c.value << ":" << c.width << ":" << c.decimals;
    }
}

TEST(FormatReal, LargestDoubleInFull) {
    // The digits must be the exact integer's to the end; a form that stops at 17 significant
    // digits and fills up with zeros would fail on the last ten.
    const std::string text = pc::FormatReal(DBL_MAX, 0, 0);
    EXPECT_EQ(text.size(), 309u);
    EXPECT_EQ(text.substr(0, 20), "17976931348623157081");
    EXPECT_EQ(text.substr(text.size() - 10), "4124858368");
}

TEST(FormatReal, SmallestDoubleInFull) {
    // 2^-1074 has 1074 decimals, the last a 5: one decimal fewer rounds it up.
    const double smallest = std::numeric_limits<double>::denorm_min();
    const std::string text = pc::FormatReal(smallest, 0, 1074);
    // "0." and 1074 decimals.
    EXPECT_EQ(text.size(), 1076u);
    // The value is about 4.94e-324, so 323 zeros stand between the point and the first digit that
    // counts.
    EXPECT_EQ(text.substr(0, 2 + 323), "0." + std::string(323, '0'));
    EXPECT_EQ(text.substr(2 + 323, 20), "49406564584124654417");
    EXPECT_EQ(text.substr(text.size() - 10), "3447265625");
    // Dropping the final 5 is an exact tie: ...3447265625 loses its last digit and ...344726562
    // goes up to ...344726563. The sign makes up for the lost decimal, so the length is 1076
    // again.
    const std::string rounded = pc::FormatReal(-smallest, 0, 1073);
    EXPECT_EQ(rounded.size(), 1076u);
    EXPECT_EQ(rounded.substr(rounded.size() - 10), "3344726563");
}

TEST(ParseInt32, RunTimeWholeNumbers) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Decimal numbers must lie in the signed range, but hexadecimal ones may fill all 32 bits and
    // are read as a bit pattern: 2147483648 is refused while $80000000 is the smallest int32_t.
    // The limit is on the value, not on the count of digits, so $0000FFFFFFFF passes and
    // $100000000 does not. One sign may come before the $, and blanks are refused at either end.
    const Case cases[] = {
        {"0", 0},
        {"+5", 5},
        {"-17", -17},
        {"007", 7},
        {"70000", 70000},  // fine as 32 bits; keeping the low 16 is the caller's part
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"$FF", 255},
        {"$ff", 255},
        {"-$10", -16},
        {"+$7fffffff", 2147483647},
        {"$FFFFFFFF", -1},
        {"$80000000", std::numeric_limits<int32_t>::min()},
        {"$0000FFFFFFFF", -1},  // leading zeros add nothing
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"10,20", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"-$", std::nullopt},
        {"$G", std::nullopt},
        {"+-5", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::ParseInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseReal, RunTimeReals) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Too small gives zero, too large gives no value. 1000e306 is 1e309, past the largest double
    // though its exponent alone would fit; 0.0001e-320 is 1e-324, less than half the smallest
    // double; and 0e99999 is zero whatever its exponent. A digit is needed on at least one side of
    // the point, and one after an e. Forms that strtod would take, such as inf, nan, 0x10 and a
    // leading blank, are refused.
    const Case cases[] = {
        {"1.5", 1.5},
        {"-2.25", -2.25},
        {"+5", 5.0},
        {"0.017", 0.017},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"2.5e+1", 25.0},
        {"5.", 5.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        {"1e-310", 1e-310},  // subnormal
        {"1e-400", 0.0},     // below the smallest double
        {"0.0001e-320", 0.0},
        {"0e99999", 0.0},
        {"1e400", std::nullopt},
        {"1000e306", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"e5", std::nullopt},
        {".e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"10,20", std::nullopt},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"$10", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"++1", std::nullopt},
    };
    // Compared exactly, with no tolerance: the text must give the same double as the compiler's
    // literal.
    for (const Case& c : cases) EXPECT_EQ(pc::ParseReal(c.text), c.value) << '"' << c.text << '"';
    // The equality above cannot see this, as -0.0 == 0.0; a negative number too small to hold
    // keeps its sign.
    EXPECT_TRUE(std::signbit(*pc::ParseReal("-1e-400")));
}

}  // namespace
