// Indexed-colour PNG files made without libpng, for the browser: the same pictures as the
// headless snapshots, compressed with the fixed codes of deflate.
#pragma once

#include <cstdint>
#include <vector>

#include "boundary/pc/screen.h"

namespace pc {

// The PNG of img, 8 bits a pixel, each pixel value its palette entry; empty when img holds no
// picture (no pixels, pixels and size apart, no palette or more than 256 entries).
std::vector<uint8_t> EncodePng(const Image& img);

}  // namespace pc
