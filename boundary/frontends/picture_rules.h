// What every frontend that shows the screen's picture decides alike, apart from how it shows it.
#pragma once

#include <algorithm>
#include <vector>

#include "boundary/pc/screen.h"

namespace pc {

// A picture in another palette than the one shown is shown whole.
inline bool SamePalette(const std::vector<Rgb8>& a, const std::vector<Rgb8>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](Rgb8 x, Rgb8 y) { return x.r == y.r && x.g == y.g && x.b == y.b; });
}

}  // namespace pc
