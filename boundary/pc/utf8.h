// UTF-8 as scripts and messages meet it: one strict decoder, and text made safe to show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pc {

// Decodes one UTF-8 sequence at text[i], advancing i past it. Malformed input (a stray
// continuation byte, a cut-off or overlong sequence, a surrogate, beyond U+10FFFF) yields
// nothing and advances past one byte only.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& i);

// Text fit for a one-line message: well-formed characters stay, every byte that is not UTF-8
// and every control character shows as \xHH, one byte at a time; past limit bytes it is cut
// with "...".
std::string Printable(std::string_view text, size_t limit = 60);

}  // namespace pc
