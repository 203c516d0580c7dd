// Any input as the keys of a headless script: the console's Read of a whole number, alone in
// text mode or in clip2d's window dialog on the graphics screen, must end cleanly.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "boundary/frontends/headless.h"
#include "boundary/pc/console.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"
#include "clip2d/program.h"

namespace {

// Reads numbers until the script runs out (exit code 124) or a number is bad (106).
void ReadNumbers() {
    for (int i = 0; i < 1000; ++i) {
        int32_t value = 0;
        pc::ReadInt32(value);
    }
}

void Dialog() {
    int16_t driver = pc::Detect, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "");
    if (!clip2d::WindowAccepted(clip2d::AskWindow())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool dialog = data[0] & 1;
    const std::string script(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        pc::StartMachine(pc::MakeHeadless({script, "", nullptr, nullptr}));
    } catch (const pc::ScriptError&) {
        return 0;  // not a script: refused before anything runs
    }
    const int code = pc::RunBody(dialog ? &Dialog : &ReadNumbers);
    if (code != 0 && code != 106 && code != 124) std::abort();
    return 0;
}
