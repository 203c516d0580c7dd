// The clip2d program: the window dialog on the graphics screen, the two pictures and the table.
#pragma once

#include <cstdint>
#include <string>

#include "clip2d/clipping.h"

namespace clip2d {

// Draws text in the colour and stroked font given, then puts the drawing colour back.
void ShowCaption(int16_t x, int16_t y, uint16_t colour, uint16_t font, uint16_t size, const std::string& cp866);

// The limits are the mode's size as constants, not asked of the device.
bool WindowAccepted(const Window& w);
// Asks for the window until an acceptable one is typed; each retry shows the red error first.
Window AskWindow();

void DrawSegments(const Window& w, const SegmentTable& segments);
void DrawVisibleParts(const Window& w, const SegmentTable& segments);
void PrintSegmentTable(const SegmentTable& segments);

// The whole run: dialog, first picture, second picture, table.
void Program();

}  // namespace clip2d
