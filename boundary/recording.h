// A recording of how the screen was drawn: a frame every so many pixel writes and one whenever
// the program is held, the final screen last, written at the end as a looping animated GIF.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "boundary/screen.h"

struct GifFileType;

namespace pc {

// The file of a recording could not be made or written.
struct RecordingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Recording final : public ScreenWatch {
public:
    // The frames a recording without a step ends with, about.
    static constexpr size_t AboutFrames = 300;

    // Makes the file at path now, so a bad path is known before the run; step 0 picks the step
    // that gives about AboutFrames frames of the drawing.
    Recording(const std::string& path, uint64_t step);
    ~Recording() override;
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    void PixelWritten(const Screen& s) override;
    // Frames follow the pixel writes and the holds; a step shows in the next of them.
    void Stepped(const Screen&) override {}
    void Waiting(const Screen& s, uint32_t ms) override;
    // Takes the final screen and writes the file; throws RecordingError when it cannot.
    void Finish(const Screen& s);

    size_t FrameCount() const { return frames.size(); }

private:
    struct Frame {
        Image image;
        uint64_t writes = 0;       // pixel writes before it was taken
        uint32_t holdMs = 0;       // how long it is shown
        bool held = false;         // taken when the program was held: never thinned out
    };

    void Take(const Screen& s, uint32_t holdMs, bool held);
    void ThinOut();
    void Write();

    std::string path;
    GifFileType* gif = nullptr;
    bool chosenStep;               // no step given: doubled whenever the frames grow too many
    uint64_t step;
    uint64_t writes = 0;
    uint64_t lastChanges = 0;
    size_t drawnFrames = 0;        // frames taken by the step, not by a hold
    std::vector<Frame> frames;
};

}  // namespace pc
