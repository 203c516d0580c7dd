// Notes of a program's algorithm: at a decision it tells what it decided and on what values, in
// the algorithm's own names (Bresenham's e, s1, s2; a segment's end codes). The emulated PC never
// sees a note; a trace of the run and the view's inspector listen. With nobody listening a note
// costs one test. A note is in force for every step of the screen after it, until the next note
// or the end of the notes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pc {

// One named value of a note: a whole number, a real, a flag or a few words.
struct NoteValue {
    enum class Kind : uint8_t { Whole, Real, Flag, Words };

    std::string_view name;
    Kind kind = Kind::Whole;
    int64_t whole = 0;
    double real = 0;
    std::string_view words;

    template <class Number>
    requires std::is_arithmetic_v<Number>
    constexpr NoteValue(std::string_view n, Number v) : name(n) {
        if constexpr (std::is_same_v<Number, bool>) {
            kind = Kind::Flag;
            whole = v;
        } else if constexpr (std::is_integral_v<Number>) {
            whole = int64_t(v);
        } else {
            kind = Kind::Real;
            real = double(v);
        }
    }
    constexpr NoteValue(std::string_view n, std::string_view w) : name(n), kind(Kind::Words), words(w) {}
    constexpr NoteValue(std::string_view n, const char* w) : NoteValue(n, std::string_view(w)) {}
};

// A note as a listener keeps it: its own copy of the words and values.
struct Note {
    struct Value {
        std::string name;
        NoteValue::Kind kind = NoteValue::Kind::Whole;
        int64_t whole = 0;
        double real = 0;
        std::string words;
    };
    std::string what;
    std::vector<Value> values;

    Note() = default;
    Note(std::string_view what, std::span<const NoteValue> values);
};

// The note on one line, as the view shows it: "Bresenham step: i=3 x=3 y=1 e=-4".
std::string NoteLine(const Note& n);
// A value as it is written: a real with the fewest digits that read back the same.
std::string ValueText(const Note::Value& v);

struct NoteListener {
    virtual ~NoteListener() = default;
    virtual void Noted(const Note& n) = 0;
    // The program left the decisions behind: no note is in force from here on.
    virtual void NotesEnded() = 0;
};

namespace notes {
// Who listens, in the order they began; empty, notes are not even built.
inline std::vector<NoteListener*> listeners;
void Tell(std::string_view what, std::initializer_list<NoteValue> values);
void TellEnded();
}  // namespace notes

inline bool Noting() { return !notes::listeners.empty(); }
void Listen(NoteListener* l);
void StopListening(NoteListener* l);

// A program's note: what it decided and the values it decided on.
inline void MakeNote(std::string_view what, std::initializer_list<NoteValue> values = {}) {
    if (Noting()) [[unlikely]]
        notes::Tell(what, values);
}
// From here on no note is in force (the table after the drawing, the menu again).
inline void EndNotes() {
    if (Noting()) [[unlikely]]
        notes::TellEnded();
}

}  // namespace pc
