// A recording of how the screen was drawn: a frame every so many pixel writes and one whenever
// the program is held, the final screen last, written at the end as a looping animated GIF.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "boundary/pc/screen.h"

struct GifFileType;

namespace pc {

// The file of a recording could not be made or written.
struct RecordingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A stop signal came before the recording was written whole: it is not written.
struct RecordingStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A part of the screen to record alone, enlarged: a close-up of a small figure.
struct RecordedArea {
    int x = 0, y = 0, width = 0, height = 0;
};

class Recording final : public ScreenWatch {
public:
    using Error = RecordingError;
    using Stopped = RecordingStopped;

    // The frames a recording without a step ends with, about, and the most frames of the
    // drawing and of holds any recording keeps, whatever its step: a frame is some kilobytes
    // held until the end.
    static constexpr size_t AboutFrames = 300;
    static constexpr size_t MostDrawnFrames = 2 * AboutFrames;
    static constexpr size_t MostHeldFrames = 300;

    // No single wait of the program is shown longer than this.
    static constexpr uint32_t LongestHoldMs = 3000;
    // A close-up is enlarged by the largest whole factor that keeps it within 640x480.
    static constexpr int CloseUpWidth = 640, CloseUpHeight = 480;

    // Makes the file beside path now, so a bad path is known before the run; it takes the name
    // when written whole. Step 0 picks the step that gives about AboutFrames frames of the
    // drawing; a step given is doubled as that one is when the frames of the drawing grow
    // too many. With an area, only that part of the screen is recorded, enlarged. With a speed
    // (pixels a second, as slow motion's), a frame shows as long as its new pixel writes take
    // at that speed, besides its holds; without, DrawnFrameMs a frame of the drawing. A sight
    // the program was held on shows at least shortestHoldMs (up to LongestHoldMs), so that a
    // finished figure can be talked over.
    Recording(const std::string& path, uint64_t step, std::optional<RecordedArea> area = std::nullopt,
              uint32_t speed = 0, uint32_t shortestHoldMs = 0);
    ~Recording() override;
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    void PixelWritten(const Screen& s, int x, int y, uint8_t was) override;
    // Frames follow the pixel writes and the holds; a step shows in the next of them.
    void Stepped(const Screen&, Change) override {}
    void Waiting(const Screen& s, uint32_t ms) override;
    // Takes the final screen and writes the file; throws RecordingError when it cannot, and
    // RecordingStopped when a stop signal ends the writing. Either way the old file under the
    // name stays as it was.
    void Finish(const Screen& s);

private:
    // A frame kept small: its index bytes deflated, unpacked only to be written.
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<Rgb8> palette;
        std::vector<uint8_t> packed;
        uint64_t changes = 0;  // the screen's changes it shows
        uint64_t writes = 0;   // pixel writes before it was taken
        bool drawn = false;    // taken by the step: shown DrawnFrameMs besides its holds
        uint64_t held = 0;     // its number among the sights the program was held on, 0 if none
        uint32_t holdMs = 0;   // how long the program was held on it (and on the frames dropped after it)
    };

    void TakeFrame(const Screen& s);
    void KeepHeld(const Screen& s);
    void ThinDrawn();
    void ThinHeld();
    template <class Dropped>
    void Drop(Dropped dropped);
    uint64_t ShownMs(const Frame& f, uint64_t writesBefore) const;
    void Write();
    void RemoveTemporary();

    std::string path_;       // as given
    std::string named_;      // the file the recording replaces: path, or the file a link there leads to
    std::string temporary_;  // where it is written until whole
    std::optional<RecordedArea> area_;
    GifFileType* gif_ = nullptr;
    uint64_t step_;
    uint32_t speed_;           // pixels a second the drawing plays at; 0: DrawnFrameMs a drawn frame
    uint32_t shortestHoldMs_;  // the least a held sight shows
    uint64_t writes_ = 0;
    size_t drawnFrames_ = 0;    // frames taken by the step and not held since
    uint64_t holdStride_ = 1;   // one sight held on in every holdStride_ becomes a frame
    uint64_t heldSights_ = 0;   // the sights the program was held on so far
    uint64_t heldChanges_ = 0;  // the screen's changes at the last of them
    size_t heldFrames_ = 0;
    std::vector<Frame> frames_;
};

}  // namespace pc
