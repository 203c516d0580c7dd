/*
 * Reads a square area from text and scales that part of a picture to an icon. MakeIcon and
 * BlockColour index the picture without a bounds check, so the area must be one that ParseIconArea
 * accepted for that picture's size.
 */
#include "gallery/icon.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace gallery {

std::optional<IconArea> ParseIconArea(const std::string& text, int width, int height) {
    IconArea a;
    char end = 0;
    // The last %c catches text after the side: "0,0,24," converts four fields, not three.
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &a.x, &a.y, &a.side, &end) != 3) return std::nullopt;
    // Subtracting a corner already known not to be negative avoids the overflow that adding the
    // side could cause.
    const bool fits = a.x >= 0 && a.y >= 0 && a.side > 0 && a.side <= width - a.x && a.side <= height - a.y;
    const bool whole = fits && (IconSide % a.side == 0 || a.side % IconSide == 0);
    return whole ? std::optional<IconArea>(a) : std::nullopt;
}

namespace {

// The colour most of the drawn pixels of a block have (the first of equals), 0 when none is drawn.
uint8_t BlockColour(const pc::Image& picture, int left, int top, int side) {
    std::array<int, 256> counts{};
    uint8_t most = 0;
    for (int y = top; y < top + side; ++y) {
        for (int x = left; x < left + side; ++x) {
            const uint8_t c = picture.index[size_t(y) * size_t(picture.width) + size_t(x)];
            // counts[0] stays 0, so the first drawn pixel always takes the lead.
            if (c != 0 && ++counts[c] > counts[most]) most = c;
        }
    }
    return most;
}

}  // namespace

pc::Image MakeIcon(const pc::Image& picture, IconArea area) {
    pc::Image icon;
    icon.width = IconSide;
    icon.height = IconSide;
    icon.palette = picture.palette;
    icon.index.resize(size_t(IconSide) * IconSide);
    const bool enlarged = area.side <= IconSide;
    const int block = enlarged ? 1 : area.side / IconSide;
    for (int y = 0; y < IconSide; ++y) {
        for (int x = 0; x < IconSide; ++x) {
            // Side 24: x from 8 to 11 gives 2. Side 480: blocks of 5, so x = 1 gives 5.
            const int left = area.x + (enlarged ? x * area.side / IconSide : x * block);
            const int top = area.y + (enlarged ? y * area.side / IconSide : y * block);
            icon.index[size_t(y) * IconSide + size_t(x)] = BlockColour(picture, left, top, block);
        }
    }
    return icon;
}

}  // namespace gallery
