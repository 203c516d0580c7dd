// Files of a run that are no plain files, through the built programs: a script or a step table
// named by a pipe or a device is refused at once, never waited on. Every run is cut short by `timeout`, so
// that one that waits fails here instead of hanging the tests.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "testing/program_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ends a run that waits, with an exit code of its own (128 + SIGKILL) that no program gives.
const std::string Timeout = " timeout -s KILL 5";
constexpr int TimedOut = 137;

struct SpecialFiles : ProgramRun {
    void SetUp() override {
        ProgramRun::SetUp();
        ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    }
    // Runs the built program; the time it took is kept.
    int Run(const std::string& program, const std::string& settings) {
        const Clock::time_point start = Clock::now();
        const int code = rasterlab::RunBuilt(dir, program, settings + Timeout);
        took = Clock::now() - start;
        return code;
    }
    std::string Err() { return ReadFile(dir / "err.txt"); }
    std::string Out() { return ReadFile(dir / "out.txt"); }
    bool IsPipe(const char* name) {
        struct stat info {};
        return lstat((dir / name).c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    }
    std::set<std::string> Entries() {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
        return names;
    }
    Clock::duration took{};
};

// Quick enough for a loaded machine, far short of the timeout.
constexpr auto AtOnce = std::chrono::seconds(2);

struct NamedScript {
    const char* input;
    const char* error;
};

TEST_F(SpecialFiles, AScriptThatIsNoPlainFileIsRefusedAtOnce) {
    fs::create_symlink("pipe", dir / "link");
    const NamedScript cases[] = {
        {"pipe", "linerast: cannot read the input script pipe: it is a named pipe, not a plain file\n"},
        {"link", "linerast: cannot read the input script link: it is a named pipe, not a plain file\n"},
        {"/dev/zero", "linerast: cannot read the input script /dev/zero: it is a device, not a plain file\n"},
    };
    for (const NamedScript& c : cases) {
        EXPECT_EQ(Run("linerast", std::string("RASTERLAB_INPUT=") + c.input), 64) << c.input;
        EXPECT_EQ(Err(), c.error);
        EXPECT_EQ(Out(), "") << c.input << ": the program never ran";
        EXPECT_LT(took, AtOnce) << c.input;
    }
}

struct TablePipe {
    const char* program;
    const char* table;   // a named pipe under this table's name
    const char* script;
    std::set<std::string> written;   // the tables before it
};

// A table where a named pipe is ends the program with access denied when the table is opened,
// headless as in the window, and the pipe is left as it was.
TEST_F(SpecialFiles, ATableWhereANamedPipeIsEndsTheProgramWithAccessDenied) {
    const TablePipe cases[] = {
        {"linerast", "result1.txt", "0 0 8 2 5\nx", {}},
        {"linerast", "result.txt", "0 0 8 2 5\nx", {"result1.txt"}},
        {"circrast", "result4.txt", "\nx", {}},
    };
    for (const TablePipe& c : cases) {
        for (const std::string& name : Entries())
            if (name != "snaps") fs::remove(dir / name);
        std::ofstream(dir / "script.txt") << c.script;
        ASSERT_EQ(mkfifo((dir / c.table).c_str(), 0644), 0);
        EXPECT_EQ(Run(c.program, "RASTERLAB_INPUT=script.txt"), 5) << c.table;
        EXPECT_NE(Out().find("Runtime error 5 at"), std::string::npos) << Out();
        EXPECT_LT(took, AtOnce) << c.table;
        EXPECT_TRUE(IsPipe(c.table)) << c.table;
        std::set<std::string> left = c.written;
        left.insert({"snaps", "script.txt", "out.txt", "err.txt", c.table});
        EXPECT_EQ(Entries(), left) << c.table << ": the tables before it, and nothing beside any";
    }
}

}  // namespace
