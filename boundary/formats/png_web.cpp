// The browser's snapshots and pictures: the PNG encoder of its own, as libpng is not there.
#include <cstdio>

#include "boundary/formats/png.h"
#include "boundary/formats/png_encode.h"

namespace pc {

bool WritePng(const std::string& path, const Image& img) {
    const std::vector<uint8_t> bytes = EncodePng(img);
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace pc
