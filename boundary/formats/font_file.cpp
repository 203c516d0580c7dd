#include "boundary/formats/font_file.h"

#include <zlib.h>

namespace pc {

// zlib reads a file that is not compressed as it is.
std::optional<std::vector<uint8_t>> ReadFontFile(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> data;
    uint8_t chunk[16384];
    int n;
    constexpr size_t limit = 8u << 20;  // fonts are a few kilobytes
    while ((n = gzread(f, chunk, sizeof chunk)) > 0 && data.size() < limit) data.insert(data.end(), chunk, chunk + n);
    const bool failed = n < 0 || data.size() >= limit;
    gzclose(f);
    if (failed) return std::nullopt;
    return data;
}

}  // namespace pc
