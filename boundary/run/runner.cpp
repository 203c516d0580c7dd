// The runner of the desktop's programs: the arguments, the settings, and the window or a headless
// script as the frontend. (The browser's runner is the page's: frontends/web.cpp.)
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <new>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "boundary/formats/recording.h"
#include "boundary/formats/trace.h"
#include "boundary/frontends/headless.h"
#include "boundary/frontends/slow_motion.h"
#include "boundary/frontends/window_module.h"
#include "boundary/pc/beside.h"
#include "boundary/pc/fonts.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/stop.h"
#include "boundary/run/help.h"
#include "boundary/run/program.h"

namespace pc {

namespace {

std::string Setting(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Bad arguments or settings stop the program before it starts, with the usage exit code, which
// no run-time error number shares.
constexpr int UsageError = 64;
// A script is read whole before the run; anything longer is no script.
constexpr size_t LargestScript = size_t(64) << 20;

// Why the run cannot start: said on one line, with the exit code it ends with.
struct Refusal {
    std::string why;
    int code = UsageError;
};

struct Settings {
    std::string display, input, snapshots, graphics, record, trace;
    uint64_t recordStep = 0;                                // 0: the recording picks its own
    std::optional<RecordedArea> recordArea = std::nullopt;  // the whole screen
    int64_t slowSpeed = 0;                                  // the window's slow motion from the start; 0: off
    uint32_t recordSpeed = 0;                               // 0: a recording's drawn frames at their own pace
    uint32_t recordHoldMs = 0;                              // the least a recording shows a held sight
};

// A step of a recording: a count of pixel writes, 1 to 999,999,999.
uint64_t RecordStep(const std::string& text) {
    const bool digits = !text.empty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), ::isdigit);
    if (!digits || std::stoul(text) == 0)
        throw Refusal{"RASTERLAB_RECORD_STEP must be a count of pixel writes from 1 to 999999999, not " + text};
    return std::stoul(text);
}

// The part of the screen a recording keeps: X,Y,WIDTH,HEIGHT within 640x480.
RecordedArea RecordArea(const std::string& text) {
    const Refusal bad{"RASTERLAB_RECORD_AREA must be X,Y,WIDTH,HEIGHT of a part of the 640x480 screen, not " + text};
    RecordedArea a;
    int* parts[] = {&a.x, &a.y, &a.width, &a.height};
    size_t at = 0;
    for (size_t k = 0; k < 4; ++k) {
        const size_t end = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, end - at);
        if (part.empty() || part.size() > 3 || !std::all_of(part.begin(), part.end(), ::isdigit)) throw bad;
        *parts[k] = std::stoi(part);
        if ((k < 3) != (end < text.size())) throw bad;
        at = end + 1;
    }
    if (a.width < 1 || a.height < 1 || a.x + a.width > 640 || a.y + a.height > 480) throw bad;
    return a;
}

// The speed of slow motion, or of a recording's drawing: pixels a second, 1 to 100,000.
int64_t Speed(const std::string& name, const std::string& text) {
    const bool digits = !text.empty() && text.size() <= 6 && std::all_of(text.begin(), text.end(), ::isdigit);
    if (!digits || std::stol(text) < slow::SlowestSpeed || std::stol(text) > slow::FastestSpeed)
        throw Refusal{name + " must be a speed from 1 to 100000 pixels a second, not " + text};
    return std::stol(text);
}

// The least a recording shows each sight the program was held on: 1 to 3000 milliseconds.
uint32_t RecordHold(const std::string& text) {
    const bool digits = !text.empty() && text.size() <= 4 && std::all_of(text.begin(), text.end(), ::isdigit);
    if (!digits || std::stoul(text) == 0 || std::stoul(text) > Recording::LongestHoldMs)
        throw Refusal{"RASTERLAB_RECORD_HOLD must be milliseconds from 1 to 3000, not " + text};
    return uint32_t(std::stoul(text));
}

Settings ReadSettings() {
    Settings s{Setting("RASTERLAB_DISPLAY"),  Setting("RASTERLAB_INPUT"),  Setting("RASTERLAB_SNAPSHOTS"),
               Setting("RASTERLAB_GRAPHICS"), Setting("RASTERLAB_RECORD"), Setting("RASTERLAB_TRACE")};
    if (s.display != "" && s.display != "window" && s.display != "headless")
        throw Refusal{"RASTERLAB_DISPLAY must be window or headless, not " + s.display};
    if (s.graphics != "" && s.graphics != "on" && s.graphics != "off")
        throw Refusal{"RASTERLAB_GRAPHICS must be on or off, not " + s.graphics};
    if (std::getenv("RASTERLAB_RECORD_STEP")) s.recordStep = RecordStep(Setting("RASTERLAB_RECORD_STEP"));
    if (std::getenv("RASTERLAB_RECORD_AREA")) s.recordArea = RecordArea(Setting("RASTERLAB_RECORD_AREA"));
    if (std::getenv("RASTERLAB_SLOW")) s.slowSpeed = Speed("RASTERLAB_SLOW", Setting("RASTERLAB_SLOW"));
    if (std::getenv("RASTERLAB_RECORD_SPEED"))
        s.recordSpeed = uint32_t(Speed("RASTERLAB_RECORD_SPEED", Setting("RASTERLAB_RECORD_SPEED")));
    if (std::getenv("RASTERLAB_RECORD_HOLD")) s.recordHoldMs = RecordHold(Setting("RASTERLAB_RECORD_HOLD"));
    return s;
}

// The files a run writes of itself besides the program's own: made before it starts, so that a
// name that cannot be written refuses the run.
struct RunFiles {
    std::unique_ptr<Recording> recording;
    std::unique_ptr<Trace> trace;
};

uint64_t ProgramTime() { return TheFrontend().Now(); }

RunFiles MakeRunFiles(const Settings& settings) {
    RunFiles files;
    try {
        if (!settings.record.empty())
            files.recording = std::make_unique<Recording>(settings.record, settings.recordStep, settings.recordArea,
                                                          settings.recordSpeed, settings.recordHoldMs);
        if (!settings.trace.empty()) files.trace = std::make_unique<Trace>(settings.trace, ProgramTime);
    } catch (const std::runtime_error& e) {
        throw Refusal{e.what()};
    }
    return files;
}

// While on, the files see every step, and the trace hears the notes; they are watched from the
// machine's start, before the view, so that they see each step before the view holds the
// program on it.
void Watch(RunFiles& files, bool on) {
    Machine& m = TheMachine();
    ScreenWatch* const watches[] = {files.recording.get(), files.trace.get()};
    for (ScreenWatch* w : watches) {
        if (!w) continue;
        if (on) m.watches.Add(m.screen, w);
        else m.watches.Remove(m.screen, w);
    }
    if (!files.trace) return;
    if (on) Listen(files.trace.get());
    else StopListening(files.trace.get());
}

// How long a read of the script waits before it looks for a stop signal again.
constexpr int StopLatencyMs = 100;

// Waits until fd has something to read; a stop signal ends the wait and the run.
void AwaitInput(int fd) {
    pollfd ready{fd, POLLIN, 0};
    for (;;) {
        if (StopSignal() != 0) throw Refusal{StopNotice(), 255};
        const int n = poll(&ready, 1, StopLatencyMs);
        if (n > 0 || (n < 0 && errno != EINTR)) return;
    }
}

Refusal CannotRead(const std::string& name, const std::string& why) {
    return Refusal{"cannot read the input script " + name + ": " + why};
}

// Reads all of fd as the script named name, up to the largest script.
std::string ReadScript(int fd, const std::string& name) {
    struct stat st {};
    if (fstat(fd, &st) != 0) throw CannotRead(name, std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw CannotRead(name, std::strerror(EISDIR));
    const Refusal tooLarge = CannotRead(name, "it is larger than 64 MB");
    if (S_ISREG(st.st_mode) && uint64_t(st.st_size) > LargestScript) throw tooLarge;
    std::string text(S_ISREG(st.st_mode) ? size_t(st.st_size) + 1 : 0, '\0');
    size_t used = 0;
    for (;;) {
        if (used == text.size()) {
            if (used > LargestScript) throw tooLarge;
            text.resize(std::min(std::max(2 * used, size_t(1) << 16), LargestScript + 1));
        }
        AwaitInput(fd);
        const ssize_t n = read(fd, text.data() + used, text.size() - used);
        if (n > 0) used += size_t(n);
        else if (n == 0) break;
        else if (errno != EINTR) throw CannotRead(name, std::strerror(errno));
    }
    text.resize(used);
    return text;
}

std::string ReadInputScript(const Settings& settings, bool standardInputOpen) {
    if (settings.input.empty()) {
        if (!standardInputOpen) throw CannotRead("standard input", std::strerror(EBADF));
        return ReadScript(STDIN_FILENO, "standard input");
    }
    // Only a plain file is a named script: the open never waits for a pipe's writer.
    const int fd = open(settings.input.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw CannotRead(settings.input, std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat st {};
    if (fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        throw CannotRead(settings.input, "it is " + KindOfFile(st.st_mode) + ", not a plain file");
    return ReadScript(fd, settings.input);
}

// The snapshot folder this run made, if it made one: a run refused after all leaves none behind.
std::string madeSnapshotFolder;

// The snapshot folder is made when missing, and must take files before the run starts.
void PrepareSnapshotFolder(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT || mkdir(folder.c_str(), 0777) != 0)
            throw Refusal{"cannot make the snapshot folder " + folder + ": " + std::strerror(errno)};
        madeSnapshotFolder = folder;
    } else if (!S_ISDIR(st.st_mode)) {
        throw Refusal{"RASTERLAB_SNAPSHOTS is not a folder: " + folder};
    }
    std::string probe = folder + "/.rasterlab-probe-XXXXXX";
    const int fd = mkstemp(probe.data());
    if (fd < 0) throw Refusal{"cannot write in the snapshot folder " + folder + ": " + std::strerror(errno)};
    close(fd);
    unlink(probe.c_str());
}

void RemoveMadeSnapshotFolder() {
    if (!madeSnapshotFolder.empty()) rmdir(madeSnapshotFolder.c_str());
}

std::unique_ptr<Frontend> MakeHeadlessRun(const Settings& settings, bool graphicsAvailable, bool standardInputOpen) {
    HeadlessOptions options{"", settings.snapshots, &std::cout, &std::cerr, graphicsAvailable};
    options.script = ReadInputScript(settings, standardInputOpen);
    std::unique_ptr<Frontend> headless;
    try {
        headless = MakeHeadless(std::move(options));
    } catch (const ScriptError& e) {
        throw Refusal{"the input script " + (settings.input.empty() ? "standard input" : settings.input) + ", " +
                      e.message};
    } catch (const ProgramExit& e) {
        throw Refusal{StopNotice(), e.code};
    }
    if (!settings.snapshots.empty()) PrepareSnapshotFolder(settings.snapshots);
    return headless;
}

// Whether a headless run would wait for a script typed at the terminal.
bool ScriptFromTerminal(const Settings& settings, bool standardInputOpen) {
    return settings.input.empty() && standardInputOpen && isatty(STDIN_FILENO);
}

// The window when one can be had; else headless, unless the window was asked for or headless
// would read a script from the terminal that a user meant to run a window from.
std::unique_ptr<Frontend> MakeFrontend(const ProgramInfo& info, const Settings& settings, bool standardInputOpen) {
    if (settings.display == "headless" && ScriptFromTerminal(settings, standardInputOpen))
        throw Refusal{
            "a headless run needs a script: give one in RASTERLAB_INPUT or on standard input (not a "
            "terminal); see --help.",
            1};
    if (settings.display != "headless") {
        std::string whyNot;
        if (std::unique_ptr<Frontend> window = LoadWindow(info.name, whyNot, settings.slowSpeed)) return window;
        const std::string howToRunHeadless =
            ". To run headless, set RASTERLAB_DISPLAY=headless and give a script in "
            "RASTERLAB_INPUT or on standard input; see --help.";
        if (settings.display == "window")
            throw Refusal{
                "no display found - " + whyNot + ", and RASTERLAB_DISPLAY=window asks for a window" + howToRunHeadless,
                1};
        if (ScriptFromTerminal(settings, standardInputOpen))
            throw Refusal{"no display found - " + whyNot + howToRunHeadless, 1};
    }
    return MakeHeadlessRun(settings, settings.graphics != "off", standardInputOpen);
}

// A recording or a trace is written when the run ends, unless a stop signal ends it (the old
// file under the name stays); one that cannot be written is said, and the run ends with the code
// of a lost snapshot.
template <class File>
int FinishFile(const ProgramInfo& info, File* file, int code) {
    if (!file) return code;
    const bool toldStopped = code == 255 && StopSignal() != 0;  // by the frontend, as it ended the program
    try {
        file->Finish(TheScreen());
        return code;
    } catch (const typename File::Stopped& e) {
        if (!toldStopped) std::cerr << info.name << ": " << StopNotice() << "\n";
        std::cerr << info.name << ": " << e.what() << "\n";
        return 255;
    } catch (const typename File::Error& e) {
        std::cerr << info.name << ": " << e.what() << ", so the run ends with exit code " << UsageError
                  << " instead of " << code << "\n";
        return UsageError;
    }
}

// The run, started again in the same frontend each time the frontend asks (RestartRun), with
// a fresh machine and a fresh recording.
int RunOnMachine(const ProgramInfo& info, std::unique_ptr<Frontend> frontend, const Settings& settings, RunFiles files,
                 void (*body)()) {
    int code;
    for (;;) {
        StartMachine(std::move(frontend));
        TheMachine().graphicsOff = settings.graphics == "off";
        Watch(files, true);
        try {
            code = RunBody(body);
            break;
        } catch (const FontMissing& e) {
            std::cerr << info.name << ": " << e.what << "\n";
            code = 1;
            break;
        } catch (const RestartRun&) {
            frontend = std::move(TheMachine().frontend);
        }
        Watch(files, false);
        files = {};
        try {
            files = MakeRunFiles(settings);
        } catch (const Refusal& r) {
            std::cerr << info.name << ": " << r.why << "\n";
            return r.code;
        }
    }
    Watch(files, false);
    code = FinishFile(info, files.recording.get(), code);
    code = FinishFile(info, files.trace.get(), code);
    std::cout.flush();
    TheMachine().frontend.reset();
    return code;
}

// A closed standard stream would hand its number to the first file the run opens: a table or a
// recording would take the transcript. Each closed one reads and writes nothing instead.
void FillClosedStandardStreams() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

// A closed pipe or a file size limit makes the write fail, which the run says and outlives,
// instead of ending it with no word and its files half written.
void IgnoreWriteSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

int PrintHelpOnStandardOutput(const ProgramInfo& info) {
    PrintHelp(info, std::cout);
    std::cout.flush();
    if (std::cout) return 0;
    std::cerr << info.name << ": cannot write the help on standard output\n";
    return LostTranscriptExit;
}

}  // namespace

int RunProgram(const ProgramInfo& info, int argc, char** argv, void (*body)()) {
    // Taken before anything can open a file in its place.
    const bool standardInputOpen = fcntl(STDIN_FILENO, F_GETFD) != -1;
    FillClosedStandardStreams();
    IgnoreWriteSignals();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return PrintHelpOnStandardOutput(info);
    if (argc > 1) {
        std::cerr << info.name << ": takes no arguments: " << argv[1] << " (try --help)\n";
        return UsageError;
    }
    WatchStopSignals();
    Settings settings;
    std::unique_ptr<Frontend> frontend;
    RunFiles files;
    try {
        settings = ReadSettings();
        frontend = MakeFrontend(info, settings, standardInputOpen);
        files = MakeRunFiles(settings);
    } catch (const Refusal& r) {
        RemoveMadeSnapshotFolder();
        std::cerr << info.name << ": " << r.why << "\n";
        return r.code;
    } catch (const std::bad_alloc&) {
        RemoveMadeSnapshotFolder();
        std::cerr << info.name << ": not enough memory for the input script\n";
        return UsageError;
    }
    return RunOnMachine(info, std::move(frontend), settings, std::move(files), body);
}

}  // namespace pc
