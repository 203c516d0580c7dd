// What a program says of itself: its --help text, one shape for all nine.
#pragma once

#include <iosfwd>
#include <span>

namespace pc {

// An exit code that a program ends with of its own, and when.
struct ExitReason {
    int code;
    const char* when;   // UTF-8, one line
};

struct ProgramInfo {
    const char* name;                    // "linerast"
    const char* help;                    // UTF-8: "NAME: what it shows", what it does, then its
                                         // "Keys:" and "Files:" sections
    std::span<const ExitReason> exits;   // its own: a graphics start-up that ends it, run-time errors
    bool graphicsUnit;                   // draws through the graphics unit, so RASTERLAB_GRAPHICS applies
};

// Writes the whole --help text: the program's own part, then the exit codes (its own among those
// of every program) and the settings that apply to it.
void PrintHelp(const ProgramInfo& info, std::ostream& out);

}  // namespace pc
