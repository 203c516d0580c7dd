// The real window: SDL2 shows the screen and hands over the keyboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "boundary/pc/frontend.h"

namespace pc {

// A window titled with the program's name, in slow motion at slowSpeed pixels a second from the
// start unless that is 0; nullptr (and why in whyNot) when none can be opened.
std::unique_ptr<Frontend> MakeWindow(const std::string& title, std::string& whyNot, int64_t slowSpeed = 0);

}  // namespace pc
