/*
 * Joins a program's own help text to one shared block on the environment settings and writes both
 * to the stream the caller passes.
 */
#include "help.h"

#include <ostream>

namespace pc {
namespace {

// What every program's --help ends with.
constexpr const char* SettingsHelp =
    "\n"
    "Settings (environment):\n"
    "  RASTERLAB_DISPLAY=window|headless  where it runs (default: a window when a display can be opened)\n"
    "  RASTERLAB_INPUT=FILE               headless: the input script (default: standard input)\n"
    "  RASTERLAB_SNAPSHOTS=DIR            headless: folder for {snap NAME} pictures and end.png\n"
    "  RASTERLAB_GRAPHICS=off             make the graphics start-up fail\n"
    "In the window F12 saves a screenshot as rasterlab-NAME-N.png in the current directory and\n"
    "Alt+Enter switches to full screen and back. The script language of headless runs is in\n"
    "the README.\n";

}  // namespace

// The shared block opens with a newline, so a blank line parts the two when info.help ends with
// one.
void PrintHelp(const ProgramInfo& info, std::ostream& out) { out << info.help << SettingsHelp; }

}  // namespace pc
