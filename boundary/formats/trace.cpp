/*
 * Turns the screen's callbacks and the notes into JSON lines in a memory buffer, which goes to a
 * temporary file whenever it reaches BufferBytes. The note callbacks only update state; a pixel
 * write or other step goes through Add, which puts the note in force and those passed since the
 * last step on its line. Write errors are kept until Finish, which flushes, closes and renames the
 * file into place or throws. Without a successful Finish, the destructor removes the temporary
 * file.
 */
#include "boundary/formats/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "boundary/pc/beside.h"
#include "boundary/pc/stop.h"

namespace pc {
namespace {

// Written out whenever this much has gathered: a trace of a long run is many megabytes.
constexpr size_t BufferBytes = size_t(1) << 16;

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (uint8_t(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(uint8_t(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendJsonValue(std::string& out, const Note::Value& v) {
    switch (v.kind) {
        case NoteValue::Kind::Words: AppendJsonString(out, v.words); return;
        case NoteValue::Kind::Real:
            // JSON has no infinities and no NaN.
            if (v.real != v.real || v.real - v.real != 0) {
                // A NaN differs from itself, and an infinity minus itself is NaN, which differs
                // from 0, so the test catches both.
                out += "null";
                return;
            }
            break;
        case NoteValue::Kind::Whole:
        case NoteValue::Kind::Flag: break;
    }
    out += ValueText(v);
}

const char* ChangeName(Change c) {
    switch (c) {
        case Change::Text: return "text";
        case Change::Clear: return "clear";
        case Change::Palette: return "palette";
        case Change::Frame: return "frame";
    }
    return "";
}

}  // namespace

std::string NoteJson(const Note& n) {
    std::string out = "{\"what\":";
    AppendJsonString(out, n.what);
    out += ",\"values\":{";
    for (size_t i = 0; i < n.values.size(); ++i) {
        if (i > 0) out += ',';
        AppendJsonString(out, n.values[i].name);
        out += ':';
        AppendJsonValue(out, n.values[i]);
    }
    out += "}}";
    return out;
}

// Begins with the quoted kind alone because StepLine puts it right after "change":, so the members
// that follow land in the step's own object.
std::string PixelChange(int x, int y, uint8_t entry, uint8_t was) {
    return "\"pixel\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) +
           ",\"entry\":" + std::to_string(entry) + ",\"was\":" + std::to_string(was) +
           ",\"again\":" + (entry == was ? "true" : "false");
}

std::string StepLine(uint64_t step, uint64_t timeMs, const std::string& change, const std::string& noteJson,
                     const std::string& passedJson, uint64_t passedLeftOut) {
    std::string line = "{\"step\":" + std::to_string(step) + ",\"time\":" + std::to_string(timeMs) +
                       ",\"change\":" + change;
    if (!noteJson.empty()) line += ",\"note\":" + noteJson;
    if (!passedJson.empty()) line += ",\"passed\":[" + passedJson + "]";
    if (passedLeftOut != 0) line += ",\"passed left out\":" + std::to_string(passedLeftOut);
    line += '}';
    return line;
}

Trace::Trace(const std::string& path, uint64_t (*now)()) : path_(path), now_(now) {
    const WriteTarget target = FindWriteTarget(path);
    if (!target.Writable())
        throw TraceError("cannot make the trace " + path + ": " +
                         (target.error != 0 ? std::strerror(target.error)
                                            : "it is " + KindOfFile(target.otherKind) + ", not a plain file"));
    fd_ = CreateBeside(target.path, temporary_);
    if (fd_ < 0) throw TraceError("cannot make the trace " + path + ": " + std::strerror(errno));
    // The rename puts a new file under the name, so the old file's permissions are copied to it
    // here.
    if (target.exists) fchmod(fd_, target.permissions);
    named_ = target.path;
    buffer_.reserve(BufferBytes + 4096);
}

Trace::~Trace() {
    if (fd_ >= 0) close(fd_);
    RemoveTemporary();
}

void Trace::PixelWritten(const Screen& s, int x, int y, uint8_t was) { Add(PixelChange(x, y, s.Pixel(x, y), was)); }

void Trace::Stepped(const Screen&, Change what) { Add(std::string("\"") + ChangeName(what) + '"'); }

void Trace::Noted(const Note& n) {
    // Pass reads noteJson_, so it has to run before the new note replaces the old one.
    Pass();
    noteJson_ = NoteJson(n);
    noteCarried_ = false;
}

void Trace::NotesEnded() {
    Pass();
    noteJson_.clear();
}

// The note in force goes before a step has carried it: the next step lists it as passed.
void Trace::Pass() {
    if (noteCarried_ || noteJson_.empty()) return;
    // The count goes on past the limit while the text stops growing: after 1003 passed notes, 1000
    // are listed and Add reports 3 left out.
    if (++passedCount_ > MostPassedNotes) return;
    if (!passed_.empty()) passed_ += ',';
    passed_ += noteJson_;
}

void Trace::Add(const std::string& change) {
    const uint64_t leftOut = passedCount_ > MostPassedNotes ? passedCount_ - MostPassedNotes : 0;
    buffer_ += StepLine(++steps_, now_(), change, noteJson_, passed_, leftOut);
    passed_.clear();
    passedCount_ = 0;
    noteCarried_ = true;
    buffer_ += '\n';
    if (buffer_.size() >= BufferBytes) Flush();
}

void Trace::Flush() {
    size_t done = 0;
    while (writeError_ == 0 && done < buffer_.size()) {
        const ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a full disk, or the loop would never end. The first
        // error stays, and later flushes skip writing.
        if (n <= 0) writeError_ = n < 0 ? errno : ENOSPC;
        else done += size_t(n);
    }
    // Emptied even after an error, so a failed trace doesn't grow in memory for the rest of the
    // run.
    buffer_.clear();
}

void Trace::Finish(const Screen&) {
    Flush();
    const bool closed = close(fd_) == 0;
    const int closeError = errno;
    // Cleared at once, so the destructor cannot close the same descriptor again.
    fd_ = -1;
    const bool stopped = StopSignal() != 0;
    if (!stopped && writeError_ == 0 && closed && std::rename(temporary_.c_str(), named_.c_str()) == 0) {
        temporary_.clear();
        return;
    }
    // Saved before RemoveTemporary, whose unlink may change errno.
    const int renameError = errno;
    RemoveTemporary();
    if (stopped) throw TraceStopped("the trace " + path_ + " is not written, as the run was stopped");
    const int why = writeError_ != 0 ? writeError_ : !closed ? closeError : renameError;
    throw TraceError("cannot write the trace " + path_ + ": " + std::strerror(why));
}

void Trace::RemoveTemporary() {
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace pc
