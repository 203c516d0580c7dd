// The headless frontend: keys from a script, program time that passes only as the program
// makes it pass, snapshots as indexed PNGs, the console transcript on a stream.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "boundary/pc/frontend.h"

namespace pc {

// The exit code of a run whose transcript could not be written whole (a closed pipe, a full
// disk), after the program has run to its end.
constexpr int LostTranscriptExit = 74;

struct HeadlessOptions {
    std::string script;        // UTF-8 script text
    std::string snapshotDir;   // empty: snapshots are not written
    std::ostream* transcript;  // UTF-8 transcript (standard output for a program)
    std::ostream* notices;     // one-line messages (standard error)
    bool graphics = true;      // false: the graphics start-up fails
    // Called with each {snap NAME} of the script as it is taken, whether or not it is written.
    std::function<void(const std::string& name, const Screen& s)> snapped = nullptr;
};

// A script that cannot be read: an unknown key name, an unclosed brace, a bad number or name,
// a byte that is not UTF-8, waits and frames past a day of program time. The message starts
// with the line: "line 3: unknown key {Foo}".
struct ScriptError {
    std::string message;
};

// Reads the whole script before the run and throws ScriptError for one it cannot read, or
// ProgramExit 255 when a stop signal comes meanwhile. A script with snaps and no snapshot
// folder is said once to the notices.
std::unique_ptr<Frontend> MakeHeadless(HeadlessOptions options);

}  // namespace pc
