// The emulated PC as one value: the screen, the chosen frontend and the state of every room
// (console, keyboard, graphics device, DAC ports, the run time's input/output check). Programs
// never see it; they use graph.h, console.h, files.h, keyboard.h, vga.h and runtime.h, and
// their main.cpp calls RunProgram (boundary/run/program.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "boundary/pc/console.h"
#include "boundary/pc/frontend.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/keyboard.h"
#include "boundary/pc/runtime.h"
#include "boundary/pc/screen.h"
#include "boundary/pc/stop.h"
#include "boundary/pc/vga.h"

namespace pc {

// The fonts are not in here: they are read-only data from the disk, read once and kept for
// every machine after (boundary/formats/fonts.cpp).
struct Machine {
    Screen screen;
    Watches watches;  // of the screen: a recording, the window's slow motion
    std::unique_ptr<Frontend> frontend;
    uint32_t drawsSinceTick = 0;
    bool graphicsOff = false;  // RASTERLAB_GRAPHICS=off
    ConsoleState console;
    KeyboardState keyboard;
    GraphicsDevice graphics;
    DacPort dac;
    IoState io;
};

// The one machine, made at its first use (out of line, once) and then reached inline through
// madeMachine, so that a pixel costs one look-up of it.
[[gnu::cold]] Machine& MakeMachine();
inline Machine* madeMachine = nullptr;
inline Machine& TheMachine() { return madeMachine ? *madeMachine : MakeMachine(); }
inline Screen& TheScreen() { return TheMachine().screen; }
inline Frontend& TheFrontend() { return *TheMachine().frontend; }

// Drawing code calls this after changing the screen; now and then it lets the frontend show it,
// and at once after a stop signal, so that a program that draws without looking still ends.
inline void Drew(Machine& m) {
    if (++m.drawsSinceTick >= DrawsBetweenLooks || StopSignal() != 0) [[unlikely]] {
        m.drawsSinceTick = 0;
        m.frontend->Drawing(m.screen);
    }
}
inline void Drew() { Drew(TheMachine()); }

// Puts a fresh machine in place with the given frontend: the state of a program at its start.
// Used by the program runner and by tests.
void StartMachine(std::unique_ptr<Frontend> frontend);

// Thrown by a frontend to run the program again from its first line, on a fresh machine with
// the same frontend (the window's Alt+R). RunBody lets it through to the runner.
struct RestartRun {};

// Runs body on the current machine, catching its end; returns the exit code and tells the
// frontend. For tests that build their own machine.
int RunBody(void (*body)());

}  // namespace pc
