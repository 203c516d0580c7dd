// What a program says of itself: its --help text, shared in shape by all nine.
#pragma once

#include <iosfwd>

namespace pc {

struct ProgramInfo {
    const char* name;   // "linerast"
    const char* help;   // UTF-8 text for --help: what it shows, its keys, its files
};

// Writes the whole --help text of the program.
void PrintHelp(const ProgramInfo& info, std::ostream& out);

}  // namespace pc
