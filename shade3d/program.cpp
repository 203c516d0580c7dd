/*
 * Held keys drive the viewer: a keyboard intercept fills a key table, and each frame reads it to
 * move the light, the solid's distance and its turns before drawing. The turn follows the distance
 * change because it rewrites the view coordinates with the new distance, and the drawing works
 * from those. The same table ends the help screen on Enter and the frame loop on Esc.
 */
#include "shade3d/program.h"

#include "boundary/pc/console.h"
#include "boundary/pc/keyboard.h"
#include "boundary/pc/note.h"
#include "boundary/pc/text.h"
#include "boundary/pc/vga.h"

namespace shade3d {

namespace scan = pc::scan;

const std::array<const char*, 10> HelpLines = {
    "Управление объектом осуществляется кнопками:",
    " - Влево                 : поворот вокруг оси X",
    " - Вправо                : поворот вокруг оси Y",
    " - Вниз                  : поворот вокруг оси Z",
    " - A                     : удаление объекта",
    " - Z                     : приближение объекта",
    " - DEL, END, HOME, PgDN  : изменение угла падения света",
    "",
    "Удерживать кнопки можно одновременно.",
    "Press ENTER to continue...",
};

namespace {

// Entries from the green and red ramps, so the marker needs no palette entries of its own.
constexpr uint8_t MarkerGreen = 50, MarkerRed = 130;

void WriteHelp() {
    for (const char* line : HelpLines) {
        if (*line != '\0') pc::Write(pc::CP(line));
        pc::WriteLn();
    }
}

// Each key is read once per frame, in this order, whatever the limits say.
void MoveLight(LightPosition& light, const KeyTable& keyDown) {
    if (ReadKeyDown(keyDown, scan::Del) && light.x > LightLeftmost) --light.x;
    if (ReadKeyDown(keyDown, scan::PgDn) && light.x < LightRightmost) ++light.x;
    if (ReadKeyDown(keyDown, scan::Home) && light.y > LightTopmost) --light.y;
    if (ReadKeyDown(keyDown, scan::End) && light.y < LightBottommost) ++light.y;
}

void MoveSolid(Solid& solid, const KeyTable& keyDown) {
    if (ReadKeyDown(keyDown, scan::A) && solid.distance < FarthestDistance) ++solid.distance;
    if (ReadKeyDown(keyDown, scan::Z) && solid.distance > NearestDistance) --solid.distance;
}

void TurnByKeys(Solid& solid, const KeyTable& keyDown) {
    const double kL = ReadKeyDown(keyDown, scan::Left);
    const double kR = ReadKeyDown(keyDown, scan::Right);
    const double kD = ReadKeyDown(keyDown, scan::Down);
    // Called even with no key held, when all three increments are 0: a changed distance reaches
    // the view coordinates only through this call.
    TurnSolid(solid, kL * SpinStep, kR * SpinStep, kD * SpinStep);
}

}  // namespace

void DrawLightMarker(FrameBuffer& fb, const LightPosition& light) {
    PutPixel(fb, 160 + light.x, 101 + light.y, MarkerGreen);
    PutPixel(fb, 161 + light.x, 100 + light.y, MarkerRed);
    PutPixel(fb, 160 + light.x, 99 + light.y, MarkerGreen);
    // At light.x = -60 this is column 99, one left of the window: inside the buffer but not copied
    // to the screen.
    PutPixel(fb, 159 + light.x, 100 + light.y, MarkerRed);
}

void RunFrame(Viewer& viewer, const KeyTable& keyDown, FrameBuffer& fb) {
    MoveLight(viewer.light, keyDown);
    viewer.lightDirection = AimLight(viewer.light);
    MoveSolid(viewer.solid, keyDown);
    TurnByKeys(viewer.solid, keyDown);
    ClearWindow(fb, WindowBackground);
    DrawSolid(viewer.solid, viewer.lightDirection, fb);
    // Drawn after the solid, so the marker lies on top of it.
    DrawLightMarker(fb, viewer.light);
    CopyWindow(fb);
}

void Program() {
    // Start: the intercept first (so it is removed last, on every way out), then the buffer.
    KeyTable keyDown{};
    // The lambda holds a reference to keyDown, which must therefore be declared before the
    // intercept and outlive it.
    const pc::KeyboardIntercept intercept([&keyDown](const pc::KeyEvent& event) { KeyHook(keyDown, event); });
    std::unique_ptr<FrameBuffer> frameBuffer = TakeFrameBuffer();
    Viewer viewer;
    WriteHelp();
    // The hook writes the entry; waiting for each key event costs no CPU.
    while (keyDown[scan::Enter] == 0) pc::WaitForKeyEvent();
    // On a VGA a mode set loads the default colours, so the viewer's palette has to follow it.
    pc::SetVideoMode(0x13);
    LoadPalette();

    // Esc is tested after the frame, so at least one frame is drawn even if Esc is already down.
    do {
        RunFrame(viewer, keyDown, *frameBuffer);
    } while (ReadKeyDown(keyDown, scan::Esc) == 0);
    pc::EndNotes();

    frameBuffer.reset();
    pc::SetVideoMode(0x03);
}

}  // namespace shade3d
