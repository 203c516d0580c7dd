// The strict UTF-8 decoder and the text it makes fit for a message.
#include "boundary/pc/utf8.h"

#include <gtest/gtest.h>

namespace {

// Each length is also where the index must stand after decoding. Worked through for D0 B6: the
// lead byte gives 0x10, the continuation 0x36, and 0x10 * 64 + 0x36 is 0x436, the letter ж, with
// the index moved from 0 to 2.
TEST(Utf8, WellFormedCharactersDecodeWhole) {
    const struct {
        const char* text;
        char32_t codePoint;
        size_t length;
    } cases[] = {
        {"A", U'A', 1},
        {"\xD0\xB6", U'ж', 2},
        {"\xE2\x88\x99", U'∙', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
        // The shortest of each length, the longest of each, and either side of the surrogates.
        {"\xC2\x80", U'\u0080', 2},
        {"\xDF\xBF", U'\u07FF', 2},
        {"\xE0\xA0\x80", U'\u0800', 3},
        {"\xEF\xBF\xBF", U'\uFFFF', 3},
        {"\xF0\x90\x80\x80", U'\U00010000', 4},
        {"\xED\x9F\xBF", U'\uD7FF', 3},
        {"\xEE\x80\x80", U'\uE000', 3},
    };
    for (const auto& c : cases) {
        size_t at = 0;
        EXPECT_EQ(pc::NextCodePoint(c.text, at), std::optional<char32_t>(c.codePoint)) << c.text;
        EXPECT_EQ(at, c.length) << c.text;
    }
}

// One byte is skipped however long the bad sequence is, so decoding can pick up again at the next
// byte. In the last case D0 lacks its continuation and is passed alone, leaving the A to be read
// as a character. That literal is in two pieces because A is a hex digit and would join the
// escape.
TEST(Utf8, MalformedInputYieldsNothingAndMovesOneByte) {
    for (const char* bad : {"\x80", "\xBF",  // stray continuations
                            "\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xF0\x80\x80\x80",
                            "\xF0\x8F\xBF\xBF",                                              // overlong
                            "\xED\xA0\x80", "\xED\xAF\xBF", "\xED\xB0\x80", "\xED\xBF\xBF",  // surrogates
                            "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF7\xBF\xBF\xBF",      // past U+10FFFF
                            "\xFF", "\xD0", "\xE2\x88",
                            "\xD0"
                            "A"}) {
        size_t at = 0;
        EXPECT_EQ(pc::NextCodePoint(bad, at), std::nullopt) << testing::PrintToString(bad);
        EXPECT_EQ(at, 1u) << testing::PrintToString(bad);
    }
}

TEST(Utf8, PrintableShowsEachBadByteAndControlInHex) {
    EXPECT_EQ(pc::Printable("ab\xFF\xFE"
                            "c"),
              "ab\\xFF\\xFEc");
    EXPECT_EQ(pc::Printable("жу\xD0"), "жу\\xD0");
    // Only the escape byte itself turns into hex; the rest of the terminal sequence is ordinary
    // text and stays.
    EXPECT_EQ(pc::Printable("a\nb\x1B[1m"), "a\\x0Ab\\x1B[1m");
    // The limit counts the text without the dots: 70 characters become 60 plus three dots, while
    // exactly 60 pass unchanged.
    EXPECT_EQ(pc::Printable(std::string(70, 'x'), 60), std::string(60, 'x') + "...");
    EXPECT_EQ(pc::Printable(std::string(60, 'x'), 60), std::string(60, 'x'));
}

}  // namespace
