// A trace of a run: every step of the screen as one JSON object a line, with the program time,
// what changed and the note in force, for a teacher to read with any JSON reader. Written
// beside its name as it goes and renamed onto it when the run ends.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "boundary/pc/note.h"
#include "boundary/pc/screen.h"

namespace pc {

// The file of a trace could not be made or written.
struct TraceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A stop signal came before the trace was whole: it is not written.
struct TraceStopped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One step as its line holds it, without the line break:
// {"step":1,"time":0,"change":"pixel","x":0,"y":0,"entry":15,"was":0,"again":false,
//  "note":{"what":"Bresenham step","values":{"i":1,"e before":-4}}}
// Other steps have only "change" ("text", "clear", "palette", "frame") besides the number,
// the time and the note. No "note" while none is in force. "passed" lists the notes made since
// the step before that no step carried: decisions that set nothing (a point behind the
// horizon), each as a note is written; past MostPassedNotes, "passed left out" counts the rest.
std::string StepLine(uint64_t step, uint64_t timeMs, const std::string& change, const std::string& noteJson,
                     const std::string& passedJson = "", uint64_t passedLeftOut = 0);
std::string PixelChange(int x, int y, uint8_t entry, uint8_t was);
std::string NoteJson(const Note& n);

// No step lists more passed notes than this: a line stays short enough to read.
constexpr uint64_t MostPassedNotes = 1000;

class Trace final : public ScreenWatch, public NoteListener {
public:
    using Error = TraceError;
    using Stopped = TraceStopped;

    // Makes the file beside path now, so a bad path is known before the run; the program time
    // of each step is asked of now().
    Trace(const std::string& path, uint64_t (*now)());
    ~Trace() override;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void PixelWritten(const Screen& s, int x, int y, uint8_t was) override;
    void Stepped(const Screen& s, Change what) override;
    void Waiting(const Screen&, uint32_t) override {}
    void Noted(const Note& n) override;
    void NotesEnded() override;

    // Writes what is left and gives the file its name; throws TraceError when it cannot and
    // TraceStopped after a stop signal. Either way the old file under the name stays.
    void Finish(const Screen& s);

private:
    void Add(const std::string& change);
    void Pass();
    void Flush();
    void RemoveTemporary();

    std::string path_;
    std::string named_;
    std::string temporary_;
    int fd_ = -1;
    int writeError_ = 0;  // the first write that failed, its errno
    uint64_t (*now_)();
    uint64_t steps_ = 0;
    std::string noteJson_;     // the note in force, as written; empty: none
    bool noteCarried_ = true;  // whether a step has carried the note in force
    std::string passed_;       // the notes no step carried since the step before, comma separated
    uint64_t passedCount_ = 0;
    std::string buffer_;
};

}  // namespace pc
