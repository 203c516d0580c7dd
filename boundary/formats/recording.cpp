#include "boundary/formats/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <zlib.h>

#include "boundary/pc/beside.h"
#include "boundary/pc/stop.h"

namespace pc {
namespace {

// A step doubles whenever the drawn frames reach twice what is wanted, the step given too, so that
// no run holds more frames than that however much it draws. A chosen step starts small, so a run
// ends with between AboutFrames and twice that, whatever it draws.
constexpr uint64_t FirstChosenStep = 16;
constexpr uint32_t DrawnFrameMs = 20;
constexpr uint32_t FinalHoldMs = 3000;

std::string GifReason(int error) {
    const char* why = GifErrorString(error);
    return why ? why : "unknown error";
}

// The GIF delay, in hundredths of a second, that ends a frame as near the time shown so far as
// the delays before allow; players show shorter delays than 2 as slow.
int Centiseconds(uint64_t shownMs, uint64_t writtenCs) {
    const int64_t due = int64_t((shownMs + 5) / 10) - int64_t(writtenCs);
    return int(std::clamp<int64_t>(due, 2, 65535));
}

bool PutLooping(GifFileType* gif) {
    static const uint8_t name[] = "NETSCAPE2.0";
    static const uint8_t forever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, name) == GIF_OK && EGifPutExtensionBlock(gif, 3, forever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutHold(GifFileType* gif, int centiseconds) {
    // Each frame is whole: the area it covered is cleared, in case the next one is smaller.
    GraphicsControlBlock control{DISPOSE_BACKGROUND, false, centiseconds, NO_TRANSPARENT_COLOR};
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

// Fast deflating is enough: a frame's index bytes are mostly runs.
std::vector<uint8_t> Packed(const std::vector<uint8_t>& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> packed(size);
    if (compress2(packed.data(), &size, bytes.data(), uLong(bytes.size()), Z_BEST_SPEED) != Z_OK)
        throw std::bad_alloc();
    packed.resize(size);
    packed.shrink_to_fit();
    return packed;
}

std::vector<uint8_t> Unpacked(const std::vector<uint8_t>& packed, size_t size) {
    std::vector<uint8_t> bytes(size);
    uLongf made = uLongf(size);
    if (uncompress(bytes.data(), &made, packed.data(), uLong(packed.size())) != Z_OK || made != size)
        throw RecordingError("a frame of the recording is damaged");
    return bytes;
}

// The area of the picture enlarged by whole pixels; what lies outside the picture (a text page
// is 400 rows high) is entry 0.
Image CloseUp(const Image& picture, const RecordedArea& area) {
    const int factor = std::max(1,
                                std::min(Recording::CloseUpWidth / area.width, Recording::CloseUpHeight / area.height));
    Image up{area.width * factor, area.height * factor, {}, picture.palette};
    up.index.resize(size_t(up.width) * size_t(up.height));
    for (int y = 0; y < up.height; ++y) {
        const int py = area.y + y / factor;
        for (int x = 0; x < up.width; ++x) {
            const int px = area.x + x / factor;
            const bool inside = px < picture.width && py < picture.height;
            up.index[size_t(y) * size_t(up.width) + size_t(x)] =
                inside ? picture.index[size_t(py) * size_t(picture.width) + size_t(px)] : 0;
        }
    }
    return up;
}

}  // namespace

Recording::Recording(const std::string& path, uint64_t step, std::optional<RecordedArea> area, uint32_t speed,
                     uint32_t shortestHoldMs)
    : path_(path), area_(area), step_(step == 0 ? FirstChosenStep : step), speed_(speed),
      shortestHoldMs_(std::min(shortestHoldMs, LongestHoldMs)) {
    const WriteTarget target = FindWriteTarget(path);
    if (!target.Writable())
        throw RecordingError("cannot make the recording " + path + ": " +
                             (target.error != 0 ? std::strerror(target.error)
                                                : "it is " + KindOfFile(target.otherKind) + ", not a plain file"));
    // Made as any file a program writes, readable by others as the user's mask allows; one
    // written again keeps its permissions.
    const int fd = CreateBeside(target.path, temporary_);
    if (fd < 0) throw RecordingError("cannot make the recording " + path + ": " + std::strerror(errno));
    if (target.exists) fchmod(fd, target.permissions);
    named_ = target.path;
    int error = 0;
    gif_ = EGifOpenFileHandle(fd, &error);
    if (!gif_) {
        close(fd);
        RemoveTemporary();
        throw RecordingError("cannot make the recording " + path + ": " + GifReason(error));
    }
}

Recording::~Recording() {
    if (gif_) EGifCloseFile(gif_, nullptr);
    RemoveTemporary();
}

void Recording::PixelWritten(const Screen& s, int, int, uint8_t) {
    if (++writes_ % step_ != 0) return;
    TakeFrame(s);
    frames_.back().drawn = true;
    ++drawnFrames_;
    if (drawnFrames_ >= MostDrawnFrames) ThinDrawn();
}

void Recording::Waiting(const Screen& s, uint32_t ms) {
    if (frames_.empty() || s.changes != heldChanges_) {
        heldChanges_ = s.changes;
        // A new sight to hold on: one in every holdStride_ of them gets a frame of its own.
        if (++heldSights_ % holdStride_ == 0 || frames_.empty()) KeepHeld(s);
    }
    frames_.back().holdMs += std::min(ms, LongestHoldMs);
}

void Recording::TakeFrame(const Screen& s) {
    Image image = area_ ? CloseUp(Render(s), *area_) : Render(s);
    frames_.push_back({image.width, image.height, std::move(image.palette), Packed(image.index), s.changes, writes_});
}

void Recording::KeepHeld(const Screen& s) {
    if (frames_.empty() || frames_.back().changes != s.changes) TakeFrame(s);
    Frame& frame = frames_.back();
    if (frame.held == 0 && frame.drawn) --drawnFrames_;
    if (frame.held == 0) ++heldFrames_;
    frame.held = heldSights_;
    if (heldFrames_ >= MostHeldFrames) ThinHeld();
}

// Every other drawn frame goes, and the step doubles; the frames of holds stay.
void Recording::ThinDrawn() {
    step_ *= 2;
    Drop([this](const Frame& f) { return f.drawn && f.held == 0 && f.writes % step_ != 0; });
}

// Every other frame of a hold goes, and so will every other sight held on from now.
void Recording::ThinHeld() {
    holdStride_ *= 2;
    Drop([this](const Frame& f) { return f.held % holdStride_ != 0; });
}

// The program's holds on a frame that goes are kept on the frame before it (the first frame's on
// the next), so the recording still plays in about the program's time.
template <class Dropped>
void Recording::Drop(Dropped dropped) {
    std::vector<Frame> kept;
    uint32_t orphanMs = 0;
    for (Frame& f : frames_) {
        if (!dropped(f)) {
            f.holdMs += std::exchange(orphanMs, 0);
            kept.push_back(std::move(f));
        } else if (kept.empty()) {
            orphanMs += f.holdMs;
        } else {
            kept.back().holdMs += f.holdMs;
        }
    }
    frames_ = std::move(kept);
    drawnFrames_ = size_t(
        std::count_if(frames_.begin(), frames_.end(), [](const Frame& f) { return f.drawn && f.held == 0; }));
    heldFrames_ = size_t(std::count_if(frames_.begin(), frames_.end(), [](const Frame& f) { return f.held != 0; }));
}

void Recording::Finish(const Screen& s) {
    if (frames_.empty() || frames_.back().changes != s.changes) TakeFrame(s);
    frames_.back().holdMs = std::max(frames_.back().holdMs, FinalHoldMs);
    Write();
}

// How long a frame shows: its holds, at least the shortest for a held sight, and its drawing,
// the pixel writes since the frame before at the speed.
uint64_t Recording::ShownMs(const Frame& f, uint64_t writesBefore) const {
    const uint64_t holdMs = f.held != 0 ? std::max(f.holdMs, shortestHoldMs_) : f.holdMs;
    if (speed_ == 0) return holdMs + (f.drawn ? DrawnFrameMs : 0);
    return holdMs + (f.writes - writesBefore) * 1000 / speed_;
}

// The old file under the name stays until the new one is whole; a stop signal ends the writing
// at once and leaves it so too.
void Recording::Write() {
    int width = 1, height = 1;
    for (const Frame& f : frames_) {
        width = std::max(width, f.width);
        height = std::max(height, f.height);
    }
    EGifSetGifVersion(gif_, true);
    bool ok = EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) == GIF_OK && PutLooping(gif_);
    uint64_t shownMs = 0, writtenCs = 0, writesBefore = 0;
    for (const Frame& f : frames_) {
        if (!ok || StopSignal() != 0) break;
        shownMs += ShownMs(f, writesBefore);
        writesBefore = f.writes;
        const int centiseconds = Centiseconds(shownMs, writtenCs);
        writtenCs += uint64_t(centiseconds);
        const Image image{f.width, f.height, Unpacked(f.packed, size_t(f.width) * size_t(f.height)), f.palette};
        ok = PutHold(gif_, centiseconds) && PutImage(gif_, image);
    }
    const int lastError = gif_->Error;
    int error = 0;
    const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
    gif_ = nullptr;
    const bool stopped = StopSignal() != 0;
    if (!stopped && ok && closed && std::rename(temporary_.c_str(), named_.c_str()) == 0) {
        temporary_.clear();
        return;
    }
    const int renameError = errno;
    RemoveTemporary();
    if (stopped) throw RecordingStopped("the recording " + path_ + " is not written, as the run was stopped");
    const std::string why = !ok ? GifReason(lastError) : !closed ? GifReason(error) : std::strerror(renameError);
    throw RecordingError("cannot write the recording " + path_ + ": " + why);
}

void Recording::RemoveTemporary() {
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace pc
