#include "seedfill/program.h"

#include "boundary/pc/console.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/note.h"

namespace seedfill {

uint16_t DeviceSurface::GetPixel(int16_t x, int16_t y) { return pc::GetPixel(x, y); }

void DeviceSurface::Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { pc::Line(x1, y1, x2, y2); }

void DrawOutline() {
    // The frame.
    pc::Line(100, 10, 300, 10);
    pc::Line(100, 10, 100, 300);
    pc::Line(300, 10, 300, 300);
    pc::Line(100, 300, 300, 300);
    // The hole.
    pc::Circle(200, 100, 30);
    // The arch: its top, the right side, the bottom with its notch, the left side.
    pc::Arc(200, 100, 0, 180, 50);
    pc::Line(250, 100, 250, 200);
    pc::Line(250, 200, 220, 200);
    pc::Line(220, 200, 220, 150);
    pc::Line(220, 150, 180, 150);
    pc::Line(180, 150, 180, 200);
    pc::Line(180, 200, 150, 200);
    pc::Line(150, 200, 150, 100);
}

void DrawAndFill() {
    DrawOutline();  // in the colour the start-up leaves, white: the border colour
    pc::SetColor(FillColour);
    DeviceSurface screen;
    SpanFill(screen, BorderColour, FillColour).SeedFill(SeedX, SeedY);
    pc::EndNotes();
}

void Program() {
    pc::StartGraphicsOrExit();
    DrawAndFill();
    pc::ReadLn();  // waits for Enter
}

}  // namespace seedfill
