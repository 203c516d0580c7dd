// The window as a module of its own, loaded only when a window is to be opened: a headless run
// never loads SDL2 and the libraries under it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "boundary/pc/frontend.h"

namespace pc {

// What the module holds: MakeWindow (window.h), the frontend handed over as a plain pointer.
using OpenWindowEntry = Frontend*(const std::string& title, std::string& whyNot, int64_t slowSpeed);
constexpr const char* OpenWindowName = "RasterlabOpenWindow";

// Why no window can open, said before SDL is loaded for nothing: no display is named, and the
// user has chosen no video driver of their own. Empty when one may.
inline std::string NoDisplayNamed() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return {};
    }
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

// MakeWindow from the module installed beside the program, loaded on the first call; nullptr
// (and why in whyNot) when no display is named, the module cannot be loaded or opens no window.
std::unique_ptr<Frontend> LoadWindow(const std::string& title, std::string& whyNot, int64_t slowSpeed);

}  // namespace pc
