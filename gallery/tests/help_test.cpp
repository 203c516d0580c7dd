// Every program's --help has the one shape, names every exit code the program can give (those the
// README's "Exit codes" gives it) and the settings that apply to it.
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/program_run.h"

namespace {

// Runs each program with --help and checks the text's layout, exit codes and settings. Help's
// SetUp captures the output anew for each test, as whole text and as lines. The expected exit
// codes come from the README's tables, which TableAfter cuts into cells and ReadmeExits gathers
// for one program, so help and README have to change together. The line searches return the number
// of lines when nothing matches, and their callers compare with that.
struct Program {
    const char* name;
    bool graphicsUnit;  // RASTERLAB_GRAPHICS applies
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside Program.
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

const Program Programs[] = {
    {"linerast", true}, {"circrast", true}, {"seedfill", true}, {"scale2d", true},  {"rotate2d", true},
    {"clip2d", true},   {"horizon", true},  {"clip3d", true},   {"shade3d", false},
};

// A newline at the end adds no empty line, and empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The whole line must match, unlike LineWith, which takes the first line that contains the part.
size_t Find(const std::vector<std::string>& lines, const std::string& line) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return lines.size();
}

size_t LineWith(const std::vector<std::string>& lines, const std::string& part) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos) return i;
    return lines.size();
}

// The numbers a line names before its first quotation mark.
std::set<int> NumbersIn(const std::string& line) {
    std::set<int> numbers;
    // Without a quotation mark find gives npos, and substr then keeps the whole line.
    std::istringstream words(line.substr(0, line.find('"')));
    for (std::string word; words >> word;)
        if (std::isdigit(static_cast<unsigned char>(word[0]))) numbers.insert(std::stoi(word));
    return numbers;
}

// The codes of the rows "  N    reason" after "Exit codes:", up to the blank line, in their order.
std::vector<int> ExitCodeRows(const std::vector<std::string>& lines) {
    std::vector<int> codes;
    // If the heading is absent, the start is already past the end and no codes are returned.
    for (size_t i = Find(lines, "Exit codes:") + 1; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string row = lines[i];
        // The digit must stand right after two spaces, so a continuation line indented further is
        // skipped.
        if (row.size() > 2 && row.compare(0, 2, "  ") == 0 && std::isdigit(static_cast<unsigned char>(row[2])))
            codes.push_back(std::stoi(row.substr(2)));
    }
    return codes;
}

// The cells of the table rows ("| a | b |") that follow the line heading, up to the first line
// that is no row.
std::vector<std::vector<std::string>> TableAfter(const std::vector<std::string>& lines, const std::string& heading) {
    std::vector<std::vector<std::string>> rows;
    // The 2 steps over the heading and the Markdown separator line below it.
    for (size_t i = Find(lines, heading) + 2; i < lines.size() && lines[i].starts_with("| "); ++i) {
        std::vector<std::string> cells;
        std::istringstream row(lines[i].substr(2));
        // "| 0 | done |" gives "0" and " done": spaces are trimmed at the end only, so a later
        // cell keeps its leading one.
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell.substr(0, cell.find_last_not_of(' ') + 1));
        rows.push_back(cells);
    }
    return rows;
}

// The numbers of a README cell, leaving out what stands in parentheses.
std::set<int> NumbersOfCell(const std::string& cell) {
    std::string bare;
    int depth = 0;
    for (const char c : cell) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        // Everything but a digit outside parentheses becomes a space, since the extraction below
        // would stop at the first other character. "200, 201 (not 3)" gives 200 and 201.
        bare += depth == 0 && std::isdigit(static_cast<unsigned char>(c)) ? c : ' ';
    }
    std::set<int> numbers;
    std::istringstream words(bare);
    for (int n; words >> n;) numbers.insert(n);
    return numbers;
}

// What the README's "Exit codes" says a program can end with: the codes of every demo, and
// the run-time errors of its own.
struct DocumentedExits {
    std::set<int> everyProgramsCodes, runtimeErrors;
};

DocumentedExits ReadmeExits(const std::string& program) {
    const std::vector<std::string> readme = Lines(rasterlab::ReadFile(fs::path(RASTERLAB_SOURCE_DIR) / "README.md"));
    DocumentedExits exits;
    for (const auto& row : TableAfter(readme, "| code | meaning |"))
        exits.everyProgramsCodes.insert(std::stoi(row.at(0)));
    bool named = false;
    for (const auto& row : TableAfter(readme, "| demo | run-time errors |")) {
        // The backquotes make the name match whole, so a name that is only part of another demo's
        // does not count.
        if (row.at(0).find("`" + program + "`") == std::string::npos) continue;
        named = true;
        exits.runtimeErrors = NumbersOfCell(row.at(1));
    }
    // A program without run-time errors needs a row too, which tells an empty set from a forgotten
    // program.
    EXPECT_TRUE(named) << program << " has a row in the README's table of run-time errors";
    return exits;
}

// A fatal failure in SetUp keeps the test body from running, so the tests can read lines_[0]
// without checking for it.
class Help : public InTempFolder, public ::testing::WithParamInterface<Program> {
protected:
    void SetUp() override {
        ASSERT_EQ(rasterlab::RunBuilt(dir, GetParam().name, "", "--help"), 0);
        text_ = rasterlab::ReadFile(dir / "out.txt");
        lines_ = Lines(text_);
        ASSERT_FALSE(lines_.empty());
    }

    std::string text_;
    std::vector<std::string> lines_;
};

TEST_P(Help, OpensWithWhatItShowsThenKeysFilesExitCodesAndSettings) {
    const std::string opening = std::string(GetParam().name) + ": ";
    EXPECT_EQ(lines_[0].compare(0, opening.size(), opening), 0) << lines_[0];
    EXPECT_GT(lines_[0].size(), opening.size() + 10) << "says what it shows";

    // Starting at 0 reserves the first line for the opening; each heading must then stand below
    // the one before.
    size_t previous = 0;
    for (const char* heading : {"Keys:", "Files:", "Exit codes:", "Settings:"}) {
        const size_t at = Find(lines_, heading);
        ASSERT_LT(at, lines_.size()) << heading;
        EXPECT_GT(at, previous) << heading << " out of order";
        EXPECT_TRUE(lines_[at - 1].empty()) << heading << " starts a section";
        EXPECT_FALSE(at + 1 < lines_.size() && lines_[at + 1].empty()) << heading << " is empty";
        previous = at;
    }
}

TEST_P(Help, NamesEveryExitCodeItCanGiveAndNoOther) {
    const DocumentedExits documented = ReadmeExits(GetParam().name);
    // If the README's table were not found the set would be empty, and this stops the test there
    // with a clear message.
    ASSERT_TRUE(documented.everyProgramsCodes.contains(0)) << "the README's table of every demo's codes";
    std::set<int> expected = documented.everyProgramsCodes;
    expected.insert(documented.runtimeErrors.begin(), documented.runtimeErrors.end());

    const std::vector<int> rows = ExitCodeRows(lines_);
    EXPECT_EQ(std::set<int>(rows.begin(), rows.end()), expected);
    // The sets above ignore order, so the order is checked on the rows themselves.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    // The note on the run-time error report names exactly the program's run-time errors.
    const size_t note = LineWith(lines_, "Run-time error");
    // With no run-time errors the note must be absent, which LineWith reports as the number of
    // lines.
    if (documented.runtimeErrors.empty()) {
        EXPECT_EQ(note, lines_.size());
    } else {
        ASSERT_LT(note, lines_.size());
        EXPECT_EQ(NumbersIn(lines_[note]), documented.runtimeErrors) << lines_[note];
    }
}

TEST_P(Help, NamesTheSettingsThatApplyAndTheWindowKeys) {
    const size_t settings = Find(lines_, "Settings:");
    // The equals sign keeps "RASTERLAB_RECORD=" from matching the line of
    // "RASTERLAB_RECORD_STEP=".
    for (const char* setting :
         {"RASTERLAB_DISPLAY=", "RASTERLAB_INPUT=", "RASTERLAB_SNAPSHOTS=", "RASTERLAB_RECORD=",
          "RASTERLAB_RECORD_STEP=", "RASTERLAB_RECORD_SPEED=", "RASTERLAB_RECORD_HOLD=", "RASTERLAB_SLOW="}) {
        const size_t at = LineWith(lines_, setting);
        EXPECT_LT(at, lines_.size()) << setting;
        // LineWith gives the first mention, so a setting already named above the heading fails
        // here.
        EXPECT_GT(at, settings) << setting;
    }
    // This holds both ways: shade3d's help must not mention the setting at all.
    EXPECT_EQ(text_.find("RASTERLAB_GRAPHICS") != std::string::npos, GetParam().graphicsUnit);
    EXPECT_NE(text_.find("rasterlab-" + std::string(GetParam().name) + "-N.png"), std::string::npos);
    for (const char* key :
         {"F12", "Alt+Enter", "Ctrl+Break", "Alt+M", "Alt+S", "Alt+Up", "Alt+Down", "Alt+P", "Alt+N", "Alt+R"})
        EXPECT_NE(text_.find(key), std::string::npos) << key;
}

// The program's name becomes the end of the test's name, so it may hold only letters, digits and
// underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Demos, Help, ::testing::ValuesIn(Programs),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
