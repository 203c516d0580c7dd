// The notes the view keeps, told a made-up run: which it keeps with their steps, the pixel of the
// last step and whether it was set again, and what it shows once the notes have ended.
#include "boundary/frontends/step_notes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using pc::inspect::Inspector;

// One event of a run: a note, the end of the notes, a pixel written or another step.
struct Event {
    // Which of the fields below count depends on the kind: a Note reads only a, a Pixel reads a, b
    // and entry, and End and Step read none of them.
    enum Kind { Note, End, Pixel, Step } kind;
    int a = 0, b = 0;   // a note's i; a pixel's x, y
    uint8_t entry = 0;  // a pixel's new entry
};

// A run and what the view must show after its last event. Nothing is checked between events, so a
// state in the middle of a run needs a case that stops there.
struct Case {
    const char* name;
    std::vector<Event> run;
    // The notes kept, oldest first, each led by the number of the step it came before; then a line
    // saying so when no note is in force; and last the step line.
    std::vector<std::string> lines;
    // The note in force without its step number, empty before the first note and after the notes
    // have ended.
    std::string current;
};

// googletest finds this through the type's namespace and prints a failing case by its name instead
// of by its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Passes one event straight to the inspector, which is not hooked to the screen here. Each pixel
// or Step event therefore counts as one step, and notes count as none.
void Tell(Inspector& inspector, pc::Screen& s, const Event& e) {
    switch (e.kind) {
        case Event::Note: {
            // The second value is the same in every note, so the expected lines differ only in i
            // and in the step number.
            const pc::NoteValue values[] = {{"i", e.a}, {"e before", -4}};
            inspector.Noted(pc::Note("Bresenham step", values));
            break;
        }
        case Event::End: inspector.NotesEnded(); break;
        case Event::Pixel: {
            // Read before SetPixel overwrites it. The inspector gets the screen after the write,
            // so the old entry has to come from here for it to tell a pixel set again from a
            // changed one.
            const uint8_t was = s.Pixel(e.a, e.b);
            s.SetPixel(e.a, e.b, e.entry);
            inspector.PixelWritten(s, e.a, e.b, was);
            break;
        }
        case Event::Step: inspector.Stepped(); break;
    }
}

struct InspectorRun : ::testing::TestWithParam<Case> {};

TEST_P(InspectorRun, ShowsTheNotesWithTheirStepsAndTheLastPixel) {
    const Case& c = GetParam();
    pc::Screen s;
    s.SetMode(pc::Mode::Vga640x480x16);
    Inspector inspector;
    for (const Event& e : c.run) Tell(inspector, s, e);
    EXPECT_EQ(inspector.Lines(), c.lines);
    EXPECT_EQ(inspector.Current(), c.current);
}

// Notes are told apart by i alone; b and entry keep their zeros.
const Event N1{Event::Note, 1}, N2{Event::Note, 2}, N3{Event::Note, 3}, N4{Event::Note, 4}, N5{Event::Note, 5},
    N6{Event::Note, 6}, End{Event::End};

// A note's number is the steps taken so far plus one. In the longest run N3 and N4 both come after
// two steps, so both show 3, and N5 after the third shows 4. Six notes were made and five lines
// remain: N6 in force and the four before it, with N1 dropped. Ending the notes empties the
// current one but leaves its line in the list.
INSTANTIATE_TEST_SUITE_P(
    Runs, InspectorRun,
    ::testing::Values(Case{"nothing yet", {}, {"(no note in force)", "step 0"}, ""},
                      Case{"a pixel before any note",
                           {{Event::Pixel, 3, 1, 15}},
                           {"(no note in force)", "step 1: pixel (3,1) entry 15"},
                           ""},
                      Case{"a note before its pixel",
                           {N1, {Event::Pixel, 0, 0, 15}},
                           {"1 Bresenham step: i=1 e before=-4", "step 1: pixel (0,0) entry 15"},
                           "Bresenham step: i=1 e before=-4"},
                      Case{"the same entry again",
                           {{Event::Pixel, 3, 1, 15}, N2, {Event::Pixel, 3, 1, 15}},
                           {"2 Bresenham step: i=2 e before=-4", "step 2: pixel (3,1) set again to 15"},
                           "Bresenham step: i=2 e before=-4"},
                      Case{"another entry is not again",
                           {{Event::Pixel, 3, 1, 15}, {Event::Pixel, 3, 1, 4}},
                           {"(no note in force)", "step 2: pixel (3,1) entry 4"},
                           ""},
                      Case{"a step that is not a pixel",
                           {N1, {Event::Pixel, 0, 0, 15}, {Event::Step}},
                           {"1 Bresenham step: i=1 e before=-4", "step 2"},
                           "Bresenham step: i=1 e before=-4"},
                      Case{"the four notes before the one in force",
                           {N1,
                            {Event::Pixel, 0, 0, 1},
                            N2,
                            {Event::Pixel, 1, 0, 1},
                            N3,
                            N4,
                            {Event::Pixel, 2, 0, 1},
                            N5,
                            {Event::Step},
                            N6,
                            {Event::Pixel, 4, 0, 1}},
                           {"2 Bresenham step: i=2 e before=-4", "3 Bresenham step: i=3 e before=-4",
                            "3 Bresenham step: i=4 e before=-4", "4 Bresenham step: i=5 e before=-4",
                            "5 Bresenham step: i=6 e before=-4", "step 5: pixel (4,0) entry 1"},
                           "Bresenham step: i=6 e before=-4"},
                      Case{"ended notes",
                           {N1, {Event::Pixel, 0, 0, 1}, End, {Event::Step}},
                           {"1 Bresenham step: i=1 e before=-4", "(no note in force)", "step 2"},
                           ""}),
    [](const auto& info) {
        // googletest takes only letters, digits and underscores in a parameter's name, so "nothing
        // yet" becomes nothing_yet. Names must stay distinct after this change: two that differ
        // only in punctuation would clash.
        std::string name = info.param.name;
        // A reference, so the change lands in name itself. The cast below is needed because
        // isalnum is undefined for a negative char.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(Inspector, ResetForgetsTheRunBefore) {
    pc::Screen s;
    s.SetMode(pc::Mode::Vga640x480x16);
    Inspector inspector;
    // A note, a step and a pixel are all in place before the reset, so each check below would
    // notice its own part being left over.
    Tell(inspector, s, N1);
    Tell(inspector, s, {Event::Pixel, 5, 5, 2});
    inspector.Reset();
    EXPECT_EQ(inspector.Steps(), 0u);
    EXPECT_EQ(inspector.Lines(), (std::vector<std::string>{"(no note in force)", "step 0"}));
    EXPECT_FALSE(inspector.LastPixel());
}

}  // namespace
