// The text menu of clip3d: build a box and a segment, clip, show, leave.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "clip3d/objects.h"

namespace clip3d {

extern const std::array<const char*, 5> MenuItems;   // UTF-8

// Asks with prompt (code page 866) until a valid signed 32-bit whole number is typed.
int32_t ReadNumber(const std::string& prompt);
// The dialogs of menu items 1 and 2: six numbers, then the object is built in place.
bool CreateBody(Body& body);
bool CreateSegment(SpaceSegment& segment);

// The program: the menu loop, until item 5.
void Program();

}  // namespace clip3d
