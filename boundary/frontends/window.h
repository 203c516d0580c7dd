// The real window: SDL2 shows the screen and hands over the keyboard.
#pragma once

#include <memory>
#include <string>

#include "../frontend.h"

namespace pc {

// A window titled with the program's name; nullptr (and why in whyNot) when none can be opened.
std::unique_ptr<Frontend> MakeWindow(const std::string& title, std::string& whyNot);

}  // namespace pc
