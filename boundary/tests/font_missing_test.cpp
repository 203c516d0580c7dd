// A font the run cannot read ends the program with exit code 1 and one line that names the file
// and the package it comes with. The fonts are read from a copy of Debian's with one file
// broken; each run is a child of its own, as a font once read is kept for the process.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "boundary/pc/console.h"
#include "boundary/pc/fonts.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"
#include "boundary/run/program.h"
#include "testing/temp_folder.h"

namespace {

const char* const FontFiles[] = {"consolefonts/FullCyrSlav-VGA8.psf.gz", "consolefonts/FullCyrSlav-VGA16.psf.gz",
                                 "hershey-fonts/timesr.jhf", "hershey-fonts/cyrilc_1.jhf",
                                 "hershey-fonts/cyrillic.jhf"};

void GraphicsText() {
    pc::StartGraphicsOrExit();
    pc::OutTextXY(0, 0, "A");
}

void ConsoleTextOnTheGraphicsScreen() {
    pc::StartGraphicsOrExit();
    pc::Write("A");
}

void StrokedText() {
    pc::StartGraphicsOrExit();
    pc::SetTextStyle(pc::ComplexFont, 0, 4);
}

struct Broken {
    const char* name;
    const char* file;      // under the font root
    const char* contents;  // what it holds instead; nullptr: it is not there
    void (*body)();
    std::string line;  // on standard error after "fonttest: cannot read the font ROOT/FILE"
};

const std::string FromConsole = ": install the Debian package console-setup-linux\n";
const std::string FromHershey = ": install the Debian package hershey-fonts-data\n";

const Broken Cases[] = {
    {"the bitmap font of the graphics screen is missing", "consolefonts/FullCyrSlav-VGA8.psf.gz", nullptr, GraphicsText,
     " (missing or unreadable)" + FromConsole},
    {"the console font is no font", "consolefonts/FullCyrSlav-VGA16.psf.gz", "not a font",
     ConsoleTextOnTheGraphicsScreen, " (not a PSF font with a Unicode table)" + FromConsole},
    {"the stroked Latin font is missing", "hershey-fonts/timesr.jhf", nullptr, StrokedText,
     " (missing or unreadable)" + FromHershey},
    {"the last stroked Cyrillic file is cut short", "hershey-fonts/cyrillic.jhf", "12345", StrokedText,
     " (a glyph record is cut short)" + FromHershey},
};

struct MissingFont : InTempFolder {
    const fs::path root = dir / "share";
    const fs::path script = dir / "script.txt";

    void SetUp() override {
        for (const char* file : FontFiles) {
            fs::create_directories((root / file).parent_path());
            fs::copy_file(fs::path("/usr/share") / file, root / file);
        }
        std::ofstream{script};
    }

    // Runs body as a program headless, with an empty script and the fonts under root; exits
    // with its exit code. Only standard error is looked at: the transcript goes nowhere.
    [[noreturn]] void RunAndExit(void (*body)()) {
        if (!std::freopen("/dev/null", "w", stdout)) std::exit(127);
        pc::SetFontRoot(root.string() + "/");
        setenv("RASTERLAB_DISPLAY", "headless", 1);
        setenv("RASTERLAB_INPUT", script.c_str(), 1);
        static const pc::ProgramInfo info{"fonttest", "fonttest: text", {}, true};
        char name[] = "fonttest";
        char* argv[] = {name, nullptr};
        std::exit(pc::RunProgram(info, 1, argv, body));
    }
};

TEST_F(MissingFont, EveryFontThereTheProgramsRun) {
    for (void (*body)() : {GraphicsText, ConsoleTextOnTheGraphicsScreen, StrokedText})
        EXPECT_EXIT(RunAndExit(body), testing::ExitedWithCode(0), testing::Eq(""));
}

TEST_F(MissingFont, AFontThatCannotBeReadEndsTheRunWith1AndItsName) {
    for (const Broken& c : Cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = root / c.file;
        const fs::path kept = dir / "kept";
        fs::rename(file, kept);
        if (c.contents) std::ofstream(file, std::ios::binary) << c.contents;
        EXPECT_EXIT(RunAndExit(c.body), testing::ExitedWithCode(1),
                    testing::Eq("fonttest: cannot read the font " + file.string() + c.line));
        fs::remove(file);
        fs::rename(kept, file);
    }
}

}  // namespace
