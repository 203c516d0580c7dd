// The notes of the steps as the view keeps them, apart from any display: what the view shows
// beside the picture of why it looks as it does. It listens to the program's notes and is told
// each step of the screen by the frontend's watch; it keeps the note in force, the few notes
// before it, each with the step it came before, and the pixel of the last step. The window and
// the page both keep one.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "boundary/pc/machine.h"
#include "boundary/pc/note.h"
#include "boundary/pc/screen.h"

namespace pc::inspect {

// The notes kept before the one in force.
constexpr size_t NotesBefore = 4;

// A note as the view shows it: the step it came before, and its line.
struct Shown {
    uint64_t step = 0;
    std::string line;
};

// The pixel the last step wrote, and whether it held that entry already.
struct Pixel {
    uint64_t step = 0;
    int x = 0, y = 0;
    uint8_t entry = 0;
    bool again = false;
};

// "step 17: pixel (3,1) entry 15", or "step 17: pixel (3,1) set again to 15".
inline std::string PixelLine(const Pixel& p) {
    const std::string where = "step " + std::to_string(p.step) + ": pixel (" + std::to_string(p.x) + "," +
                              std::to_string(p.y) + ") ";
    return where + (p.again ? "set again to " : "entry ") + std::to_string(p.entry);
}

class Inspector final : public NoteListener {
public:
    void Noted(const Note& n) override {
        notes_.push_back({steps_ + 1, NoteLine(n)});
        if (notes_.size() > NotesBefore + 1) notes_.pop_front();
        inForce_ = true;
    }
    void NotesEnded() override { inForce_ = false; }

    // What the frontend's watch is told, passed on.
    void PixelWritten(const Screen& s, int x, int y, uint8_t was) {
        const uint8_t entry = s.Pixel(x, y);
        pixel_ = Pixel{++steps_, x, y, entry, entry == was};
    }
    void Stepped() { ++steps_; }

    // A run begins again: nothing of the one before is shown.
    void Reset() { *this = Inspector{}; }

    // The steps told so far.
    uint64_t Steps() const { return steps_; }
    // Oldest first; the newest is the one in force unless the notes have ended.
    const std::deque<Shown>& Notes() const { return notes_; }
    bool InForce() const { return inForce_ && !notes_.empty(); }
    // The line of the note in force, empty while none is.
    std::string Current() const { return InForce() ? notes_.back().line : std::string(); }
    // The pixel of the last step, while the last step was a pixel.
    const std::optional<Pixel>& LastPixel() const { return pixel_; }
    bool LastStepWasPixel() const { return pixel_ && pixel_->step == steps_; }

    // Which of Lines() is the note in force; -1 while none is.
    int CurrentLine() const { return InForce() ? int(notes_.size()) - 1 : -1; }

    // What the view writes, top to bottom: each note with its step ("17 Bresenham step: ..."),
    // then the last step's pixel or count.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const Shown& n : notes_) lines.push_back(std::to_string(n.step) + " " + n.line);
        if (!InForce()) lines.push_back("(no note in force)");
        lines.push_back(LastStepLine());
        return lines;
    }
    // The last step's pixel, or the count of steps when the last was no pixel.
    std::string LastStepLine() const {
        return LastStepWasPixel() ? PixelLine(*pixel_) : "step " + std::to_string(steps_);
    }

private:
    std::deque<Shown> notes_;
    bool inForce_ = false;
    uint64_t steps_ = 0;
    std::optional<Pixel> pixel_;
};

// A frontend's view of the run while it is on: its watch of the screen, which holds the program
// in slow motion and tells the inspector each step, and the inspector hearing the notes.
inline void WatchRun(ScreenWatch& view, Inspector& inspector, bool on) {
    Machine& m = TheMachine();
    if (on) {
        m.watches.Add(m.screen, &view);
        Listen(&inspector);
    } else {
        m.watches.Remove(m.screen, &view);
        StopListening(&inspector);
    }
}

}  // namespace pc::inspect
