// The program runner as users meet it, through the built programs: settings and scripts it
// refuses, the run without a display, memory, and the signals that stop a headless run.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "testing/child_process.h"
#include "testing/program_run.h"

namespace {

using rasterlab::BuiltExe;
using rasterlab::Catches;
using rasterlab::ChildProcess;
using rasterlab::RunBuilt;

// One refused start: the built program, its environment settings, the script and the standard
// input it is given, and the complaint it must answer with. The name serves only to label a
// failure in the test's trace.
struct BadStart {
    const char* name;
    const char* program;
    const char* settings;
    // Written before every row, even where the settings don't name script.txt. An empty one still
    // makes an empty file, replacing the script of the row before.
    std::string script;  // written to script.txt
    // A path relative to the test folder, or "&-", the shell's form for closing a descriptor,
    // which gives the run no standard input at all.
    const char* input;   // standard input
    // The ending "..." is for messages that close with a system reason the test leaves open, as
    // with /proc. The newline at the end is left out here, since the test adds it.
    std::string error;   // all of standard error, or how it starts when it ends with "..."
};

// The start shared by the messages for unreadable scripts, after the program's name and before the
// name of the source, which is a file or "standard input".
const std::string Cannot = "cannot read the input script ";

// Each is refused before the program runs, with exit code 64 and one line.
std::vector<BadStart> BadStarts() {
    std::vector<BadStart> rows = {
        {"SnapshotsInAFile", "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=afile", "5\n", "/dev/null",
         "clip3d: RASTERLAB_SNAPSHOTS is not a folder: afile"},
        {"SnapshotsUnderAFile", "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=afile/snaps", "5\n",
         "/dev/null", "clip3d: cannot make the snapshot folder afile/snaps: Not a directory"},
        {"SnapshotsWhereNoFileCanBeMade", "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=/proc", "5\n",
         "/dev/null", "clip3d: cannot write in the snapshot folder /proc: ..."},
        {"InputAFolder", "clip3d", "RASTERLAB_INPUT=folder", "", "/dev/null",
         "clip3d: " + Cannot + "folder: Is a directory"},
        {"InputMissing", "clip3d", "RASTERLAB_INPUT=missing.txt", "", "/dev/null",
         "clip3d: " + Cannot + "missing.txt: No such file or directory"},
        {"InputEndless", "clip3d", "", "", "/dev/zero",
         "clip3d: " + Cannot + "standard input: it is larger than 64 MB"},
        {"InputOver64MB", "clip3d", "RASTERLAB_INPUT=huge.txt", "", "/dev/null",
         "clip3d: " + Cannot + "huge.txt: it is larger than 64 MB"},
        {"StandardInputAFolder", "clip3d", "", "", "folder", "clip3d: " + Cannot + "standard input: Is a directory"},
        {"StandardInputClosed", "clip3d", "", "", "&-", "clip3d: " + Cannot + "standard input: Bad file descriptor"},
        {"AScriptOnStandardInputIsNamedSo", "clip3d", "", "5\n{Foo}", "script.txt",
         "clip3d: the input script standard input, line 2: unknown key {Foo}"},
        {"FramesForMonths", "shade3d", "RASTERLAB_INPUT=script.txt", "{frames 999999999}", "/dev/null",
         "shade3d: the input script script.txt, line 1: the waits and frames add up to more than 24 hours of program time"},
        {"WaitsAddingUpPastADay", "clip3d", "RASTERLAB_INPUT=script.txt", "{wait 50000000}\n5\n{wait 40000000}",
         "/dev/null",
         "clip3d: the input script script.txt, line 3: the waits and frames add up to more than 24 hours of program time"},
        {"SnapWithoutAName", "clip3d", "RASTERLAB_INPUT=script.txt", "5\n{snap}", "/dev/null",
         "clip3d: the input script script.txt, line 2: {snap} needs a name, as in {snap NAME}"},
        {"BytesThatAreNotUtf8", "clip3d", "RASTERLAB_INPUT=script.txt", "5\n\xC3\x28", "/dev/null",
         "clip3d: the input script script.txt, line 2: a byte that is not UTF-8: \\xC3"},
        {"SlowMotionFaster", "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_SLOW=100001", "5\n", "/dev/null",
         "clip3d: RASTERLAB_SLOW must be a speed from 1 to 100000 pixels a second, not 100001"},
        {"SlowMotionStopped", "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_SLOW=0", "5\n", "/dev/null",
         "clip3d: RASTERLAB_SLOW must be a speed from 1 to 100000 pixels a second, not 0"},
        {"SlowMotionInWords", "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_SLOW=fast", "5\n", "/dev/null",
         "clip3d: RASTERLAB_SLOW must be a speed from 1 to 100000 pixels a second, not fast"},
        {"RecordingSpeedStopped", "clip3d",
         "RASTERLAB_INPUT=script.txt RASTERLAB_RECORD=r.gif RASTERLAB_RECORD_SPEED=0", "5\n", "/dev/null",
         "clip3d: RASTERLAB_RECORD_SPEED must be a speed from 1 to 100000 pixels a second, not 0"},
        {"RecordingSpeedFaster", "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_RECORD_SPEED=100001", "5\n",
         "/dev/null", "clip3d: RASTERLAB_RECORD_SPEED must be a speed from 1 to 100000 pixels a second, not 100001"},
        {"RecordingSpeedInWords", "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_RECORD_SPEED=8px", "5\n", "/dev/null",
         "clip3d: RASTERLAB_RECORD_SPEED must be a speed from 1 to 100000 pixels a second, not 8px"},
        {"RecordingHoldNone", "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_RECORD_HOLD=0", "5\n", "/dev/null",
         "clip3d: RASTERLAB_RECORD_HOLD must be milliseconds from 1 to 3000, not 0"},
        {"RecordingHoldTooLong", "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_RECORD_HOLD=3001", "5\n", "/dev/null",
         "clip3d: RASTERLAB_RECORD_HOLD must be milliseconds from 1 to 3000, not 3001"},
        {"NotUtf8InAToken", "clip3d", "RASTERLAB_INPUT=script.txt", "{F\xFF\xFE}", "/dev/null",
         "clip3d: the input script script.txt, line 1: unknown key {F\\xFF\\xFE}"},
    };
    // Permissions hold back only a user who is not the superuser.
    if (geteuid() != 0)
        rows.push_back({"SnapshotsInAReadOnlyFolder", "clip3d",
                        "RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=readonly", "5\n", "/dev/null",
                        "clip3d: cannot write in the snapshot folder readonly: Permission denied"});
    return rows;
}

// Lays out the files and folders that the rows of BadStarts name, afresh for each test. Out and
// Err read what the latest run left in the test folder, so they are of use only once that run has
// ended.
struct Runner : ProgramRun {
    void SetUp() override {
        ProgramRun::SetUp();
        std::ofstream(dir / "afile") << "not a folder";
        fs::create_directories(dir / "folder");
        fs::create_directories(dir / "readonly");
        // This replaces the whole set of permissions: the owner can list and enter the folder but
        // make nothing in it, which gives "Permission denied" to an ordinary user.
        fs::permissions(dir / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
        std::ofstream(dir / "huge.txt");
        // One byte over the limit: 64 MB is 67108864 bytes and the file has 67108865. The line
        // before has to create it, since resize_file works only on a file that exists.
        fs::resize_file(dir / "huge.txt", (64u << 20) + 1);  // sparse: no disk to speak of
    }
    // The stream is a temporary, closed at the end of the statement, so the script is wholly on
    // disk before a run is started. Binary mode keeps bytes that are not UTF-8 as the rows give
    // them.
    void Script(const std::string& text) { std::ofstream(dir / "script.txt", std::ios::binary) << text; }
    std::string Out() { return ReadFile(dir / "out.txt"); }
    std::string Err() { return ReadFile(dir / "err.txt"); }
};

// A plain row must match the whole of standard error, so a second line would fail it. A row ending
// in "..." matches only its start, so the newlines are counted as well to hold it to one line.
TEST_F(Runner, BadSettingsAndScriptsAreRefusedBeforeTheProgramRuns) {
    for (const BadStart& bad : BadStarts()) {
        SCOPED_TRACE(bad.name);
        Script(bad.script);
        EXPECT_EQ(RunBuilt(dir, bad.program, bad.settings, "", bad.input), 64);
        const std::string err = Err();
        const std::string& want = bad.error;
        if (want.ends_with("...")) {
            EXPECT_TRUE(err.starts_with(want.substr(0, want.size() - 3))) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_EQ(err, want + "\n");
        }
        EXPECT_EQ(Out(), "");  // the program never ran
    }
}

// Two snaps in the script and an exact match of standard error show that the warning comes once
// and not for each {snap}. It is no refusal: the run still ends with 0 and the program says its
// goodbye.
TEST_F(Runner, SnapsWithoutASnapshotFolderAreWarnedOfOnceAtStart) {
    Script("{snap a}5\n{snap b}");
    EXPECT_EQ(RunBuilt(dir, "clip3d", "RASTERLAB_INPUT=script.txt"), 0);
    EXPECT_EQ(Err(), "headless: RASTERLAB_SNAPSHOTS is not set, so the script's {snap NAME} pictures are not saved\n");
    EXPECT_NE(Out().find("До свидания"), std::string::npos);
}

// The script asks for no snapshot, so the two files are those of the run's end. Comparing the
// whole set of names also catches any file that checking the folder might leave there.
TEST_F(Runner, AMissingSnapshotFolderIsMade) {
    Script("5\n");
    EXPECT_EQ(RunBuilt(dir, "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=new"), 0) << Err();
    std::set<std::string> files;
    for (const fs::directory_entry& file : fs::directory_iterator(dir / "new")) files.insert(file.path().filename());
    EXPECT_EQ(files, (std::set<std::string>{"end.png", "end.txt"}));  // and no probe left behind
}

TEST_F(Runner, ASnapshotThatCannotBeWrittenEndsTheRunWith64AfterTheProgramsEnd) {
    // Opening a folder for writing fails even for the superuser, so this works where taking away
    // permissions would not. It makes the snaps folder too.
    fs::create_directories(snaps / "lost.png");  // a folder where the picture should go
    // The snap comes before the 5 that takes the program to its end, so the failure happens in the
    // middle of the run. The later end.png shows that one lost picture does not stop the snapshots
    // after it.
    Script("{snap lost}5\n");
    EXPECT_EQ(RunBuilt(dir, "clip3d", "RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=snaps"), 64);
    EXPECT_EQ(Err(),
              "headless: cannot write the snapshot snaps/lost.png: Is a directory\n"
              "headless: 1 snapshot file could not be written, so the run ends with exit code 64 instead of 0\n");
    EXPECT_NE(Out().find("До свидания"), std::string::npos);  // the program went on to its end
    EXPECT_TRUE(fs::exists(snaps / "end.png"));
}

TEST_F(Runner, ATenMegabyteScriptRunsInAHundredMegabytes) {
    // The first line alone takes the program to its end, yet all that follows must still be read
    // and checked. Each added line is 42 bytes, the ж counting two, so 10 MB makes about 250
    // thousand lines of eight keys and commands each. Some two million items within 100 MB leave
    // about 50 bytes for each.
    std::string script = "5\n";
    while (script.size() < (10u << 20)) script += "{Left}{down A}{wait 1}ж{up A}x{frames 1}\n";
    Script(script);
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves far more address space than the run uses.
    const int code = RunBuilt(dir, "clip3d", "RASTERLAB_INPUT=script.txt");
#else
    const int code = rasterlab::RunBuiltWithin(100, dir, "clip3d", "RASTERLAB_INPUT=script.txt");
#endif
    EXPECT_EQ(code, 0) << Err();
    EXPECT_NE(Out().find("До свидания"), std::string::npos);
}

// The exit code of a child process that ends within a few seconds or is made to (-1).
int WaitForExit(ChildProcess& child) { return child.EndWithin(std::chrono::seconds(10)).value_or(-1); }

// Starts the built program headless in the current folder with standard input and output on
// the given descriptors (closed here) and standard error to err.txt.
ChildProcess StartHeadless(const std::string& program, int input, int output, const char* script) {
    // The child takes the descriptors over before the program replaces it. From fork to execl it
    // changes only its own copy of the environment, so the tests that follow are not touched.
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        // Truncating matters where a test starts several runs in a loop: each finds err.txt empty,
        // and the exact match sees only its own line.
        dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        setenv("RASTERLAB_DISPLAY", "headless", 1);
        // With a null script the setting is not made here, and the program is left to read its
        // script from standard input.
        if (script) setenv("RASTERLAB_INPUT", script, 1);
        execl(BuiltExe(program).c_str(), program.c_str(), nullptr);
        // Reached only if the program could not be started. _exit skips the exit handlers and
        // buffered output copied from the test process, and 127 is none of the codes the tests
        // expect.
        _exit(127);
    }
    // The child has its own copies. If the test kept the writing end of an output pipe open,
    // reading that pipe would never come to its end.
    close(input);
    close(output);
    return ChildProcess(pid);
}

// A signal and the name by which the program's last line must call it.
struct Stop {
    const char* name;
    int signal;
};
const Stop Stops[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};

TEST_F(Runner, StopSignalsEndAHeadlessRunWith255AndOneLine) {
    // The menu comes again after every wrong choice: far more transcript than a pipe holds. The
    // run blocks on its full output until the signal has been sent, so it cannot end first.
    std::string script;
    // Only wrong choices and no 5, so the script never asks the program to end.
    for (int i = 0; i < 20000; ++i) script += "x\nk";
    Script(script);
    for (const Stop& stop : Stops) {
        SCOPED_TRACE(stop.name);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const int output = out[0];
        ChildProcess run = StartHeadless("clip3d", open("/dev/null", O_RDONLY), out[1], "script.txt");
        pollfd started{output, POLLIN, 0};
        // Waits up to 10 seconds for the first output without reading it. Reading here would make
        // room in the pipe and let the run go on before the signal is sent.
        ASSERT_EQ(poll(&started, 1, 10000), 1);  // the program runs: its signals are caught
        run.Signal(stop.signal);
        // Emptying the pipe frees a run that is blocked writing, so that it can act on the signal
        // and end. It must come after the signal and before the wait for the exit.
        rasterlab::ReadUntilQuiet(output, 10000);
        close(output);
        // A run that had to be ended by force gives -1, which as an int is distinct from 255.
        EXPECT_EQ(WaitForExit(run), 255);
        EXPECT_EQ(Err(), std::string("headless: stopped by ") + stop.name + " (exit code 255)\n");
    }
}

TEST_F(Runner, StopSignalsEndARunWaitingForItsScript) {
    for (const Stop& stop : Stops) {
        SCOPED_TRACE(stop.name);
        int in[2];
        ASSERT_EQ(pipe(in), 0);
        const int typing = in[1];  // kept open: the script never ends
        ChildProcess run = StartHeadless("clip3d", in[0], open("/dev/null", O_WRONLY), nullptr);
        // There is no first output to wait for here, as the program has not started, so the test
        // asks whether the process catches the signal yet. A signal sent sooner would kill it by
        // default, with no line written. 1000 tries of 5 ms give it about 5 seconds.
        for (int tries = 0; tries < 1000 && !Catches(run.Pid(), stop.signal); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        run.Signal(stop.signal);
        EXPECT_EQ(WaitForExit(run), 255);
        close(typing);
        // The line begins with the program's name and not "headless", as it does once the program
        // is running.
        EXPECT_EQ(Err(), std::string("clip3d: stopped by ") + stop.name + " (exit code 255)\n");
    }
}

// The code is the program's own, -1 if it had to be ended by force, or -2 if no terminal could be
// made.
struct TerminalRun {
    int code;
    std::string output;  // what the terminal showed
};

// Runs the built program with a terminal for its standard input, output and error, as from a
// shell with no display: settings are NAME=VALUE pairs, typed goes to the terminal.
TerminalRun RunInTerminal(const std::string& program, const std::vector<std::string>& settings,
                          const std::string& typed) {
    int terminal = -1;
    // The child gets the new terminal as its standard input, output and error; the test holds the
    // other end, where it types and reads.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) return {-2, ""};
    ChildProcess run(pid);
    if (pid == 0) {
        // The tests may themselves be run from a desktop or with these set, and any of them could
        // change how the program chooses its display or script. They are cleared before the
        // settings are added, so a case can put one back.
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "RASTERLAB_DISPLAY", "RASTERLAB_INPUT"})
            unsetenv(name);
        // putenv keeps the pointer and makes no copy. The strings outlive their use, since
        // settings lasts until execl replaces the process.
        for (const std::string& s : settings) putenv(const_cast<char*>(s.c_str()));
        execl(BuiltExe(program).c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    // If the typing did not all go in, the run is ended at once, so that it doesn't wait for keys
    // that never come.
    if (!typed.empty() && write(terminal, typed.data(), typed.size()) != ssize_t(typed.size())) run.Kill();
    // Read before waiting for the exit, since a program with much to say would block on a full
    // terminal, and before closing, since that hangs up the terminal on a run still going.
    std::string output = rasterlab::ReadUntilQuiet(terminal, 10000);
    close(terminal);
    return {WaitForExit(run), output};
}

TEST_F(Runner, WithNoDisplayATerminalIsToldHowToRunHeadless) {
    const TerminalRun run = RunInTerminal("linerast", {}, "");
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.output.starts_with("linerast: no display found")) << run.output;
    EXPECT_NE(run.output.find("RASTERLAB_DISPLAY=headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--help"), std::string::npos) << run.output;
    // A terminal normally turns each newline into a carriage return and a newline, so the test
    // looks for parts and counts newlines instead of comparing the whole text.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

TEST_F(Runner, WithNoDisplayAScriptSettingRunsHeadless) {
    Script("5\n");
    // RASTERLAB_DISPLAY is unset and nothing is typed, so the script setting alone must choose the
    // headless run and supply its keys.
    const TerminalRun run = RunInTerminal("clip3d", {"RASTERLAB_INPUT=" + (dir / "script.txt").string()}, "");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("До свидания"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("no display"), std::string::npos) << run.output;
}

}  // namespace
