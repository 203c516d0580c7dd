// A screen saved as files: its picture as an indexed PNG and, in text mode, its lines as text
// beside it. The headless snapshots and the window's screenshots take this form.
#pragma once

#include <string>
#include <vector>

#include "boundary/pc/screen.h"

namespace pc {

// A file of a snapshot that could not be written, and the system's reason (errno, 0 if none).
struct UnwrittenFile {
    std::string path;
    int error = 0;
};

// Writes base.png and, in text mode, base.txt (the rows as UTF-8 lines, trailing blanks cut, each
// ending in '\n'); in a graphics mode a base.txt already there goes. Returns the files that
// could not be written, in that order; a text file is still tried when the picture fails.
std::vector<UnwrittenFile> WriteSnapshot(const std::string& base, const Screen& s);

}  // namespace pc
