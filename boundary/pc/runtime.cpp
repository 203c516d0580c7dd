/*
 * Ends a program by throwing ProgramExit, and keeps one pending input/output error in the
 * machine's state until IOResult or CheckIo takes it.
 */
#include "boundary/pc/runtime.h"

#include <string>
#include <utility>

#include "boundary/pc/console.h"
#include "boundary/pc/machine.h"

namespace pc {

void Halt(int code) { throw ProgramExit{code}; }

void RuntimeError(int number) {
    std::string report = "Runtime error " + std::to_string(number) + " at 0000:0000.";
    WriteLn(report);
    TheFrontend().Notice(report);
    Halt(number);
}

void SetIoChecking(bool on) { TheMachine().io.checking = on; }

uint16_t IOResult() { return static_cast<uint16_t>(std::exchange(TheMachine().io.pending, 0)); }

void SetIoError(int number) {
    IoState& io = TheMachine().io;
    if (io.pending == 0) io.pending = number;
}

bool IoErrorPending() { return TheMachine().io.pending != 0; }

void CheckIo() {
    IoState& io = TheMachine().io;
    // The exchange clears the result before RuntimeError throws, so nothing is left pending while
    // the exit unwinds.
    if (io.checking && io.pending != 0) RuntimeError(std::exchange(io.pending, 0));
}

}  // namespace pc
