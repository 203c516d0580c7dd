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

// The screen as the headless snapshot of this moment would hold it: a picture of palette
// entries and the colours of those entries.
struct WebPicture {
    int32_t width;
    int32_t height;
    const uint8_t* pixels;    // width * height palette entries, row by row
    int32_t colours;
    const uint8_t* palette;   // colours * 3 bytes: red, green, blue
};
const WebPicture* web_screen();

// The screen as an indexed PNG file, for the page to save; valid until the next call.
struct WebFile {
    const uint8_t* bytes;
    int32_t size;
};
const WebFile* web_picture_png();

}  // extern "C"
