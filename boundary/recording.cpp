#include "boundary/recording.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pc {
namespace {

// A chosen step starts small and doubles whenever the drawn frames reach twice what is wanted,
// so a run ends with between AboutFrames and twice that, whatever it draws.
constexpr uint64_t FirstChosenStep = 16;
constexpr size_t MostDrawnFrames = 2 * Recording::AboutFrames;
constexpr uint32_t DrawnFrameMs = 20;
constexpr uint32_t FinalHoldMs = 3000;

std::string GifReason(int error) {
    const char* why = GifErrorString(error);
    return why ? why : "unknown error";
}

// The GIF delay, in hundredths of a second; players show shorter delays than 2 as slow.
int Centiseconds(uint32_t ms) { return int(std::clamp<uint32_t>(ms / 10, 2, 65535)); }

bool PutLooping(GifFileType* gif) {
    static const uint8_t name[] = "NETSCAPE2.0";
    static const uint8_t forever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, name) == GIF_OK && EGifPutExtensionBlock(gif, 3, forever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutHold(GifFileType* gif, uint32_t ms) {
    // Each frame is whole: the area it covered is cleared, in case the next one is smaller.
    GraphicsControlBlock control{DISPOSE_BACKGROUND, false, Centiseconds(ms), NO_TRANSPARENT_COLOR};
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block) == GIF_OK;
}

bool PutImage(GifFileType* gif, const Image& image) {
    std::vector<GifColorType> colours;
    for (const Rgb8& c : image.palette) colours.push_back({c.r, c.g, c.b});
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    if (!map) return false;
    bool ok = EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, map) == GIF_OK;
    GifFreeMapObject(map);
    std::vector<GifPixelType> row(size_t(image.width));
    for (int y = 0; ok && y < image.height; ++y) {
        const auto start = image.index.begin() + ptrdiff_t(y) * image.width;
        std::copy(start, start + image.width, row.begin());
        ok = EGifPutLine(gif, row.data(), image.width) == GIF_OK;
    }
    return ok;
}

}  // namespace

Recording::Recording(const std::string& path, uint64_t step)
    : path(path), chosenStep(step == 0), step(step == 0 ? FirstChosenStep : step) {
    // Made as any file a program writes, readable by others as the user's mask allows.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw RecordingError("cannot make the recording " + path + ": " + std::strerror(errno));
    int error = 0;
    gif = EGifOpenFileHandle(fd, &error);
    if (!gif) {
        close(fd);
        throw RecordingError("cannot make the recording " + path + ": " + GifReason(error));
    }
}

Recording::~Recording() {
    if (gif) EGifCloseFile(gif, nullptr);
}

void Recording::PixelWritten(const Screen& s) {
    if (++writes % step != 0) return;
    Take(s, DrawnFrameMs, false);
    ++drawnFrames;
    if (chosenStep && drawnFrames >= MostDrawnFrames) ThinOut();
}

void Recording::Waiting(const Screen& s, uint32_t ms) { Take(s, ms, true); }

void Recording::Take(const Screen& s, uint32_t holdMs, bool held) {
    if (!frames.empty() && s.changes == lastChanges) {
        // Nothing new to see: the frame already taken is shown longer.
        frames.back().holdMs += holdMs;
        frames.back().held = frames.back().held || held;
        return;
    }
    frames.push_back({Render(s), writes, holdMs, held});
    lastChanges = s.changes;
}

// Every other drawn frame goes, and the step doubles; the frames of holds stay.
void Recording::ThinOut() {
    step *= 2;
    std::erase_if(frames, [this](const Frame& f) { return !f.held && f.writes % step != 0; });
    drawnFrames = size_t(std::count_if(frames.begin(), frames.end(), [](const Frame& f) { return !f.held; }));
}

void Recording::Finish(const Screen& s) {
    Take(s, 0, true);
    frames.back().holdMs = std::max(frames.back().holdMs, FinalHoldMs);
    Write();
}

void Recording::Write() {
    int width = 1, height = 1;
    for (const Frame& f : frames) {
        width = std::max(width, f.image.width);
        height = std::max(height, f.image.height);
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) == GIF_OK && PutLooping(gif);
    for (const Frame& f : frames) {
        if (!ok) break;
        ok = PutHold(gif, f.holdMs) && PutImage(gif, f.image);
    }
    const int lastError = gif->Error;
    int error = 0;
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    gif = nullptr;
    if (!ok) throw RecordingError("cannot write the recording " + path + ": " + GifReason(lastError));
    if (!closed) throw RecordingError("cannot write the recording " + path + ": " + GifReason(error));
}

}  // namespace pc
