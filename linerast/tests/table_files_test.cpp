// linerast's step tables as the built program leaves them: whole tables of one run, even with two
// runs at once in the same folder or a disk that fills up, and never a temporary file beside them.
#include <array>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "testing/file_size_limit.h"
#include "testing/program_run.h"

namespace {

using rasterlab::ReadFile;

// In the order the program writes them; Tables uses the same indexes.
const std::array<std::string, 3> TableNames = {"result1.txt", "result.txt", "result2.txt"};
using Tables = std::array<std::string, 3>;

// Two segments long enough that their tables take hundreds of lines each.
const char* const ScriptA = "-300 -200 300 200 5\nx";
// Spans 500 by 440 against 600 by 400 for the other script, so the tables differ in length as well
// as in content.
const char* const ScriptB = "-250 220 250 -220 14\nx";

// Folders a and b take one undisturbed run each as the reference, both takes the simultaneous
// pairs, and full the run that hits the size limit.
struct TableFiles : InTempFolder {
    void SetUp() override {
        for (const char* folder : {"a", "b", "both", "full"}) fs::create_directories(dir / folder);
        for (const char* folder : {"a", "both", "full"}) std::ofstream(dir / folder / "a.txt") << ScriptA;
        for (const char* folder : {"b", "both"}) std::ofstream(dir / folder / "b.txt") << ScriptB;
    }

    static int Linerast(const fs::path& folder, const char* script) {
        return rasterlab::RunBuilt(folder, "linerast", std::string("RASTERLAB_INPUT=") + script);
    }
    static Tables TablesIn(const fs::path& folder) {
        Tables tables;
        for (size_t i = 0; i < TableNames.size(); ++i) tables[i] = ReadFile(folder / TableNames[i]);
        return tables;
    }
    // Lists every name in the folder, so a leftover temporary file shows up as an extra entry.
    static std::set<std::string> Entries(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(TableFiles, TwoRunsAtOnceLeaveEveryTableWhollyOneRuns) {
    ASSERT_EQ(Linerast(dir / "a", "a.txt"), 0);
    ASSERT_EQ(Linerast(dir / "b", "b.txt"), 0);
    const Tables a = TablesIn(dir / "a");
    const Tables b = TablesIn(dir / "b");
    for (size_t i = 0; i < TableNames.size(); ++i) {
        // Guards the test itself: tables must be long enough for two writers to overlap, and must
        // differ between the runs, or a mixture could not be recognised.
        ASSERT_GT(a[i].size(), 10000u) << TableNames[i];
        ASSERT_NE(a[i], b[i]) << TableNames[i];
    }

    const fs::path both = dir / "both";
    const std::set<std::string> expected = {"a.txt",       "b.txt",      "out.txt",    "err.txt",
                                            "result1.txt", "result.txt", "result2.txt"};
    int mixed = 0;
    for (int round = 1; round <= 50; ++round) {
        // std::launch::async forces a thread of its own. Under the default policy the call could
        // be put off until get(), and the two runs would then follow each other instead of
        // overlapping.
        std::future<int> first = std::async(std::launch::async, [&] { return Linerast(both, "a.txt"); });
        const int second = Linerast(both, "b.txt");
        // Both runs must have ended before the tables are read; get() waits for the first.
        ASSERT_EQ(first.get(), 0) << "round " << round;
        ASSERT_EQ(second, 0) << "round " << round;
        const Tables now = TablesIn(both);
        for (size_t i = 0; i < TableNames.size(); ++i) {
            // Judged table by table: result1.txt may come from one run and result.txt from the
            // other, as long as neither file mixes the two.
            const bool whole = now[i] == a[i] || now[i] == b[i];
            mixed += !whole;
            EXPECT_TRUE(whole) << TableNames[i] << " of round " << round << " is neither run's table (" << now[i].size()
                               << " bytes)";
        }
        ASSERT_EQ(Entries(both), expected) << "round " << round;
    }
    EXPECT_EQ(mixed, 0) << "of " << 50 * TableNames.size() << " tables";
}

TEST_F(TableFiles, ATableWhoseWritingFailsLeavesNoPartOfItBehind) {
    const fs::path full = dir / "full";
    std::ofstream(full / "short.txt") << "0 0 8 2 5\nx";
    // A short run first leaves tables that the failing run could damage.
    ASSERT_EQ(Linerast(full, "short.txt"), 0);
    const Tables before = TablesIn(full);
    int code = -1;
    {
        // The short tables take a few hundred bytes, while the first long one exceeds 10000. The
        // inner block keeps the limit to this one run.
        const rasterlab::FileSizeLimit disk(4096);  // the first long table does not fit
        code = Linerast(full, "a.txt");
    }
    EXPECT_EQ(code, 101);
    EXPECT_NE(ReadFile(full / "out.txt").find("Runtime error 101 at"), std::string::npos);
    // The run ends at its first table, so all three files must still be those of the short run,
    // byte for byte.
    EXPECT_EQ(TablesIn(full), before) << "the tables of the earlier run stay whole";
    EXPECT_EQ(Entries(full), (std::set<std::string>{"a.txt", "short.txt", "out.txt", "err.txt", "result1.txt",
                                                    "result.txt", "result2.txt"}));
}

}  // namespace
