#include "boundary/frontends/window_picture.h"

#include <algorithm>
#include <cstdint>

#include "boundary/frontends/picture_rules.h"
#include "boundary/frontends/window_scaler.h"

namespace pc {

WindowPicture::WindowPicture(SDL_Window* window) : window_(window) {}

WindowPicture::~WindowPicture() { SDL_FreeSurface(staging_); }

void WindowPicture::Clear() {
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
    }
}

bool WindowPicture::Paint(Image img, bool whole, const lens::Placed* lens, const band::View* view) {
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (!window || img.width <= 0 || img.height <= 0 || img.index.size() != size_t(img.width) * size_t(img.height))
        return false;
    SDL_Surface* target = Target(window, whole);
    if (!target) return false;
    whole = whole || lens || view || NeedsWhole(img, *window);
    std::optional<SDL_Rect> changed = Scale(img, *target, whole, view != nullptr);
    if (!changed || (view && !DrawView(*view, img, *target)) || (lens && !DrawLens(*lens, *target))) return false;
    if (target != window) SDL_BlitSurface(target, &*changed, window, &*changed);
    if (whole) SDL_UpdateWindowSurface(window_);
    else if (changed->h > 0) SDL_UpdateWindowSurfaceRects(window_, &*changed, 1);
    paintedWidth_ = window->w;
    paintedHeight_ = window->h;
    painted_ = std::move(img);
    return true;
}

// A picture of another size or palette than the one painted, or a window of another size,
// is painted whole.
bool WindowPicture::NeedsWhole(const Image& img, const SDL_Surface& window) const {
    return window.w != paintedWidth_ || window.h != paintedHeight_ || img.width != painted_.width ||
           img.height != painted_.height || !SamePalette(img.palette, painted_.palette);
}

// Where the scaling writes: 32-bit pixels of four 8-bit bytes, which it mixes byte by byte, so a
// window of another format gets them through a staging surface of its size (a new one is
// painted whole). Null when there is none.
SDL_Surface* WindowPicture::Target(SDL_Surface* window, bool& whole) {
    const SDL_PixelFormat& f = *window->format;
    const bool bytes = f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0 && f.Rshift % 8 == 0 && f.Gshift % 8 == 0 &&
                       f.Bshift % 8 == 0;
    if (f.BytesPerPixel == 4 && bytes) return window;
    if (!staging_ || staging_->w != window->w || staging_->h != window->h) {
        SDL_FreeSurface(staging_);
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_XRGB8888);
        whole = true;
    }
    return staging_;
}

// Scales the picture into a 32-bit surface of the window's size, black around it. Unless
// whole, only the rows that differ from the picture painted last. Returns the area written.
std::optional<SDL_Rect> WindowPicture::Scale(const Image& img, SDL_Surface& surface, bool whole, bool withBand) {
    if (whole) SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return std::nullopt;
    uint32_t colours[256] = {};
    for (size_t i = 0; i < img.palette.size() && i < 256; ++i)
        colours[i] = SDL_MapRGB(surface.format, img.palette[i].r, img.palette[i].g, img.palette[i].b);
    const PixelRect to = band::PictureRoom(surface.w, surface.h, withBand);
    if (!scaling_.Fits(img, to)) scaling_ = ScalingFor(img, to);
    const PixelRect rows = ScalePicture(img, whole ? nullptr : &painted_, colours,
                                        {static_cast<uint8_t*>(surface.pixels), surface.pitch}, to, scaling_);
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    if (whole) return SDL_Rect{0, 0, surface.w, surface.h};
    return SDL_Rect{rows.x, rows.y, rows.w, rows.h};
}

// Writes the lens over what the surface shows, as much of it as falls inside.
bool WindowPicture::DrawLens(const lens::Placed& lens, SDL_Surface& surface) {
    return DrawRgb(lens.picture.rgb.data(), lens::Width, lens::Height, lens.at, surface);
}

// The band along the bottom of the surface, and the frame round the pixel of the last step.
bool WindowPicture::DrawView(const band::View& view, const Image& img, SDL_Surface& surface) {
    const band::Picture b = band::Draw(view, surface.w);
    if (!DrawRgb(b.rgb.data(), b.width, band::Height, {0, surface.h - band::Height}, surface)) return false;
    if (!view.pixel || !lens::Inside(img, view.pixel->x, view.pixel->y)) return true;
    const PixelRect o = band::OutlineAround(img, band::PictureRoom(surface.w, surface.h, true), *view.pixel);
    const Uint32 colour = SDL_MapRGB(surface.format, uint8_t(band::Outline >> 16), uint8_t(band::Outline >> 8),
                                     uint8_t(band::Outline));
    const SDL_Rect edges[] = {
        {o.x, o.y, o.w, 1}, {o.x, o.y + o.h - 1, o.w, 1}, {o.x, o.y, 1, o.h}, {o.x + o.w - 1, o.y, 1, o.h}};
    return SDL_FillRects(&surface, edges, 4, colour) == 0;
}

// Writes width by height 0xRRGGBB pixels with their top left corner at `at`, as much of them as
// falls inside the surface.
bool WindowPicture::DrawRgb(const uint32_t* rgb, int width, int height, lens::Point at, SDL_Surface& surface) {
    if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return false;
    const int right = std::min(surface.w, at.x + width);
    const int bottom = std::min(surface.h, at.y + height);
    for (int y = std::max(0, at.y); y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) + ptrdiff_t(y) * surface.pitch);
        const uint32_t* from = rgb + size_t(y - at.y) * size_t(width);
        for (int x = std::max(0, at.x); x < right; ++x) {
            const uint32_t c = from[x - at.x];
            row[x] = SDL_MapRGB(surface.format, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
        }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return true;
}

}  // namespace pc
