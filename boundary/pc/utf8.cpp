/*
 * Decodes UTF-8 one sequence at a time and, on top of that decoder, builds message text with
 * malformed bytes and control characters escaped.
 */
#include "boundary/pc/utf8.h"

#include <cstdint>

namespace pc {

// Needs i < text.size(), since the lead byte is read without a check.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length;
    char32_t c;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07;
    } else {
        ++i;
        return std::nullopt;
    }
    if (text.size() - i < length) {
        ++i;
        return std::nullopt;
    }
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    // Smallest code point per length, indexed by length: E0 80 80 decodes to 0, below 0x800, and
    // is refused as overlong.
    constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < shortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return std::nullopt;
    }
    i += length;
    return c;
}

namespace {

std::string Hex(uint8_t b) {
    constexpr char digits[] = "0123456789ABCDEF";
    return std::string("\\x") + digits[b >> 4] + digits[b & 0x0F];
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

std::string Printable(std::string_view text, size_t limit) {
    std::string out;
    size_t i = 0;
    // The limit is tested only between sequences, so none is split and the last may run up to
    // three bytes past it.
    while (i < text.size() && i < limit) {
        const size_t start = i;
        const std::optional<char32_t> c = NextCodePoint(text, i);
        if (c && !IsControl(*c)) out.append(text.substr(start, i - start));
        else
            for (size_t k = start; k < i; ++k) out += Hex(static_cast<uint8_t>(text[k]));
    }
    if (i < text.size()) out += "...";
    return out;
}

}  // namespace pc
