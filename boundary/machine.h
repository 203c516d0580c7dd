// The emulated PC as one object: the screen, the chosen frontend, and how a program ends.
// Programs never see this; they use graph.h, console.h and files.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frontend.h"
#include "help.h"
#include "screen.h"

namespace pc {

// Thrown to end the program; main catches it and returns the code. Destructors on the way out
// close files and give back the window and the key hook.
struct ProgramExit {
    int code;
};

[[noreturn]] void Halt(int code);

// The run-time error report: "Runtime error N at 0000:0000." on the console, then Halt(N).
[[noreturn]] void RuntimeError(int number);

struct Machine {
    Screen screen;
    std::unique_ptr<Frontend> frontend;
    uint32_t drawsSinceTick = 0;
    bool graphicsOff = false;     // RASTERLAB_GRAPHICS=off
};

Machine& TheMachine();
inline Screen& TheScreen() { return TheMachine().screen; }
inline Frontend& TheFrontend() { return *TheMachine().frontend; }

// Drawing code calls this after changing the screen; now and then it lets the frontend show it.
inline void Drew() {
    Machine& m = TheMachine();
    if (++m.drawsSinceTick >= 4096) {
        m.drawsSinceTick = 0;
        m.frontend->Drawing(m.screen);
    }
}

// Puts a fresh machine in place with the given frontend: the state of a program at its start
// (text mode, console, keyboard, graphics device and open files all reset). Used by the
// program runner and by tests.
void StartMachine(std::unique_ptr<Frontend> frontend);

// Runs one program as its executable does: answers --help, refuses other arguments, picks the
// frontend from the settings, runs body and returns the exit code.
int RunProgram(const ProgramInfo& info, int argc, char** argv, void (*body)());

// Runs body on the current machine, catching its end; returns the exit code and tells the
// frontend. For tests that build their own machine.
int RunBody(void (*body)());

}  // namespace pc
