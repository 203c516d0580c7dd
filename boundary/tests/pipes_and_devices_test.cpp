// Files of a run that are no plain files, through the built programs: a script, a step table or
// a recording named by a pipe or a device is refused at once, never waited on; a recording that
// cannot be written, or is stopped, leaves the old one. Every run is cut short by `timeout`, so
// that one that waits fails here instead of hanging the tests.
#include <chrono>
#include <set>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "testing/child_process.h"
#include "testing/file_size_limit.h"
#include "testing/program_run.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ends a run that waits, with an exit code of its own (128 + SIGKILL) that no program gives.
const std::string Timeout = " timeout -s KILL 5";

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
    const char* table;  // a named pipe under this table's name
    const char* script;
    std::set<std::string> written;  // the tables before it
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

struct NamedRecording {
    const char* record;
    const char* error;
};

// A recording and a trace are the run's own files: each refused alike.
struct RunFileKind {
    const char* setting;
    const char* word;
};
const RunFileKind RunFileKinds[] = {{"RASTERLAB_RECORD=", "recording"}, {"RASTERLAB_TRACE=", "trace"}};

TEST_F(SpecialFiles, ARecordingOrATraceWhereNoPlainFileIsIsRefusedAtOnce) {
    fs::create_symlink("pipe", dir / "link.gif");
    fs::create_symlink("/dev/null", dir / "null.gif");
    fs::create_symlink("missing/run.gif", dir / "nowhere.gif");
    const NamedRecording cases[] = {
        {"pipe", "pipe: it is a named pipe, not a plain file\n"},
        {"link.gif", "link.gif: it is a named pipe, not a plain file\n"},
        {"null.gif", "null.gif: it is a device, not a plain file\n"},
        {"nowhere.gif", "nowhere.gif: No such file or directory\n"},
        {"snaps", "snaps: Is a directory\n"},
    };
    std::ofstream(dir / "script.txt") << "\n";
    for (const RunFileKind& kind : RunFileKinds) {
        for (const NamedRecording& c : cases) {
            EXPECT_EQ(Run("seedfill", std::string("RASTERLAB_INPUT=script.txt ") + kind.setting + c.record), 64)
                << c.record;
            EXPECT_EQ(Err(), std::string("seedfill: cannot make the ") + kind.word + " " + c.error);
            EXPECT_EQ(Out(), "") << c.record << ": the program never ran";
            EXPECT_LT(took, AtOnce) << c.record;
        }
    }
    EXPECT_TRUE(IsPipe("pipe"));
    EXPECT_EQ(Entries(), (std::set<std::string>{"pipe", "link.gif", "null.gif", "nowhere.gif", "snaps", "script.txt",
                                                "out.txt", "err.txt"}));
}

// A recording or a trace that does not fit on the disk keeps the old one under its name, and the
// run ends as a run with a lost snapshot does.
TEST_F(SpecialFiles, ARecordingOrATraceThatCannotBeWrittenKeepsTheOldOneAndEndsWith64) {
    std::ofstream(dir / "script.txt") << "\n";
    for (const RunFileKind& kind : RunFileKinds) {
        std::ofstream(dir / "run.gif") << "the old file";
        int code = 0;
        {
            const rasterlab::FileSizeLimit disk(20000);  // far less than the file, more than the rest
            code = Run("seedfill", std::string("RASTERLAB_INPUT=script.txt ") + kind.setting + "run.gif");
        }
        EXPECT_EQ(code, 64) << kind.word;
        const std::string err = Err();
        EXPECT_TRUE(err.starts_with(std::string("seedfill: cannot write the ") + kind.word + " run.gif: ")) << err;
        EXPECT_TRUE(err.ends_with(", so the run ends with exit code 64 instead of 0\n")) << err;
        EXPECT_EQ(ReadFile(dir / "run.gif"), "the old file");
        EXPECT_EQ(Entries(), (std::set<std::string>{"pipe", "snaps", "run.gif", "script.txt", "out.txt", "err.txt"}));
    }
}

// Starts the built program headless in the test's folder, standard output and input on
// /dev/null, standard error to err.txt.
rasterlab::ChildProcess Start(const fs::path& folder, const std::string& program,
                              const std::vector<std::string>& settings) {
    const std::string exe = rasterlab::BuiltExe(program);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0 || !freopen("/dev/null", "r", stdin) || !freopen("/dev/null", "w", stdout) ||
            !freopen("err.txt", "w", stderr))
            _exit(127);
        setenv("RASTERLAB_DISPLAY", "headless", 1);
        for (const std::string& s : settings) putenv(const_cast<char*>(s.c_str()));
        alarm(20);
        execl(exe.c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    return rasterlab::ChildProcess(pid);
}

// Whether a file beside name has begun to grow: the recording is being written.
bool Growing(const fs::path& folder, const std::string& name) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        std::error_code ignored;
        const std::string entry = e.path().filename().string();
        if (entry.starts_with(name + ".") && entry.ends_with(".tmp") && fs::file_size(e.path(), ignored) > 0)
            return true;
    }
    return false;
}

// A stop signal while the recording is written ends the run at once with 255; the old
// recording stays under the name, and the run says so.
TEST_F(SpecialFiles, AStopSignalWhileTheRecordingIsWrittenEndsTheRunAtOnce) {
    std::ofstream(dir / "run.gif") << "the old recording";
    std::ofstream(dir / "script.txt") << "\n";
    const std::vector<std::string> settings = {"RASTERLAB_INPUT=script.txt", "RASTERLAB_RECORD=run.gif",
                                               "RASTERLAB_RECORD_STEP=1"};
    rasterlab::ChildProcess run = Start(dir, "seedfill", settings);
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(15);
    while (!Growing(dir, "run.gif") && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const bool writing = Growing(dir, "run.gif");
    run.Signal(SIGTERM);
    const Clock::time_point stopped = Clock::now();
    const int code = run.Wait();
    ASSERT_NE(code, -1);
    EXPECT_TRUE(writing) << "stopped while the recording was written";
    EXPECT_LT(Clock::now() - stopped, std::chrono::milliseconds(100));
    EXPECT_EQ(code, 255);
    EXPECT_EQ(Err(),
              "seedfill: stopped by SIGTERM (exit code 255)\n"
              "seedfill: the recording run.gif is not written, as the run was stopped\n");
    EXPECT_EQ(ReadFile(dir / "run.gif"), "the old recording");
    EXPECT_EQ(Entries(), (std::set<std::string>{"pipe", "snaps", "run.gif", "script.txt", "err.txt"}));
}

}  // namespace
