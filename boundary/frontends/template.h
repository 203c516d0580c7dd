// The template for a new frontend: the least a working one does, with what each member of
// Frontend must do. It shows nothing and gives no keys; program time passes only as the program
// makes it pass. A run goes until it first needs a key, or would show frames no one can stop,
// and ends there with exit code 124, as a headless run with an empty script does. No program
// uses it; copy it beside the others and give it a real screen, keyboard and clock.
#pragma once

#include <iosfwd>
#include <memory>

#include "boundary/pc/frontend.h"

namespace pc {

// The exit code of a run that needs a key this frontend cannot give.
constexpr int NoKeysExit = 124;

// The transcript goes to transcript as UTF-8, the notices to notices, one a line.
std::unique_ptr<Frontend> MakeTemplate(std::ostream& transcript, std::ostream& notices);

}  // namespace pc
