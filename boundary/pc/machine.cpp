/*
 * Keeps the one machine, resets it in place and turns a program's end into an exit code.
 */
#include "boundary/pc/machine.h"

namespace pc {

Machine& MakeMachine() {
    static Machine machine;
    madeMachine = &machine;
    return machine;
}

void StartMachine(std::unique_ptr<Frontend> frontend) {
    deviceScreen = nullptr;
    Machine fresh;
    fresh.frontend = std::move(frontend);
    // Assigned into the same object, so madeMachine stays valid.
    TheMachine() = std::move(fresh);
}

int RunBody(void (*body)()) {
    int code = 0;
    try {
        TheFrontend().Starting();
        body();
    } catch (const ProgramExit& e) {
        code = e.code;
    }
    try {
        TheFrontend().Ending(TheScreen(), code);
    } catch (const ProgramExit& e) {
        // An exit thrown while ending replaces the body's code.
        code = e.code;
    }
    return code;
}

}  // namespace pc
