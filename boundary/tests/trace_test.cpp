// The trace of a run: one JSON object a step, the note in force with it, written beside its
// name and renamed when whole.
#include "boundary/formats/trace.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "testing/json_lines.h"
#include "testing/read_all.h"
#include "testing/temp_folder.h"

namespace {

using rasterlab::Json;

// The time the trace is given, set by hand. It is shared by the tests and not put back between
// them, so a test that checks a time must set it first.
uint64_t clockMs = 0;
uint64_t Clock() { return clockMs; }

struct TraceFile : InTempFolder {
    // Outlives the traces made inside the tests, so each test must take its trace off watch before
    // that trace is destroyed.
    pc::Screen screen;
    void SetUp() override { screen.SetMode(pc::Mode::Vga640x480x16); }
};

TEST_F(TraceFile, EachStepALineWithTheNoteInForce) {
    const std::string path = (dir / "t.jsonl").string();
    {
        pc::Trace trace(path, Clock);
        // The trace is fed from two sides: the screen tells it the steps through watch, and Listen
        // brings it the notes. Without the second the steps would come with no notes.
        screen.watch = &trace;
        pc::Listen(&trace);
        screen.SetPixel(1, 2, 15);  // before any note
        pc::MakeNote("step \"one\"", {{"i", 1}, {"e before", -0.25}, {"interchange", true}, {"code", "0101"}});
        clockMs = 14;
        // The same pixel and entry as before the note, now at 14 ms: the second line must carry
        // the time, the note and the mark for a pixel set again.
        screen.SetPixel(1, 2, 15);
        // A step that makes no note of its own still falls under the last one made, until
        // EndNotes.
        screen.OneStep(pc::Change::Palette);
        pc::EndNotes();
        screen.OneStep(pc::Change::Text);
        // Both links are cut while the trace still lives; it is destroyed at the end of this
        // block, and the screen and the listening go on beyond it.
        pc::StopListening(&trace);
        screen.watch = nullptr;
        EXPECT_FALSE(std::filesystem::exists(path)) << "the name is taken only when the trace is whole";
        trace.Finish(screen);
    }
    const std::vector<Json> steps = rasterlab::ReadJsonLines(path);
    ASSERT_EQ(steps.size(), 4u);
    // Steps are counted from 1, unlike the places in the vector.
    EXPECT_EQ(steps[0]["step"].Whole(), 1);
    EXPECT_EQ(steps[0]["change"].text, "pixel");
    EXPECT_EQ(steps[0]["x"].Whole(), 1);
    EXPECT_EQ(steps[0]["y"].Whole(), 2);
    EXPECT_EQ(steps[0]["entry"].Whole(), 15);
    EXPECT_EQ(steps[0]["was"].Whole(), 0);
    EXPECT_FALSE(steps[0]["again"].flag);
    EXPECT_FALSE(steps[0].Has("note"));

    EXPECT_EQ(steps[1]["time"].Whole(), 14);
    EXPECT_TRUE(steps[1]["again"].flag) << "a pixel set to the entry it had says so";
    const Json& note = steps[1]["note"];
    // The quotation marks have to be escaped in the file for the line to be valid JSON, and come
    // back here as they were.
    EXPECT_EQ(note["what"].text, "step \"one\"");
    EXPECT_EQ(note["values"]["i"].number, 1);
    EXPECT_EQ(note["values"]["e before"].number, -0.25);
    EXPECT_TRUE(note["values"]["interchange"].flag);
    EXPECT_EQ(note["values"]["code"].text, "0101");

    EXPECT_EQ(steps[2]["change"].text, "palette");
    EXPECT_EQ(steps[2]["note"]["what"].text, "step \"one\"");
    EXPECT_EQ(steps[3]["change"].text, "text");
    EXPECT_FALSE(steps[3].Has("note")) << "no note after the notes ended";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary left beside it";
}

// A decision that sets nothing (a point behind the horizon) is not lost: the next step lists it.
TEST_F(TraceFile, NotesNoStepCarriedArePassedWithTheNextStep) {
    const std::string path = (dir / "t.jsonl").string();
    {
        pc::Trace trace(path, Clock);
        screen.watch = &trace;
        pc::Listen(&trace);
        // Two notes are replaced before any step comes, so they are passed; the third is in force
        // when the pixel is set and goes out as that step's own note.
        pc::MakeNote("hidden", {{"column", 1}});
        pc::MakeNote("hidden", {{"column", 2}});
        pc::MakeNote("seen", {{"column", 3}});
        screen.SetPixel(3, 0, 15);
        screen.SetPixel(3, 1, 15);
        // Five more than one step may list. The note "seen" is not among the passed, having gone
        // out with the two pixels.
        for (int column = 0; column < int(pc::MostPassedNotes) + 5; ++column)
            pc::MakeNote("hidden", {{"column", column}});
        // Ends the last hidden note before the step, so it counts as passed too. That makes
        // MostPassedNotes + 5 passed notes, of which 5 are left out; were it still in force, it
        // would be the step's own note and only 4 would be.
        pc::EndNotes();
        screen.OneStep(pc::Change::Text);
        pc::StopListening(&trace);
        screen.watch = nullptr;
        trace.Finish(screen);
    }
    const std::vector<Json> steps = rasterlab::ReadJsonLines(path);
    ASSERT_EQ(steps.size(), 3u);
    ASSERT_EQ(steps[0]["passed"].list.size(), 2u);
    EXPECT_EQ(steps[0]["passed"].list[0]["values"]["column"].number, 1);
    EXPECT_EQ(steps[0]["passed"].list[1]["values"]["column"].number, 2);
    EXPECT_EQ(steps[0]["note"]["values"]["column"].number, 3);
    EXPECT_FALSE(steps[1].Has("passed")) << "the note in force was carried, not passed";
    ASSERT_EQ(steps[2]["passed"].list.size(), pc::MostPassedNotes);
    EXPECT_EQ(steps[2]["passed left out"].Whole(), 5);
    EXPECT_FALSE(steps[2].Has("note"));
}

TEST_F(TraceFile, AFolderUnderTheNameIsRefusedAtOnce) {
    std::filesystem::create_directory(dir / "t.jsonl");
    // The constructor itself throws, before any step is traced, so a long run is not made only to
    // fail when the file takes its name at the end.
    EXPECT_THROW(pc::Trace((dir / "t.jsonl").string(), Clock), pc::TraceError);
}

TEST(NoteLine, NamesEachValueAsTheViewShowsIt) {
    // Each kind of value has its own form: whole reals lose the point (10.0 is m=10), 0.1 is short
    // and not the long decimal the double holds, and truth values are spelled out.
    const pc::NoteValue values[] = {{"i", 3},    {"e", 0.5}, {"step", false}, {"code", "1000"},
                                    {"m", 10.0}, {"t", 0.1}, {"u", -1e20}};
    EXPECT_EQ(pc::NoteLine(pc::Note("Bresenham", values)),
              "Bresenham: i=3 e=0.5 step=false code=1000 m=10 t=0.1 u=-1e+20");
    // With no values the colon goes as well.
    EXPECT_EQ(pc::NoteLine(pc::Note("menu", {})), "menu");
}

TEST(NoteListening, NobodyListeningBuildsNoNote) {
    struct Counter : pc::NoteListener {
        int heard = 0;
        void Noted(const pc::Note&) override { ++heard; }
        void NotesEnded() override {}
    } counter;
    pc::MakeNote("unheard", {{"i", 1}});
    pc::Listen(&counter);
    // Were the listener entered twice, the one note made while it listens would be heard twice and
    // the count below would be 2.
    pc::Listen(&counter);  // once only
    pc::MakeNote("heard", {{"i", 1}});
    // Needed before counter goes out of scope, since the listening is not tied to this test's
    // block. One call is enough after the two above.
    pc::StopListening(&counter);
    pc::MakeNote("unheard", {{"i", 2}});
    EXPECT_EQ(counter.heard, 1);
    // With the only listener gone, noting is off again.
    EXPECT_FALSE(pc::Noting());
}

}  // namespace
