// The text menu of clip3d: build a box and a segment, clip, show, leave.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "boundary/run/program.h"
#include "clip3d/objects.h"

namespace clip3d {

extern const std::array<const char*, 5> MenuItems;  // UTF-8

// Asks with prompt (code page 866) until a valid signed 32-bit whole number is typed.
int32_t ReadNumber(const std::string& prompt);
// The dialogs of menu items 1 and 2: six numbers, then the object is built in place.
bool CreateBody(Body& body);
bool CreateSegment(SpaceSegment& segment);

// The program: the menu loop, until item 5.
void Program();

// What --help says of the program (UTF-8) and the exit codes it ends with of its own.
inline constexpr const char* Help =
    "clip3d: a segment clipped by a box in space, shown turning, from inside or from outside.\n"
    "\n"
    "A text menu (in Russian) builds an axis-aligned box from two opposite corners and a\n"
    "segment from its two end points (whole numbers, 32 bits), clips the segment by the box and\n"
    "shows both in a 640x480 graphics show, turning about three axes. Inner clipping shows the\n"
    "part inside the box dotted, outer clipping the parts outside it solid. When the graphics\n"
    "start-up fails, the menu says so and comes back.\n"
    "\n"
    "Keys:\n"
    "  In the menu type the item's digit and Enter:\n"
    "    1 build the box      2 build the segment     3 clip the segment by the box\n"
    "    4 show in graphics   5 leave\n"
    "  Items 1 and 2 ask for six numbers, one per prompt, each ended by Enter; a number that is\n"
    "  not valid is refused and asked again.\n"
    "  In the show (one key per frame, ten frames a second):\n"
    "    g / b   turn faster / slower about X        a   inner clipping (after item 3)\n"
    "    h / n   turn faster / slower about Y        s   outer clipping (after item 3)\n"
    "    j / m   turn faster / slower about Z        d   reset turns and clipping (box and segment)\n"
    "    Esc     back to the menu (the show's end also drops the clipping)\n"
    "\n"
    "Files:\n"
    "  none.\n";

inline constexpr pc::ExitReason Exits[] = {
    {207, "invalid floating point operation: a turned coordinate leaves 32 bits (huge numbers typed)"},
};

inline constexpr pc::ProgramInfo Info{"clip3d", Help, Exits, true};

}  // namespace clip3d
