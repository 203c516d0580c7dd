#include "boundary/pc/note.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pc {

Note::Note(std::string_view w, std::span<const NoteValue> vs) : what(w) {
    values.reserve(vs.size());
    for (const NoteValue& v : vs)
        values.push_back(Value{std::string(v.name), v.kind, v.whole, v.real, std::string(v.words)});
}

std::string ValueText(const Note::Value& v) {
    switch (v.kind) {
        case NoteValue::Kind::Whole: return std::to_string(v.whole);
        case NoteValue::Kind::Flag: return v.whole ? "true" : "false";
        case NoteValue::Kind::Words: return v.words;
        case NoteValue::Kind::Real: break;
    }
    if (!std::isfinite(v.real)) return std::isnan(v.real) ? "nan" : (v.real > 0 ? "inf" : "-inf");
    // The fewest digits that read back the same (the page's library has no to_chars of a real).
    char digits[32];
    // A whole real is written whole: 10, not 1e+01.
    if (std::fabs(v.real) < 1e15 && v.real == std::trunc(v.real)) {
        std::snprintf(digits, sizeof digits, "%.0f", v.real);
        return digits;
    }
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(digits, sizeof digits, "%.*g", precision, v.real);
        if (std::strtod(digits, nullptr) == v.real) break;
    }
    return digits;
}

std::string NoteLine(const Note& n) {
    std::string line = n.what;
    if (!n.values.empty()) line += ':';
    for (const Note::Value& v : n.values) line += ' ' + v.name + '=' + ValueText(v);
    return line;
}

void Listen(NoteListener* l) {
    if (std::find(notes::listeners.begin(), notes::listeners.end(), l) == notes::listeners.end())
        notes::listeners.push_back(l);
}

void StopListening(NoteListener* l) { std::erase(notes::listeners, l); }

namespace notes {

// By index: a listener may stop listening while it is told.
void Tell(std::string_view what, std::initializer_list<NoteValue> values) {
    const Note n(what, std::span<const NoteValue>(values.begin(), values.size()));
    for (size_t i = 0; i < listeners.size(); ++i) listeners[i]->Noted(n);
}

void TellEnded() {
    for (size_t i = 0; i < listeners.size(); ++i) listeners[i]->NotesEnded();
}

}  // namespace notes
}  // namespace pc
