// The window as a module of its own, loaded only when a window is to be opened: a headless run
// never loads SDL2 and the libraries under it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "boundary/pc/frontend.h"

namespace pc {

// What the module holds: MakeWindow (window.h), the frontend handed over as a plain pointer.
using OpenWindowEntry = Frontend*(const std::string& title, std::string& whyNot, int64_t slowSpeed);
constexpr const char* OpenWindowName = "RasterlabOpenWindow";

// MakeWindow from the module installed beside the program, loaded on the first call; nullptr
// (and why in whyNot) when no display is named, the module cannot be loaded or opens no window.
std::unique_ptr<Frontend> LoadWindow(const std::string& title, std::string& whyNot, int64_t slowSpeed);

}  // namespace pc
