/*
 * Runs one program from command line to exit code: settings are checked first, then a window or
 * headless frontend is made, the machine is reset around it, and the body runs. The machine is a
 * single static object that console, keyboard and drawing code reach through TheMachine. Halt and
 * run-time errors unwind the body with a ProgramExit exception, which RunBody turns into the exit
 * code. Refusals before the start return the usage code without touching the machine.
 */
#include "machine.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "console.h"
#include "fonts.h"
#include "frontends/headless.h"
#include "frontends/window.h"
#include "graph.h"
#include "keyboard.h"

namespace pc {

void ResetConsole();  // console.cpp

Machine& TheMachine() {
    static Machine machine;
    return machine;
}

void Halt(int code) { throw ProgramExit{code}; }

void RuntimeError(int number) {
    std::string report = "Runtime error " + std::to_string(number) + " at 0000:0000.";
    WriteLn(report);
    TheFrontend().Notice(report);
    Halt(number);
}

void StartMachine(std::unique_ptr<Frontend> frontend) {
    Machine& m = TheMachine();
    m.screen = Screen();
    m.frontend = std::move(frontend);
    m.drawsSinceTick = 0;
    m.graphicsOff = false;
    ResetKeyboard();
    ResetConsole();
    ResetGraphics();
}

int RunBody(void (*body)()) {
    int code = 0;
    try {
        body();
    } catch (const ProgramExit& e) {
        code = e.code;
    }
    // The frontend's ending may throw ProgramExit too; its code then replaces the body's. An
    // exception of another type from the body, such as FontMissing, passes through and skips this
    // step.
    try {
        TheFrontend().Ending(TheScreen(), code);
    } catch (const ProgramExit& e) {
        code = e.code;
    }
    return code;
}

namespace {

// An unset variable and one set to nothing both come back empty, so callers treat them alike.
std::string Setting(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Empty input makes the insertion set failbit on all, not on in, so it still counts as read, with
// an empty text.
bool ReadWhole(std::istream& in, std::string& text) {
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

// Bad arguments or settings stop the program before it starts, with the usage exit code, which
// no run-time error number shares.
constexpr int UsageError = 64;

int Refuse(const ProgramInfo& info, const std::string& why) {
    std::cerr << info.name << ": " << why << "\n";
    return UsageError;
}

}  // namespace

int RunProgram(const ProgramInfo& info, int argc, char** argv, void (*body)()) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintHelp(info, std::cout);
        return 0;
    }
    if (argc > 1) return Refuse(info, std::string("takes no arguments: ") + argv[1] + " (try --help)");

    const std::string display = Setting("RASTERLAB_DISPLAY");
    const std::string input = Setting("RASTERLAB_INPUT");
    const std::string snapshots = Setting("RASTERLAB_SNAPSHOTS");
    const std::string graphics = Setting("RASTERLAB_GRAPHICS");
    if (display != "" && display != "window" && display != "headless")
        return Refuse(info, "RASTERLAB_DISPLAY must be window or headless, not " + display);
    if (graphics != "" && graphics != "on" && graphics != "off")
        return Refuse(info, "RASTERLAB_GRAPHICS must be on or off, not " + graphics);

    std::unique_ptr<Frontend> frontend;
    bool graphicsAvailable = graphics != "off";
    // With no display setting, a failed window falls through to headless without a message; with
    // window asked for, the reason is printed and graphicsAvailable turns false.
    if (display != "headless") {
        std::string whyNot;
        frontend = MakeWindow(info.name, whyNot);
        if (!frontend && display == "window") {
            // Asked for a window and none can be had: the console goes on, the graphics start fails.
            std::cerr << info.name << ": no window: " << whyNot << "\n";
            graphicsAvailable = false;
        }
    }
    if (!frontend) {
        HeadlessOptions options{"", snapshots, &std::cout, &std::cerr, graphicsAvailable};
        if (!input.empty()) {
            std::ifstream in(input, std::ios::binary);
            if (!in || !ReadWhole(in, options.script))
                return Refuse(info, "cannot read the input script " + input + ": " + std::strerror(errno));
        } else if (!ReadWhole(std::cin, options.script)) {
            return Refuse(info, "cannot read the input script from standard input");
        }
        if (!snapshots.empty()) {
            struct stat st{};
            // mkdir makes only the last folder of the path, so its parent must exist.
            if (stat(snapshots.c_str(), &st) != 0 && mkdir(snapshots.c_str(), 0777) != 0)
                return Refuse(info, "cannot make the snapshot folder " + snapshots + ": " + std::strerror(errno));
        }
        try {
            frontend = MakeHeadless(std::move(options));
        } catch (const ScriptError& e) {
            return Refuse(info, "RASTERLAB_INPUT: " + e.message);
        }
    }
    StartMachine(std::move(frontend));
    // StartMachine clears this flag, so it is set only afterwards.
    TheMachine().graphicsOff = graphics == "off";
    int code;
    try {
        code = RunBody(body);
    } catch (const FontMissing& e) {
        std::cerr << info.name << ": " << e.what << "\n";
        code = 1;
    }
    std::cout.flush();
    // The frontend is destroyed here rather than with the static machine at process exit;
    // TheFrontend has nothing to refer to from now until StartMachine runs again.
    TheMachine().frontend.reset();
    return code;
}

}  // namespace pc
