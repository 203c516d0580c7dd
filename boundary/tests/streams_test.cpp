// The standard streams and the signals of a run, through the built programs: closed streams, a
// transcript that cannot be written, a file size limit, stop signals in every state, and a
// headless run asked for at a terminal.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "boundary/pc/graph.h"
#include "boundary/pc/stop.h"
#include "testing/child_process.h"
#include "testing/program_run.h"

namespace {

using Clock = std::chrono::steady_clock;
using rasterlab::BuiltExe;
using rasterlab::Catches;
using rasterlab::ChildProcess;
using std::chrono::milliseconds;

// How a forked run's standard streams are set up: output is a descriptor of the caller's for
// standard output, or -1 for none; closed lists the streams left closed.
struct Streams {
    int output = -1;
    std::vector<int> closed = {};
    rlim_t fileLimit = RLIM_INFINITY;  // bytes
};

// Starts the built program headless in folder with the settings (NAME=VALUE), standard input
// from /dev/null and standard error to err.txt there, but for the streams left closed. The
// signals a shell leaves at their defaults are at their defaults.
ChildProcess StartRun(const fs::path& folder, const std::string& program, const std::vector<std::string>& settings,
                      const Streams& streams) {
    const pid_t pid = fork();
    if (pid != 0) return ChildProcess(pid);
    if (chdir(folder.c_str()) != 0) _exit(126);
    dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
    dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), STDERR_FILENO);
    if (streams.output >= 0) dup2(streams.output, STDOUT_FILENO);
    else close(STDOUT_FILENO);
    for (int fd : streams.closed) close(fd);
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{streams.fileLimit, streams.fileLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    setenv("RASTERLAB_DISPLAY", "headless", 1);
    for (const std::string& s : settings) putenv(const_cast<char*>(s.c_str()));
    execl(BuiltExe(program).c_str(), program.c_str(), nullptr);
    _exit(127);
}

// The exit code of a child of ours, 128 + the signal that ended it, or -1 when it has not
// ended within ten seconds (it is then killed).
int AwaitExit(ChildProcess& run) { return run.EndWithin(std::chrono::seconds(10)).value_or(-1); }

int RunToEnd(const fs::path& folder, const std::string& program, const std::vector<std::string>& settings,
             const Streams& streams) {
    ChildProcess run = StartRun(folder, program, settings, streams);
    return AwaitExit(run);
}

// The write end of a pipe whose reader has gone.
int ClosedPipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    close(ends[0]);
    return ends[1];
}

// The files a run left in its folder, but its standard streams and its script.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& f : fs::directory_iterator(folder)) {
        const std::string name = f.path().filename();
        if (name != "out.txt" && name != "err.txt" && name != "script.txt") files[name] = rasterlab::ReadFile(f.path());
    }
    return files;
}

struct Streamed : InTempFolder {
    // A folder of its own for each run, with the script in it.
    fs::path Folder(const std::string& name, const std::string& script) {
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        std::ofstream(folder / "script.txt", std::ios::binary) << script;
        return folder;
    }
    static std::string Err(const fs::path& folder) { return rasterlab::ReadFile(folder / "err.txt"); }
    // The run with its transcript in out.txt, as it should be.
    static int Reference(const fs::path& folder, const std::string& program, const std::vector<std::string>& settings) {
        const int out = open((folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int code = RunToEnd(folder, program, settings, {out});
        close(out);
        return code;
    }
};

const std::vector<std::string> Scripted = {"RASTERLAB_INPUT=script.txt"};

TEST_F(Streamed, AClosedStandardStreamTakesNoFileOfTheRun) {
    const std::vector<std::string> recorded = {"RASTERLAB_INPUT=script.txt", "RASTERLAB_RECORD=circle.gif"};
    const fs::path reference = Folder("reference", "\nx");
    ASSERT_EQ(Reference(reference, "circrast", recorded), 0) << Err(reference);
    const struct {
        const char* name;
        std::vector<int> closed;  // beside standard output
    } rows[] = {{"output", {}}, {"all three", {STDIN_FILENO, STDERR_FILENO}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path folder = Folder(row.name, "\nx");
        EXPECT_EQ(RunToEnd(folder, "circrast", recorded, {-1, row.closed}), 0) << Err(folder);
        EXPECT_EQ(FilesOf(folder), FilesOf(reference));  // the table and the recording as they are
    }
}

// Every program: a transcript that cannot be written ends the run with 74, once it has gone
// on to its end with its files whole; a run that writes no transcript loses nothing.
TEST_F(Streamed, ATranscriptLostInAClosedPipeIsSaidAndTheRunEndsWith74) {
    const std::string scripts = std::string(RASTERLAB_SOURCE_DIR) + "/gallery/scripts/";
    for (const char* program :
         {"linerast", "circrast", "seedfill", "scale2d", "rotate2d", "clip2d", "horizon", "clip3d", "shade3d"}) {
        SCOPED_TRACE(program);
        const std::string script = rasterlab::ReadFile(scripts + program + ".txt");
        const fs::path reference = Folder(std::string(program) + "-reference", script);
        const fs::path folder = Folder(program, script);
        for (const fs::path& f : {reference, folder}) fs::copy_file(scripts + "../clip2d.data.txt", f / "data.txt");
        ASSERT_EQ(Reference(reference, program, Scripted), 0) << Err(reference);
        const bool transcript = !rasterlab::ReadFile(reference / "out.txt").empty();
        const int pipe = ClosedPipe();
        EXPECT_EQ(RunToEnd(folder, program, Scripted, {pipe}), transcript ? 74 : 0);
        close(pipe);
        EXPECT_EQ(FilesOf(folder), FilesOf(reference));
        const std::string lost =
            "headless: cannot write the transcript on standard output: Broken pipe; the run "
            "goes on and ends with exit code 74\n";
        EXPECT_EQ(Err(folder), Err(reference) + (transcript ? lost : ""));
    }
}

TEST_F(Streamed, ATranscriptLostOnAFullDiskEndsWith74) {
    const fs::path reference = Folder("reference", "\nx");
    ASSERT_EQ(Reference(reference, "circrast", Scripted), 0);
    const fs::path folder = Folder("full", "\nx");
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_EQ(RunToEnd(folder, "circrast", Scripted, {full}), 74);
    close(full);
    EXPECT_EQ(FilesOf(folder), FilesOf(reference));
    EXPECT_EQ(Err(folder),
              "headless: cannot write the transcript on standard output: No space left on device; "
              "the run goes on and ends with exit code 74\n");
}

TEST_F(Streamed, HelpThatCannotBeWrittenEndsWith74) {
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    const int pipe = ClosedPipe();
    for (int output : {full, pipe}) {
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(output, STDOUT_FILENO);
            dup2(open("/dev/null", O_WRONLY | O_CLOEXEC), STDERR_FILENO);
            std::signal(SIGPIPE, SIG_DFL);
            execl(BuiltExe("linerast").c_str(), "linerast", "--help", nullptr);
            _exit(127);
        }
        ChildProcess help(pid);
        EXPECT_EQ(AwaitExit(help), 74) << output;
    }
    close(full);
    close(pipe);
}

// A table that passes the file size limit is the documented disk write error, and no part of
// it stays behind.
TEST_F(Streamed, AFileSizeLimitGivesTheDiskWriteErrorAndLeavesNoTemporaryFile) {
    const fs::path folder = Folder("limited", "\nx");
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    EXPECT_EQ(RunToEnd(folder, "circrast", Scripted, {null, {}, 300}), 101);
    close(null);
    EXPECT_EQ(FilesOf(folder), (std::map<std::string, std::string>{}));
    EXPECT_EQ(Err(folder), "Runtime error 101 at 0000:0000.\n");
}

struct Stop {
    const char* name;
    int signal;
};
const Stop Stops[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};

// How long a stopped run may take to end: far less than any state it could be in lasts, and
// room for a loaded machine.
constexpr milliseconds StopBound{1000};

// A run of ten thousand snapshots takes seconds; a stop signal ends it at once, whether the
// program still runs or has ended and its last snaps are being taken.
TEST_F(Streamed, AStopSignalEndsABurstOfSnapshotsAtOnce) {
    std::string burst;
    for (int i = 1; i <= 10000; ++i) burst += "{snap s" + std::to_string(i) + "}";
    for (const std::string& script : {burst + "5\n", "5\n" + burst}) {
        for (const Stop& stop : Stops) {
            SCOPED_TRACE(stop.name + std::string(script.starts_with("5") ? " after the end" : " before the end"));
            const fs::path folder = Folder(stop.name, script);
            const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
            ChildProcess run = StartRun(folder, "clip3d", {"RASTERLAB_INPUT=script.txt", "RASTERLAB_SNAPSHOTS=."},
                                        {null});
            close(null);
            for (const auto until = Clock::now() + std::chrono::seconds(10);
                 !fs::exists(folder / "s1.png") && Clock::now() < until;)
                poll(nullptr, 0, 1);
            const auto sent = Clock::now();
            run.Signal(stop.signal);
            EXPECT_EQ(AwaitExit(run), 255);
            EXPECT_LT(Clock::now() - sent, StopBound);
            EXPECT_EQ(Err(folder), std::string("headless: stopped by ") + stop.name + " (exit code 255)\n");
            fs::remove_all(folder);
        }
    }
}

// How many bytes a child of ours has read so far.
uint64_t BytesRead(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string line; std::getline(io, line);)
        if (line.starts_with("rchar:")) return std::stoull(line.substr(6));
    return 0;
}

// A script of 50 MB takes a good part of a second to read through before the run.
TEST_F(Streamed, AStopSignalEndsTheReadingOfALongScript) {
    std::string script;
    while (script.size() < (50u << 20)) script += "{Left}{down A}{wait 1}x{up A}x{frames 1}\n";
    const fs::path folder = Folder("long", script);
    const size_t size = script.size();
    script.clear();
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    ChildProcess run = StartRun(folder, "clip3d", Scripted, {null});
    close(null);
    // Once its signals are caught and the whole script is in, it reads the script through.
    for (const auto until = Clock::now() + std::chrono::seconds(10);
         !(Catches(run.Pid(), SIGTERM) && BytesRead(run.Pid()) >= size) && Clock::now() < until;)
        poll(nullptr, 0, 1);
    const auto sent = Clock::now();
    run.Signal(SIGTERM);
    EXPECT_EQ(AwaitExit(run), 255);
    EXPECT_LT(Clock::now() - sent, milliseconds(100));
    EXPECT_EQ(Err(folder), "clip3d: stopped by SIGTERM (exit code 255)\n");
}

// A program that draws large and never looks at the keyboard: circles far larger than the
// screen, each a long computation of points to clip.
void DrawWithoutLooking() {
    pc::StartGraphicsOrExit();
    for (;;) pc::Circle(320, 240, 60000);
}

TEST_F(Streamed, AStopSignalEndsAProgramThatDrawsWithoutLooking) {
    for (const Stop& stop : Stops) {
        SCOPED_TRACE(stop.name);
        int drawing[2];
        ASSERT_EQ(pipe(drawing), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            pc::WatchStopSignals();
            pc::StartMachine(pc::MakeHeadless({"", "", nullptr, nullptr, true}));
            if (write(drawing[1], "d", 1) != 1) _exit(126);  // its signals are caught from here on
            _exit(pc::RunBody(DrawWithoutLooking));
        }
        ChildProcess run(pid);
        close(drawing[1]);
        char started = 0;
        EXPECT_EQ(read(drawing[0], &started, 1), 1);
        close(drawing[0]);
        const auto sent = Clock::now();
        run.Signal(stop.signal);
        EXPECT_EQ(AwaitExit(run), 255);
        EXPECT_LT(Clock::now() - sent, milliseconds(100));
    }
}

// Asked for headless with no script but the terminal, a program says what it needs instead of
// reading the terminal until Ctrl+D.
TEST_F(Streamed, HeadlessAtATerminalWithoutAScriptSaysSoAndEndsWith1) {
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    ChildProcess run(pid);
    if (pid == 0) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "RASTERLAB_INPUT"}) unsetenv(name);
        setenv("RASTERLAB_DISPLAY", "headless", 1);
        execl(BuiltExe("clip3d").c_str(), "clip3d", nullptr);
        _exit(127);
    }
    const std::string shown = rasterlab::ReadUntilQuiet(terminal, 3000);
    close(terminal);
    EXPECT_EQ(AwaitExit(run), 1);
    EXPECT_EQ(shown,
              "clip3d: a headless run needs a script: give one in RASTERLAB_INPUT or on standard input (not "
              "a terminal); see --help.\r\n");
}

// A run refused before it starts leaves no snapshot folder it made.
TEST_F(Streamed, ARefusedRunLeavesNoSnapshotFolder) {
    const fs::path folder = Folder("refused", "{Foo}");
    std::ofstream(folder / "good.txt") << "5\n";
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    EXPECT_EQ(RunToEnd(folder, "clip3d", {"RASTERLAB_INPUT=script.txt", "RASTERLAB_SNAPSHOTS=new"}, {null}), 64);
    EXPECT_FALSE(fs::exists(folder / "new"));
    EXPECT_EQ(RunToEnd(folder, "clip3d",
                       {"RASTERLAB_INPUT=good.txt", "RASTERLAB_SNAPSHOTS=new", "RASTERLAB_RECORD=no/such/folder.gif"},
                       {null}),
              64);
    EXPECT_FALSE(fs::exists(folder / "new"));
    close(null);
}

}  // namespace
