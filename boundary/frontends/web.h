// The browser frontend of the web build: the screen on the page's canvas, the page's keyboard,
// waits that yield to the page, or a headless script with program time as headless has it. Its
// runner (RunProgram) runs the program again and again, each run in a folder of its own, as the
// page asks; the page is web/page.js.
#pragma once

#include <cstdint>

// What the page calls.
extern "C" {

// Ends the run under way (as closing a window does) and starts the next one; after the end of
// a run, starts the next one.
void web_restart();

// These answer by handing the page what it asked for (web/page.js, answer()), built here.

// The screen as the headless snapshot of this moment would hold it: {width, height, pixels,
// palette}, pixels a Uint8Array of palette entries row by row, palette an array of [r, g, b].
void web_screen();

// The screen as an indexed PNG file (a Uint8Array), for the page to save.
void web_picture_png();

// The magnifier's lens around picture pixel (x, y): {picture, readout, gap}, the picture an
// ImageData of the lens's grid, the readout its two lines, the gap between pointer and lens.
void web_lens(int x, int y);

// The canvas's width in device pixels for a room wide by high device pixels, the picture
// pictureWidth wide: the window's 4:3 fit.
int web_fill_width(double wide, double high);
int web_fill_height(double wide, double high);

}  // extern "C"
