// A menu icon of a demo's subject: a square part of its gallery picture, scaled to a square of
// IconSide pixels. Enlarged, each pixel becomes a block; reduced, a block becomes the colour most
// of its drawn pixels have, so that a line one pixel thin still shows at 48 px.
#pragma once

#include <optional>
#include <string>

#include "boundary/pc/screen.h"

namespace gallery {

// Twice the 48 px a menu shows, for screens that draw two pixels for one.
constexpr int IconSide = 96;

// The square shown: its corner and side, in the picture's pixels.
struct IconArea {
    int x = 0, y = 0, side = 0;
};

// The area "X,Y,SIDE" if it is one that lies in a picture of width x height and whose side
// divides IconSide or is divided by it; none otherwise.
std::optional<IconArea> ParseIconArea(const std::string& text, int width, int height);

// The icon of that area of the picture; palette entry 0 is the background.
pc::Image MakeIcon(const pc::Image& picture, IconArea area);

}  // namespace gallery
