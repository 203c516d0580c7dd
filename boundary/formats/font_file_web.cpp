/*
 * Reads a whole font through plain stdio, without zlib: a path ending in .gz opens the file named
 * without it, so X.psf.gz reads X.psf.
 */
#include <cstdio>

#include "boundary/formats/font_file.h"

namespace pc {

std::optional<std::vector<uint8_t>> ReadFontFile(const std::string& path) {
    const bool compressed = path.ends_with(".gz");
    std::FILE* f = std::fopen((compressed ? path.substr(0, path.size() - 3) : path).c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> data;
    uint8_t chunk[16384];
    size_t n;
    constexpr size_t limit = 8u << 20;  // fonts are a few kilobytes
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && data.size() < limit)
        data.insert(data.end(), chunk, chunk + n);
    // fread gives 0 at the end and on an error alike; ferror tells them apart.
    const bool failed = std::ferror(f) || data.size() >= limit;
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

}  // namespace pc
