// A GIF file read back with the GIF library a frame at a time, as a viewer would show it: each
// frame's size and the colour of each of its pixels, its delay, and the file's loop count.
#pragma once

#include <filesystem>
#include <functional>
#include <gif_lib.h>
#include <string>
#include <vector>

#include "boundary/pc/screen.h"

namespace rasterlab {

struct GifFrame {
    int width = 0;
    int height = 0;
    std::vector<pc::Rgb8> colours;  // row by row
    int delay = 0;                  // in hundredths of a second
};

// What the file said besides its frames.
struct GifRead {
    bool whole = false;  // opened, and read to its end without damage
    int loops = -1;      // the loop count of its application block, -1 when it has none
};

namespace gif_reading {

inline bool IsLoopBlock(int code, const GifByteType* block) {
    return code == APPLICATION_EXT_FUNC_CODE && block && block[0] == 11 &&
           std::string(reinterpret_cast<const char*>(block + 1), 11) == "NETSCAPE2.0";
}

// An extension: a graphics control block gives the next frame's delay, the loop block the count.
inline bool ReadExtension(GifFileType* gif, int& delay, int& loops) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) delay = control.DelayTime;
    }
    const bool loopBlock = IsLoopBlock(code, block);
    while (block) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
        if (loopBlock && block && block[0] == 3) loops = block[2] | block[3] << 8;
    }
    return true;
}

// A frame's pixels as colours of its palette (or the file's); interlaced frames are not read.
inline bool ReadFrame(GifFileType* gif, GifFrame& frame) {
    if (DGifGetImageDesc(gif) != GIF_OK) return false;
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map || desc.Interlace) return false;
    frame.width = desc.Width;
    frame.height = desc.Height;
    frame.colours.clear();
    std::vector<GifPixelType> row(size_t(desc.Width));
    for (int y = 0; y < desc.Height; ++y) {
        if (DGifGetLine(gif, row.data(), desc.Width) != GIF_OK) return false;
        for (GifPixelType i : row) {
            if (i >= map->ColorCount) return false;
            const GifColorType c = map->Colors[i];
            frame.colours.push_back({c.Red, c.Green, c.Blue});
        }
    }
    return true;
}

}  // namespace gif_reading

// Reads the file at path, handing each frame to take as it is read.
inline GifRead ReadGifFrames(const std::filesystem::path& path, const std::function<void(const GifFrame&)>& take) {
    GifRead read;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return read;
    GifFrame frame;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    bool ok = true;
    while (ok && record != TERMINATE_RECORD_TYPE) {
        ok = DGifGetRecordType(gif, &record) == GIF_OK;
        if (ok && record == EXTENSION_RECORD_TYPE) ok = gif_reading::ReadExtension(gif, frame.delay, read.loops);
        if (ok && record == IMAGE_DESC_RECORD_TYPE) {
            ok = gif_reading::ReadFrame(gif, frame);
            if (ok) take(frame);
            frame.delay = 0;
        }
    }
    DGifCloseFile(gif, &error);
    read.whole = ok;
    return read;
}

}  // namespace rasterlab
