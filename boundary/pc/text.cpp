#include "boundary/pc/text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "boundary/pc/utf8.h"

namespace pc {

namespace {

// The upper half of code page 866; the lower half is ASCII.
constexpr std::array<char16_t, 128> UpperHalf = {
    // 0x80..0x9F: А..Я
    0x0410,
    0x0411,
    0x0412,
    0x0413,
    0x0414,
    0x0415,
    0x0416,
    0x0417,
    0x0418,
    0x0419,
    0x041A,
    0x041B,
    0x041C,
    0x041D,
    0x041E,
    0x041F,
    0x0420,
    0x0421,
    0x0422,
    0x0423,
    0x0424,
    0x0425,
    0x0426,
    0x0427,
    0x0428,
    0x0429,
    0x042A,
    0x042B,
    0x042C,
    0x042D,
    0x042E,
    0x042F,
    // 0xA0..0xAF: а..п
    0x0430,
    0x0431,
    0x0432,
    0x0433,
    0x0434,
    0x0435,
    0x0436,
    0x0437,
    0x0438,
    0x0439,
    0x043A,
    0x043B,
    0x043C,
    0x043D,
    0x043E,
    0x043F,
    // 0xB0..0xDF: shades, box drawing, blocks
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // 0xE0..0xEF: р..я
    0x0440,
    0x0441,
    0x0442,
    0x0443,
    0x0444,
    0x0445,
    0x0446,
    0x0447,
    0x0448,
    0x0449,
    0x044A,
    0x044B,
    0x044C,
    0x044D,
    0x044E,
    0x044F,
    // 0xF0..0xFF: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ nbsp
    0x0401,
    0x0451,
    0x0404,
    0x0454,
    0x0407,
    0x0457,
    0x040E,
    0x045E,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x2116,
    0x00A4,
    0x25A0,
    0x00A0,
};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Every character of the code page lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string RightAligned(std::string text, int width) {
    if (width > 0 && text.size() < static_cast<size_t>(width)) {
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    }
    return text;
}

// Adds one to the last digit of a fixed form, carrying over the point and into a new leading
// digit.
void AddOneToLastDigit(std::string& fixed) {
    for (size_t k = fixed.size(); k-- > 0;) {
        if (fixed[k] == '.') continue;
        if (fixed[k] != '9') {
            ++fixed[k];
            return;
        }
        fixed[k] = '0';
    }
    fixed.insert(0, 1, '1');
}

// |v| in fixed notation with decimals digits, halves of the last digit away from zero. The
// standard fixed form is exact once it has as many fraction digits as the double has fraction
// bits; the digit after the last one kept then decides alone.
std::string RoundedFixed(double magnitude, int decimals) {
    int exponent;
    std::frexp(magnitude, &exponent);
    const int fractionBits = std::max(0, std::numeric_limits<double>::digits - exponent);
    const int precision = std::max(decimals + 1, fractionBits);
    constexpr int integerDigits = std::numeric_limits<double>::max_exponent10 + 1;
    std::string fixed(static_cast<size_t>(integerDigits + 1 + precision), '\0');
    // printf's fixed form is exact in every C library here (the browser's has no to_chars for
    // reals); the string's own terminator takes its closing NUL.
    const int length = std::snprintf(fixed.data(), fixed.size() + 1, "%.*f", precision, magnitude);
    fixed.resize(static_cast<size_t>(length));
    const size_t point = fixed.find('.');
    const bool up = fixed[point + 1 + static_cast<size_t>(decimals)] >= '5';
    fixed.resize(decimals > 0 ? point + 1 + static_cast<size_t>(decimals) : point);
    if (up) AddOneToLastDigit(fixed);
    return fixed;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

char32_t UnicodeOf(uint8_t cp866) { return cp866 < 0x80 ? char32_t{cp866} : char32_t{UpperHalf[cp866 - 0x80]}; }

std::optional<uint8_t> Cp866Of(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<uint8_t>(codePoint);
    for (size_t k = 0; k < UpperHalf.size(); ++k) {
        if (UpperHalf[k] == codePoint) return static_cast<uint8_t>(0x80 + k);
    }
    return std::nullopt;
}

std::string ToUtf8(std::string_view cp866) {
    std::string out;
    out.reserve(cp866.size() * 2);
    for (const char c : cp866) AppendUtf8(out, UnicodeOf(static_cast<uint8_t>(c)));
    return out;
}

std::string ToCp866(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> c = NextCodePoint(utf8, i);
        const std::optional<uint8_t> byte = c ? Cp866Of(*c) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

std::string FormatInt(int64_t value, int width) { return RightAligned(std::to_string(value), width); }

std::string FormatReal(double value, int width, int decimals) {
    if (std::isnan(value)) return RightAligned("NaN", width);
    if (std::isinf(value)) return RightAligned(value < 0 ? "-Inf" : "Inf", width);
    std::string fixed = RoundedFixed(std::fabs(value), std::max(decimals, 0));
    // The sign follows the value, not the digits shown: -0.0001 is "-0.000". A negative zero
    // is no negative value.
    if (value < 0) fixed.insert(0, 1, '-');
    return RightAligned(std::move(fixed), width);
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i < text.size() && text[i] == '$') {
        // Hexadecimal: the 32 bits as written, two's complement; then the sign.
        ++i;
        if (i == text.size()) return std::nullopt;
        uint64_t bits = 0;
        for (; i < text.size(); ++i) {
            const int digit = HexDigit(text[i]);
            if (digit < 0) return std::nullopt;
            bits = bits * 16 + static_cast<uint64_t>(digit);
            if (bits > 0xFFFFFFFFu) return std::nullopt;
        }
        auto value = static_cast<uint32_t>(bits);
        if (negative) value = 0u - value;
        return static_cast<int32_t>(value);
    }
    if (i == text.size()) return std::nullopt;
    // Decimal: the magnitude may reach 2^31 only when negative.
    const uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        if (magnitude > limit) return std::nullopt;
    }
    const auto bits = static_cast<uint32_t>(negative ? 0u - magnitude : magnitude);
    return static_cast<int32_t>(bits);
}

std::optional<double> ParseReal(std::string_view text) {
    // [sign] digits [. [digits]] [e [sign] digits], or [sign] . digits [e ...]: at least one
    // digit in the mantissa and in an exponent, and nothing else in the text.
    const auto digitsFrom = [&](size_t k) {
        while (k < text.size() && IsDigit(text[k])) ++k;
        return k;
    };
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t intBegin = i;
    const size_t intEnd = digitsFrom(intBegin);
    size_t fracBegin = intEnd, fracEnd = intEnd;
    if (fracBegin < text.size() && text[fracBegin] == '.') fracEnd = digitsFrom(++fracBegin);
    if (intEnd == intBegin && fracEnd == fracBegin) return std::nullopt;
    i = fracEnd;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool down = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const size_t expEnd = digitsFrom(i);
        if (expEnd == i) return std::nullopt;
        // Clamped: beyond this only the direction matters.
        for (; i < expEnd; ++i) exponent = std::min(exponent * 10 + (text[i] - '0'), 100000L);
        if (down) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    // strtod, the exact conversion every C library here has (the browser's has no from_chars
    // for reals), says ERANGE for a result beyond a double and for one it makes zero.
    const std::string digits(text.substr(intBegin));
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str() + digits.size()) return std::nullopt;
    if (errno == ERANGE && (value == 0 || std::isinf(value))) {
        // Too small for a double is zero; too large is no number. The decimal order of the
        // first significant digit tells which: 2 for "123.4", -3 for "0.0012".
        const size_t intSignificant = text.find_first_not_of('0', intBegin);
        long order;
        if (intSignificant < intEnd) {
            order = static_cast<long>(intEnd - intSignificant) - 1;
        } else {
            const size_t fracSignificant = text.find_first_not_of('0', fracBegin);
            order = -static_cast<long>(fracSignificant - fracBegin) - 1;
        }
        if (order + exponent > 0) return std::nullopt;
        value = 0;
    }
    return negative ? -value : value;
}

}  // namespace pc
