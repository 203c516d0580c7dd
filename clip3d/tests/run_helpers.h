// Runs clip3d headless in-process from a script, for the end-to-end tests.
#pragma once

#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "boundary/formats/png.h"
#include "boundary/frontends/headless.h"
#include "boundary/pc/machine.h"
#include "clip3d/program.h"
#include "testing/temp_folder.h"

namespace clip3d::e2e {

// code stays -1 until a run has ended; 124 means the script ran out while the program still waited
// for input.
struct Outcome {
    int code = -1;
    std::string transcript;
    std::string notices;
};

// The machine writes into the local streams, so their text is copied out only after RunBody
// returns.
inline Outcome RunClip3d(const std::string& script, const std::string& snapshotDir = "", bool graphics = true) {
    std::ostringstream transcript, notices;
    pc::StartMachine(pc::MakeHeadless({script, snapshotDir, &transcript, &notices, graphics}));
    Outcome run;
    run.code = pc::RunBody(&Program);
    run.transcript = transcript.str();
    run.notices = notices.str();
    return run;
}

// A test whose snapshots go to its own temporary folder.
struct SnapshotFolder : InTempFolder {
    // A file that cannot be read fails the test but does not stop it.
    pc::Image Snapshot(const std::string& name) const {
        pc::Image img;
        EXPECT_TRUE(pc::ReadPng((dir / (name + ".png")).string(), img)) << name;
        return img;
    }
};

// Pixels are stored row by row. Outside the image the result is -1, which matches no colour index.
inline int Pixel(const pc::Image& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return -1;
    return img.index[size_t(y) * size_t(img.width) + size_t(x)];
}

// Matches do not overlap: "aaa" holds "aa" once. The search moves on by the length of what, so it
// must not be empty.
inline size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace clip3d::e2e
