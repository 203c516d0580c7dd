// The --help text: what a program says of itself (its ProgramInfo), in one shape for all nine.
#pragma once

#include <iosfwd>

#include "boundary/run/program.h"

namespace pc {

// Writes the whole --help text: the program's own part, then the exit codes (its own among those
// of every program) and the settings that apply to it.
void PrintHelp(const ProgramInfo& info, std::ostream& out);

}  // namespace pc
