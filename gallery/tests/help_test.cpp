// Every program's --help has the one shape, names every exit code the program can give and the
// settings that apply to it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/program_run.h"

namespace {

struct Program {
    const char* name;
    std::set<int> runtimeErrors;
    bool graphicsUnit;   // RASTERLAB_GRAPHICS applies
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

// What each program can raise, from what it does: writing a step table (3 path not found, 5 access
// denied, 101 disk write error), reading data.txt (2 file not found, 3, 5, 100 disk read error),
// reading a number at the console under the check (106), rounding beyond 32 bits (207), taking the
// frame buffer (203).
const Program Programs[] = {
    {"linerast", {3, 5, 101, 106}, true}, {"circrast", {3, 5, 101}, true}, {"seedfill", {}, true},
    {"scale2d", {106, 207}, true},        {"rotate2d", {}, true},          {"clip2d", {2, 3, 5, 100, 106}, true},
    {"horizon", {}, true},                {"clip3d", {207}, true},         {"shade3d", {203}, false},
};

// 0 normal end, 1 graphics or no display, 64 bad arguments, 74 transcript lost, 124 script used up,
// 255 closed or signalled.
const std::set<int> EveryProgramsCodes = {0, 1, 64, 74, 124, 255};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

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
    std::istringstream words(line.substr(0, line.find('"')));
    for (std::string word; words >> word;)
        if (std::isdigit(static_cast<unsigned char>(word[0]))) numbers.insert(std::stoi(word));
    return numbers;
}

// The codes of the rows "  N    reason" after "Exit codes:", up to the blank line, in their order.
std::vector<int> ExitCodeRows(const std::vector<std::string>& lines) {
    std::vector<int> codes;
    for (size_t i = Find(lines, "Exit codes:") + 1; i < lines.size() && !lines[i].empty(); ++i) {
        const std::string row = lines[i];
        if (row.size() > 2 && row.compare(0, 2, "  ") == 0 && std::isdigit(static_cast<unsigned char>(row[2])))
            codes.push_back(std::stoi(row.substr(2)));
    }
    return codes;
}

class Help : public InTempFolder, public ::testing::WithParamInterface<Program> {
protected:
    void SetUp() override {
        ASSERT_EQ(rasterlab::RunBuilt(dir, GetParam().name, "", "--help"), 0);
        text = rasterlab::ReadFile(dir / "out.txt");
        lines = Lines(text);
        ASSERT_FALSE(lines.empty());
    }

    std::string text;
    std::vector<std::string> lines;
};

TEST_P(Help, OpensWithWhatItShowsThenKeysFilesExitCodesAndSettings) {
    const std::string opening = std::string(GetParam().name) + ": ";
    EXPECT_EQ(lines[0].compare(0, opening.size(), opening), 0) << lines[0];
    EXPECT_GT(lines[0].size(), opening.size() + 10) << "says what it shows";

    size_t previous = 0;
    for (const char* heading : {"Keys:", "Files:", "Exit codes:", "Settings:"}) {
        const size_t at = Find(lines, heading);
        ASSERT_LT(at, lines.size()) << heading;
        EXPECT_GT(at, previous) << heading << " out of order";
        EXPECT_TRUE(lines[at - 1].empty()) << heading << " starts a section";
        EXPECT_FALSE(at + 1 < lines.size() && lines[at + 1].empty()) << heading << " is empty";
        previous = at;
    }
}

TEST_P(Help, NamesEveryExitCodeItCanGiveAndNoOther) {
    const Program& program = GetParam();
    std::set<int> expected = EveryProgramsCodes;
    expected.insert(program.runtimeErrors.begin(), program.runtimeErrors.end());

    const std::vector<int> rows = ExitCodeRows(lines);
    EXPECT_EQ(std::set<int>(rows.begin(), rows.end()), expected);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    // The note on the run-time error report names exactly the program's run-time errors.
    const size_t note = LineWith(lines, "Run-time error");
    if (program.runtimeErrors.empty()) {
        EXPECT_EQ(note, lines.size());
    } else {
        ASSERT_LT(note, lines.size());
        EXPECT_EQ(NumbersIn(lines[note]), program.runtimeErrors) << lines[note];
    }
}

TEST_P(Help, NamesTheSettingsThatApplyAndTheWindowKeys) {
    const size_t settings = Find(lines, "Settings:");
    for (const char* setting : {"RASTERLAB_DISPLAY=", "RASTERLAB_INPUT=", "RASTERLAB_SNAPSHOTS=", "RASTERLAB_RECORD=",
                                "RASTERLAB_RECORD_STEP=", "RASTERLAB_SLOW="}) {
        const size_t at = LineWith(lines, setting);
        EXPECT_LT(at, lines.size()) << setting;
        EXPECT_GT(at, settings) << setting;
    }
    EXPECT_EQ(text.find("RASTERLAB_GRAPHICS") != std::string::npos, GetParam().graphicsUnit);
    EXPECT_NE(text.find("rasterlab-" + std::string(GetParam().name) + "-N.png"), std::string::npos);
    for (const char* key : {"F12", "Alt+Enter", "Ctrl+Break", "Alt+M", "Alt+S", "Alt+Up", "Alt+Down", "Alt+P", "Alt+N"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

INSTANTIATE_TEST_SUITE_P(Demos, Help, ::testing::ValuesIn(Programs),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
