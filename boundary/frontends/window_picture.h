// The emulated screen's picture on a window's surface, scaled to the window's size; a repaint
// writes only the rows that changed since the picture painted last.
#pragma once

#include <SDL_rect.h>
#include <SDL_surface.h>
#include <SDL_video.h>
#include <optional>

#include "boundary/frontends/window_band.h"
#include "boundary/frontends/window_magnifier.h"
#include "boundary/frontends/window_scaler.h"
#include "boundary/pc/screen.h"

namespace pc {

class WindowPicture {
public:
    explicit WindowPicture(SDL_Window* window);
    ~WindowPicture();
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    // Makes the window black.
    void Clear();
    // Puts img on the window: all of it when whole (the window was resized, exposed, or shown
    // fullscreen), else what differs from the picture painted last. False when the window has
    // no memory to show it in now; what could not be painted is then to be painted whole.
    // A lens, when given, goes over it; the picture is then painted whole, and should be
    // painted whole again once the lens has moved or gone. So is the inspector's view: its band
    // under the picture, which takes the band's height from the picture's room, and the outline
    // round the pixel of the last step.
    bool Paint(Image img, bool whole, const lens::Placed* lens = nullptr, const band::View* view = nullptr);

private:
    bool NeedsWhole(const Image& img, const SDL_Surface& window) const;
    SDL_Surface* Target(SDL_Surface* window, bool& whole);
    std::optional<SDL_Rect> Scale(const Image& img, SDL_Surface& surface, bool whole, bool withBand);
    static bool DrawLens(const lens::Placed& lens, SDL_Surface& surface);
    static bool DrawView(const band::View& view, const Image& img, SDL_Surface& surface);
    static bool DrawRgb(const uint32_t* rgb, int width, int height, lens::Point at, SDL_Surface& surface);

    SDL_Window* window_;
    SDL_Surface* staging_ = nullptr;  // 32-bit pixels for a window of another depth
    Image painted_;                   // the picture as painted last
    int paintedWidth_ = 0;            // the window's size then
    int paintedHeight_ = 0;
    Scaling scaling_;  // the tables of the size painted last
};

}  // namespace pc
