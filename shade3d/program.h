// The viewer's spine: the help screen, the frame loop driven by held keys, and the end.
#pragma once

#include <array>

#include "boundary/run/program.h"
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

// What --help says of the program (UTF-8) and the exit codes it ends with of its own.
inline constexpr const char* Help =
    "shade3d: a flat-shaded solid that you turn, move and light with held keys.\n"
    "\n"
    "A solid of twenty flat-shaded triangles (a cuboctahedron) in the 320x200 256-colour mode,\n"
    "which the viewer sets itself. It first writes its key help to the console (in Russian) and\n"
    "waits for Enter. Then the viewer takes 70 steps a second of real time (headless: one step a\n"
    "frame); at every step each held key acts, and keys held together act together. The small\n"
    "green and red cross shows where the light is; faces are shaded by their angle to it.\n"
    "\n"
    "Keys:\n"
    "  Enter          leave the help screen\n"
    "  Left arrow     turn about the x axis (the turns go one way only)\n"
    "  Right arrow    turn about the y axis\n"
    "  Down arrow     turn about the z axis\n"
    "  A / Z          move the solid away (up to 300) / nearer (down to -50)\n"
    "  Del / PgDn     move the light left / right\n"
    "  Home / End     move the light up / down\n"
    "  Esc            end, after the step being drawn\n"
    "  The keypad keys and the grey cursor keys act alike. Headless scripts hold keys over\n"
    "  viewer steps with {down NAME}, {up NAME} and {frames N}, e.g.\n"
    "    {Enter}{down Left}{frames 157}{snap turned}{up Left}{down Esc}\n"
    "\n"
    "Files:\n"
    "  none are read or written.\n";

inline constexpr pc::ExitReason Exits[] = {
    {203, "heap overflow: too little memory for the 64,000-byte frame buffer"},
};

inline constexpr pc::ProgramInfo Info{"shade3d", Help, Exits, false};

}  // namespace shade3d
