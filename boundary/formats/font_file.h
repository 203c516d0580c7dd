// Reading a font file of Debian's font packages whole. The desktop reads the installed files,
// the console fonts gzip-compressed; the web build packs the same files under the same paths,
// the compressed ones decompressed and without their .gz.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pc {

// The bytes of the font at path (such as /usr/share/consolefonts/X.psf.gz), decompressed;
// nullopt when it cannot be read or is larger than a font can be.
std::optional<std::vector<uint8_t>> ReadFontFile(const std::string& path);

}  // namespace pc
