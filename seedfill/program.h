// seedfill: a fixed outline drawn in white, one region of it filled in blue from a seed.
#pragma once

#include <cstdint>

#include "boundary/run/program.h"
#include "seedfill/span_fill.h"

namespace seedfill {

inline constexpr uint16_t BorderColour = 15;  // white: the outline
inline constexpr uint16_t FillColour = 1;     // blue
inline constexpr int16_t SeedX = 245, SeedY = 110;

// The graphics device's screen as the fill sees it.
class DeviceSurface : public Surface {
public:
    uint16_t GetPixel(int16_t x, int16_t y) override;
    void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override;
};

// The frame, the circle and the arch, in the drawing colour that is current.
void DrawOutline();
// Draws the outline and fills the arch around the circle from the seed.
void DrawAndFill();
// The whole program: graphics start-up, the fill, the wait for Enter.
void Program();

// What --help says of the program (UTF-8) and the exit codes it ends with of its own.
inline constexpr const char* Help =
    "seedfill: the line-by-line seed fill of a drawn outline.\n"
    "\n"
    "Draws a fixed outline in white on the 640x480 graphics screen: a frame, an arch with a\n"
    "notch in its bottom, and a circle inside the arch. Then fills the arch around the circle in\n"
    "blue from the seed (245, 110), span by span: each run of a row is painted as one line, and\n"
    "further runs are found on the rows above and below by reading the screen back. The inside\n"
    "of the circle and the frame outside the arch stay black.\n"
    "\n"
    "Keys:\n"
    "  Enter ends the program (the graphics screen stays up until then).\n"
    "\n"
    "Files:\n"
    "  none.\n";

inline constexpr pc::ExitReason Exits[] = {
    {1, "the graphics start-up failed: nothing is drawn"},
};

inline constexpr pc::ProgramInfo Info{"seedfill", Help, Exits, true};

}  // namespace seedfill
