// Text as the run time writes and reads it: code page 866, numbers in the run time's own forms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// Code page 866 <-> UTF-8. Characters outside the code page become '?'.
std::string ToUtf8(std::string_view cp866);
std::string ToCp866(std::string_view utf8);
// One character: the code page 866 byte of a Unicode code point, if it has one.
std::optional<uint8_t> Cp866Of(char32_t codePoint);
char32_t UnicodeOf(uint8_t cp866);

// Compile-time readable literals: CP("линия(") is the code page 866 string.
inline std::string CP(std::string_view utf8) { return ToCp866(utf8); }

// Write of an integer: shortest decimal form, right-aligned in width.
std::string FormatInt(int64_t value, int width = 0);
// Write of a real in fixed notation with decimals digits, halves of the last digit away from
// zero, a negative value keeping its minus sign even when every digit shown is zero. The
// rounding works on the exact binary value (2.675 is held below the half: "2.67"). Decimals
// below 0 count as 0; NaN and infinities, which the 6-byte real never holds, read "NaN",
// "Inf" and "-Inf".
std::string FormatReal(double value, int width, int decimals);

// The standard whole-number conversion (Val): optional sign, decimal digits, or hexadecimal
// after '$'. Returns nothing when the text does not convert completely or leaves 32 bits.
std::optional<int32_t> ParseInt32(std::string_view text);
// The conversion of a real (Val): sign, digits, optional fraction and exponent. "5." and ".5"
// are numbers, "." is not; an exponent needs a digit ("1e" is no number). A value too large
// for a double is no number, one too small is 0. Blanks around it are the caller's to cut.
std::optional<double> ParseReal(std::string_view text);

}  // namespace pc
