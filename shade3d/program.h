// The viewer's spine: the help screen, the frame loop driven by held keys, and the end.
#pragma once

#include <array>

#include "shade3d/frame_buffer.h"
#include "shade3d/key_hook.h"
#include "shade3d/shading.h"
#include "shade3d/solid.h"

namespace shade3d {

// The help screen's ten lines (UTF-8; written in code page 866).
extern const std::array<const char*, 10> HelpLines;

constexpr int16_t LightLeftmost = -60, LightRightmost = 60;
constexpr int16_t LightTopmost = -50, LightBottommost = 50;

struct Viewer {
    Solid solid = StartSolid();
    LightPosition light;
    LightDirection lightDirection{};
};

// One frame: the held keys change light, distance and turn, then the whole picture is drawn
// from that state into the buffer and its window copied to the screen.
void RunFrame(Viewer& viewer, const KeyTable& keyDown, FrameBuffer& fb);

// The light marker: green above and below, red left and right; the centre is left alone.
void DrawLightMarker(FrameBuffer& fb, const LightPosition& light);

// The program: help screen until Enter, then frames until Esc is held at the end of one.
void Program();

}  // namespace shade3d
