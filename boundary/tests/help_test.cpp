// The common part of every program's --help: the settings and the window's own keys that the
// teaching view adds are named there.
#include "boundary/run/help.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

constexpr pc::ProgramInfo Info{"demo", "demo: a test program\n", {}, true};

TEST(Help, NamesTheTraceAndTheInspector) {
    std::ostringstream out;
    pc::PrintHelp(Info, out);
    const std::string help = out.str();
    for (const char* named :
         {"RASTERLAB_TRACE=FILE", "JSON Lines", "Alt+I turns the inspector on and off", "\"set again\""})
        EXPECT_NE(help.find(named), std::string::npos) << named << " is not in:\n" << help;
}

}  // namespace
