// The headless frontend: keys from a script, program time that passes only as the program
// makes it pass, snapshots as indexed PNGs, the console transcript on a stream.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "../frontend.h"

namespace pc {

struct HeadlessOptions {
    std::string script;          // UTF-8 script text
    std::string snapshotDir;     // empty: snapshots are not written
    std::ostream* transcript;    // UTF-8 transcript (standard output for a program)
    std::ostream* notices;       // one-line messages (standard error)
    bool graphics = true;        // false: the graphics start-up fails
};

// A script that cannot be read: an unknown key name, an unclosed brace, a bad number or name.
struct ScriptError {
    std::string message;
};

// Throws ScriptError for a script it cannot read.
std::unique_ptr<Frontend> MakeHeadless(HeadlessOptions options);

}  // namespace pc
