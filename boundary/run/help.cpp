/*
 * Builds the --help text by writing it piece by piece to the stream it is given. The program's own
 * text goes out first, then a table of exit codes, then the settings and the window's keys. The
 * table merges the program's own reasons with the ones common to every program, and while it is
 * written the codes that no common reason has are collected for a closing note on run-time errors.
 * Nothing is kept between calls, and a failed write is not reported here: the caller has to look
 * at the stream's state afterwards, as the desktop runner does after a flush.
 */
#include "boundary/run/help.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace pc {
namespace {

// What every program can end with, whatever it does. A line break goes on under the reason.
constexpr ExitReason CommonExits[] = {
    {0, "normal end"},
    {1,
     "no script in a terminal, with no display or headless asked for; a window asked for by\n"
     "RASTERLAB_DISPLAY that cannot open; or a font missing (the message says which)"},
    {64,
     "bad arguments (it takes none but --help), settings or script, before the program runs;\n"
     "a snapshot, the recording or the trace that cannot be written, after it ends"},
    {74,
     "the headless transcript or this help could not be written on standard output (a closed\n"
     "pipe, a full disk); a run goes on to its end first"},
    {124, "a headless script used up while the program waits"},
    {255,
     "the window closed or destroyed, Ctrl+Break in the window, the connection to the display\n"
     "lost, or SIGINT, SIGTERM or SIGHUP"},
};

// A code that no common reason has is a run-time error number.
bool IsRuntimeError(int code) {
    // The test is by code alone: 201 matches no entry and counts as a run-time error, while a
    // program's own reason under code 1 does not. A code added to CommonExits therefore also
    // leaves the run-time note.
    return std::none_of(std::begin(CommonExits), std::end(CommonExits),
                        [code](const ExitReason& e) { return e.code == code; });
}

void WriteReason(std::ostream& out, const ExitReason& exit) {
    std::string code = std::to_string(exit.code);
    // Pads the code to five columns, so that with the two leading spaces every reason starts in
    // column 8: "64" becomes "64" and three spaces. A code of more than five characters would be
    // cut.
    code.resize(5, ' ');
    out << "  " << code;
    for (const char* c = exit.when; *c != '\0'; ++c) {
        out << *c;
        // Seven spaces are the two of the margin and the five of the code, so a continued line
        // starts right under the reason. Change them together with the width above.
        if (*c == '\n') out << "       ";
    }
    out << "\n";
}

// How the run-time errors this program can raise show themselves.
void WriteRuntimeNote(std::ostream& out, const std::vector<int>& numbers) {
    // With no numbers nothing is written, not even an empty line. A single number is put into the
    // message itself; several share one message with a literal N.
    if (numbers.size() == 1) {
        const std::string n = std::to_string(numbers[0]);
        out << "Run-time error " << n << " first writes \"Runtime error " << n << " at 0000:0000.\" on the console.\n";
    } else if (numbers.size() > 1) {
        out << "Run-time errors ";
        for (size_t i = 0; i < numbers.size(); ++i) {
            // The separator goes before each number but the first, with "and" before the last:
            // 200, 201 and 215 come out as "200, 201 and 215", two numbers as "200 and 201".
            if (i > 0) out << (i + 1 == numbers.size() ? " and " : ", ");
            out << numbers[i];
        }
        out << " first write \"Runtime error N at 0000:0000.\" on the console.\n";
    }
}

// The program's own reasons sit among the common ones by code, its own first where both have one.
void WriteExitCodes(const ProgramInfo& info, std::ostream& out) {
    std::vector<ExitReason> exits(info.exits.begin(), info.exits.end());
    exits.insert(exits.end(), std::begin(CommonExits), std::end(CommonExits));
    // The sort must be stable: the program's reasons were put in ahead of the common ones, and
    // only a stable sort keeps that order where codes are equal.
    std::stable_sort(exits.begin(), exits.end(),
                     [](const ExitReason& a, const ExitReason& b) { return a.code < b.code; });
    std::vector<int> runtimeErrors;
    out << "\nExit codes:\n";
    for (const ExitReason& exit : exits) {
        WriteReason(out, exit);
        // Collected in sorted order, so the note names the numbers ascending; a code given twice
        // is named twice.
        if (IsRuntimeError(exit.code)) runtimeErrors.push_back(exit.code);
    }
    WriteRuntimeNote(out, runtimeErrors);
}

// The ranges here are plain text, not taken from the constants that enforce them. The runner
// refuses speeds outside 1 to 100000 and holds outside 1 to 3000, so a changed limit has to be
// changed here too.
void WriteSettings(const ProgramInfo& info, std::ostream& out) {
    out << "\nSettings:\n"
           "  (environment variables, all optional, read once at start)\n"
           "  RASTERLAB_DISPLAY=window|headless  where it runs (default: a window when a display can be opened)\n"
           "  RASTERLAB_INPUT=FILE               headless: the input script, a plain file (default: standard input)\n"
           "  RASTERLAB_SNAPSHOTS=DIR            headless: folder for {snap NAME} pictures and end.png\n"
           "  RASTERLAB_RECORD=FILE.gif          write an animated GIF of how the screen was drawn\n"
           "  RASTERLAB_RECORD_STEP=N            a frame of it every N pixel writes (default: about 300 frames;\n"
           "                                     past 600 frames every other goes and N doubles, whatever N)\n"
           "  RASTERLAB_RECORD_AREA=X,Y,W,H      record only that part of the screen, enlarged\n"
           "  RASTERLAB_RECORD_SPEED=N           its drawing at N pixels a second, as in slow motion (1-100000)\n"
           "  RASTERLAB_RECORD_HOLD=MS           each wait it shows at least MS milliseconds (1-3000)\n"
           "  RASTERLAB_SLOW=N                   window: start in slow motion at N pixels a second (1-100000)\n"
           "  RASTERLAB_TRACE=FILE               write every step of the screen as a line of JSON (JSON Lines):\n"
           "                                     its number, the program time, what changed and the note of\n"
           "                                     the program's algorithm in force, with its named values\n";
    // Written between the two long texts because it is still a row of the settings list, which the
    // paragraph on the keys ends.
    if (info.graphicsUnit)
        out << "  RASTERLAB_GRAPHICS=off             make the graphics start-up fail, to try that path\n";
    out << "In the window these keys reach no program: F12 saves a screenshot as rasterlab-" << info.name
        << "-N.png\n"
           "(and its text as .txt in text mode) in the current directory, Alt+Enter switches to full\n"
           "screen and back, Alt+M turns on and off a magnifier by the mouse pointer (its pixel's\n"
           "coordinates, palette entry and colour). Alt+S turns slow motion on and off: every pixel the\n"
           "program sets appears in turn, and the program waits for it; Alt+Up and Alt+Down double and\n"
           "halve the speed (1 to 100000 pixels a second, 200 at first), Alt+P pauses and goes on,\n"
           "Alt+N shows the next pixel while paused. A text write, a clear, a palette change and a\n"
           "frame of the viewer are one step each. Alt+I turns the inspector on and off: under the\n"
           "picture the notes of the program's algorithm for the step shown and the few before it, the\n"
           "one in force highlighted, and the pixel of the last step (\"set again\" when it held that\n"
           "entry already), framed on the picture; slow motion shows them too, and the title carries the\n"
           "step and its note while the inspector is on. While slow motion holds the program, F12 saves\n"
           "the screen at once. Alt+R restarts the run in the same window, from the program's first\n"
           "line with its files written afresh, keeping slow motion, the magnifier and the inspector as\n"
           "they are. Closing the window, Ctrl+Break or losing the display ends the program with exit\n"
           "code 255.\n"
           "The script language of headless runs is in the README.\n";
}

}  // namespace

// The help text goes out unchanged, with no line break added. The exit codes and the settings each
// begin with one, which makes the blank line between sections as long as the text before ends its
// own last line.
void PrintHelp(const ProgramInfo& info, std::ostream& out) {
    out << info.help;
    WriteExitCodes(info, out);
    WriteSettings(info, out);
}

}  // namespace pc
