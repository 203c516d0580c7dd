// What a program's main.cpp needs of the boundary: what the program says of itself, and the
// call that runs it. The machine stays out of sight.
#pragma once

#include <span>

namespace pc {

// An exit code that a program ends with of its own, and when.
struct ExitReason {
    int code;
    const char* when;  // UTF-8, one line
};

struct ProgramInfo {
    const char* name;                   // "linerast"
    const char* help;                   // UTF-8: "NAME: what it shows", what it does, then its
                                        // "Keys:" and "Files:" sections
    std::span<const ExitReason> exits;  // its own: a graphics start-up that ends it, run-time errors
    bool graphicsUnit;                  // draws through the graphics unit, so RASTERLAB_GRAPHICS applies
};

// Runs one program as its executable does: answers --help, refuses other arguments, picks the
// frontend from the settings, runs body and returns the exit code. The desktop's runner is in
// boundary/run/runner.cpp, the browser's in boundary/frontends/web.cpp.
int RunProgram(const ProgramInfo& info, int argc, char** argv, void (*body)());

}  // namespace pc
