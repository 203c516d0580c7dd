// circrast on the emulated device: the circle's pixels, its step table byte for byte, the two
// waits and the table that cannot be made.
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <utility>

#include "boundary/pc/text.h"
#include "circrast/program.h"
#include "testing/program_run.h"

namespace {

// Written out rather than taken from circrast::Colour, so a change of the program's colour fails
// these tests.
constexpr uint8_t Yellow = 14;

// Title, heading and 48 rows: four images for the start and for each of 11 moves. Move 1 reaches
// (1, 8), which gives x = 240 + 1 and 240 - 1 at y = 248, then the same at y = 232. Pass 6 makes
// two moves and so has eight rows.
const std::string Table = pc::CP("ок") + "p" + pc::CP("ужность (240 240  8)\r\n") + pc::CP("шаг") +
                          "  x    y\r\n"
                          "0   240  248\r\n"
                          "0   240  248\r\n"
                          "0   240  232\r\n"
                          "0   240  232\r\n"
                          "1   241  248\r\n"
                          "1   239  248\r\n"
                          "1   241  232\r\n"
                          "1   239  232\r\n"
                          "2   242  248\r\n"
                          "2   238  248\r\n"
                          "2   242  232\r\n"
                          "2   238  232\r\n"
                          "3   243  247\r\n"
                          "3   237  247\r\n"
                          "3   243  233\r\n"
                          "3   237  233\r\n"
                          "4   244  247\r\n"
                          "4   236  247\r\n"
                          "4   244  233\r\n"
                          "4   236  233\r\n"
                          "5   245  246\r\n"
                          "5   235  246\r\n"
                          "5   245  234\r\n"
                          "5   235  234\r\n"
                          "6   246  245\r\n"
                          "6   234  245\r\n"
                          "6   246  235\r\n"
                          "6   234  235\r\n"
                          "6   247  244\r\n"
                          "6   233  244\r\n"
                          "6   247  236\r\n"
                          "6   233  236\r\n"
                          "7   247  243\r\n"
                          "7   233  243\r\n"
                          "7   247  237\r\n"
                          "7   233  237\r\n"
                          "8   248  242\r\n"
                          "8   232  242\r\n"
                          "8   248  238\r\n"
                          "8   232  238\r\n"
                          "9   248  241\r\n"
                          "9   232  241\r\n"
                          "9   248  239\r\n"
                          "9   232  239\r\n"
                          "10   248  240\r\n"
                          "10   232  240\r\n"
                          "10   248  240\r\n"
                          "10   232  240\r\n";

// Pairs are (x, y), the same order the tests use for Images, so the sets compare directly.
std::set<std::pair<int, int>> PixelsOf(const pc::Screen& s, uint8_t colour) {
    std::set<std::pair<int, int>> found;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            if (s.Pixel(x, y) == colour) found.insert({x, y});
    return found;
}

// Whether the program has the table open (it is written beside its name until closed), how
// much of it is under its name, and how many files of its name and beside it there are.
struct TableState {
    bool open = false;
    // Stays -1 while no file has the final name, which keeps that case apart from an empty file of
    // size 0.
    long size = -1;
    int files = 0;
};

// Matches by prefix, so a working file whose name only begins with the table's name counts too.
bool OfTheTable(const fs::path& path) { return path.filename().string().starts_with("result4.txt"); }

// Looks at this process's own descriptors through /proc, so it works only where the program under
// test runs inside the test process, and on Linux.
TableState TableNow() {
    TableState state;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const fs::path target = fs::read_symlink(fd.path(), ec);
        // Pipes and sockets have link targets with no folder part, so the parent comparison drops
        // them.
        if (!ec && target.parent_path() == fs::current_path() && OfTheTable(target)) state.open = true;
    }
    for (const auto& entry : fs::directory_iterator(".")) state.files += OfTheTable(entry.path());
    std::error_code ec;
    // The error code overload does not throw when the file is missing, an expected state while the
    // table is being written.
    const auto size = fs::file_size("result4.txt", ec);
    if (!ec) state.size = long(size);
    return state;
}

// The headless frontend, noting the table's state when the program first waits for a line
// and when it first polls for a key.
class TableWatch : public pc::Frontend {
public:
    explicit TableWatch(std::unique_ptr<pc::Frontend> inner) : inner_(std::move(inner)) {}

    std::optional<pc::KeyEvent> LookAtKeyboard(pc::Look why, const pc::Screen& s) override {
        // The state is taken before the call is passed on, so the inner frontend has not yet
        // answered with a key. Only the first look of each kind is kept; later ones would
        // overwrite the moment the test asks about.
        if (why == pc::Look::Wait && !atEnter) atEnter = TableNow();
        if (why == pc::Look::Poll && !atKey) atKey = TableNow();
        return inner_->LookAtKeyboard(why, s);
    }
    void PassTime(uint32_t ms, const pc::Screen& s) override { inner_->PassTime(ms, s); }
    void Frame(const pc::Screen& s) override { inner_->Frame(s); }
    void Drawing(const pc::Screen& s) override { inner_->Drawing(s); }
    void Ending(const pc::Screen& s, int code) override { inner_->Ending(s, code); }
    bool GraphicsAvailable() const override { return inner_->GraphicsAvailable(); }
    uint64_t Now() const override { return inner_->Now(); }
    void Transcript(const std::string& t) override { inner_->Transcript(t); }
    void Notice(const std::string& n) override { inner_->Notice(n); }

    std::optional<TableState> atEnter;
    std::optional<TableState> atKey;

private:
    std::unique_ptr<pc::Frontend> inner_;
};

using CircrastProgram = ProgramRun;

TEST_F(CircrastProgram, WritesItsStepTableByteForByte) {
    // The newline satisfies ReadLn and the x ends the KeyPressed loop; without both the run would
    // not finish with 0.
    EXPECT_EQ(Run(&circrast::Program, "\nx"), 0);
    EXPECT_EQ(ReadFile("result4.txt"), Table);
}

TEST_F(CircrastProgram, ReplacesAnOldTable) {
    // The old content is longer than the 714 bytes of the new table, so writing over it without
    // truncating would leave a tail of z's. The temporary stream closes at the end of this
    // statement, before the run starts.
    std::ofstream("result4.txt") << std::string(5000, 'z');
    EXPECT_EQ(Run(&circrast::Program, "\nx"), 0);
    EXPECT_EQ(ReadFile("result4.txt"), Table);
}

TEST_F(CircrastProgram, DrawsTheCentreAndTheImagesInYellowAndNothingElse) {
    EXPECT_EQ(Run(&circrast::Program, "\nx"), 0);
    // Built with the program's own step functions, so this checks the drawing; the shape itself is
    // checked in the step tests. The centre and 48 images make 49 settings, less 4 repeats on the
    // axes: 45.
    std::set<std::pair<int, int>> expected{{240, 240}};
    for (const circrast::Step& s : circrast::QuadrantSteps(8))
        for (const circrast::Point& p : circrast::Images(s, {240, 240})) expected.insert({p.x, p.y});
    const pc::Screen& screen = pc::TheScreen();
    ASSERT_EQ(screen.mode, pc::Mode::Vga640x480x16) << "the graphics screen stays up";
    EXPECT_EQ(PixelsOf(screen, Yellow), expected);
    EXPECT_EQ(expected.size(), 45u) << "the images of the points on the axes coincide in pairs";
    long lit = 0;
    // Counts every colour but 0, which catches stray drawing that a search for yellow alone would
    // miss.
    for (uint8_t p : screen.pixels) lit += p != 0;
    EXPECT_EQ(lit, 45) << "nothing else is drawn or echoed";
}

TEST_F(CircrastProgram, TheTableIsClosedOnlyAfterEnter) {
    auto watch = std::make_unique<TableWatch>(
        pc::MakeHeadless({"\n{wait 5}x", snaps.string(), &transcript, &notices, true}));
    // Refers to the object, not the pointer, so it still works after ownership moves to the
    // machine below.
    TableWatch& seen = *watch;
    pc::StartMachine(std::move(watch));
    EXPECT_EQ(pc::RunBody(&circrast::Program), 0);
    // Must be an ASSERT: the lines below dereference both optionals.
    ASSERT_TRUE(seen.atEnter && seen.atKey);
    EXPECT_TRUE(seen.atEnter->open) << "still open while Enter is awaited";
    EXPECT_EQ(seen.atEnter->size, -1) << "not under its name before it is whole";
    EXPECT_FALSE(seen.atKey->open) << "closed before the key is polled";
    EXPECT_EQ(seen.atKey->size, long(Table.size()));
    EXPECT_EQ(seen.atKey->files, 1) << "nothing is left beside it";
}

TEST_F(CircrastProgram, WaitsForEnterThenForAKey) {
    // With an empty script the run stops in ReadLn; the script must supply a newline to get
    // further.
    EXPECT_EQ(Run(&circrast::Program, ""), 124) << "waits for Enter";
    EXPECT_NE(notices.str().find("waits"), std::string::npos);
    EXPECT_EQ(Run(&circrast::Program, "abc"), 124) << "other keys go into the line";
    EXPECT_EQ(Run(&circrast::Program, "abc\n"), 124) << "the line is taken; the key is still to come";
    EXPECT_NE(notices.str().find("polls"), std::string::npos);
    // The last run never got its key, yet the table is whole, because Close comes before the key
    // loop.
    EXPECT_EQ(ReadFile("result4.txt"), Table);
    // The loop in Program has an empty body, so the 60000 ms before Esc have to pass inside
    // KeyPressed.
    EXPECT_EQ(Run(&circrast::Program, "\n{wait 60000}{Esc}"), 0);
    EXPECT_GE(ProgramTime(), 60000u) << "the poll passes program time";
}

TEST_F(CircrastProgram, ATableThatCannotBeMadeEndsItBeforeAnyDrawing) {
    // A directory holding the table's name makes Rewrite fail. That comes after the graphics start
    // and before the centre pixel, hence graphics mode with no yellow.
    fs::create_directory("result4.txt");
    EXPECT_EQ(Run(&circrast::Program, ""), 5) << "access denied, reported at once without a wait";
    EXPECT_NE(transcript.str().find("Runtime error 5 at"), std::string::npos) << transcript.str();
    const pc::Screen& screen = pc::TheScreen();
    EXPECT_EQ(screen.mode, pc::Mode::Vga640x480x16) << "in graphics mode";
    EXPECT_TRUE(PixelsOf(screen, Yellow).empty());
    EXPECT_TRUE(fs::is_directory("result4.txt"));
}

TEST_F(CircrastProgram, EndsWithCodeOneWhenTheGraphicsCannotStart) {
    // The false makes the graphics start fail, which ends the program before TraceCircle can
    // create the table.
    EXPECT_EQ(Run(&circrast::Program, "\nx", false), 1);
    EXPECT_FALSE(fs::exists("result4.txt")) << "nothing is written";
    EXPECT_EQ(transcript.str(), "");
}

TEST_F(CircrastProgram, RunsAsItsExecutable) {
    std::string out, err;
    // The first snapshot is taken before Enter, the second after it, while the program waits for
    // the Space.
    EXPECT_EQ(RunExecutable("circrast", "{snap traced}\n{snap closed}{wait 1000}{Space}", out, err), 0) << err;
    EXPECT_EQ(ReadFile(dir / "result4.txt"), Table);
    const pc::Image traced = Snapshot("traced");
    ASSERT_EQ(traced.width, 640);
    // Pixels lie row by row, so (x, y) is at y * 640 + x; this one is (240, 248), the lowest point
    // of the circle.
    EXPECT_EQ(traced.index[size_t(248 * 640 + 240)], Yellow);
    EXPECT_EQ(traced.index[size_t(240 * 640 + 240)], Yellow) << "the centre";
    EXPECT_EQ(traced.index[size_t(240 * 640 + 241)], 0);
    // Comparing whole images shows that neither closing the table nor the last key changes the
    // picture.
    EXPECT_EQ(Snapshot("closed").index, traced.index);
    EXPECT_EQ(Snapshot("end").index, traced.index);
}

}  // namespace
