// A virtual X server of its own, and the child processes that the window tests and benchmarks
// drive it with (the program under test, xdotool).
#pragma once

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

#include "boundary/tests/window_x_client.h"
#include "testing/child_process.h"

extern char** environ;

namespace xsession {

// Starts argv[0] (looked up on PATH) with extra "NAME=value" settings in dir, its standard
// output and error to the given files unless -1; no child when it cannot.
inline rasterlab::ChildProcess Spawn(const std::vector<std::string>& argv,
                                     const std::vector<std::string>& settings = {}, const std::string& dir = "",
                                     int stdoutFd = -1, int stderrFd = -1) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& s : settings) replaced = replaced || s.substr(0, s.find('=')) == name;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), settings.begin(), settings.end());
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // nothing outlives a test that dies
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        if (stdoutFd >= 0) dup2(stdoutFd, 1);
        if (stderrFd >= 0) dup2(stderrFd, 2);
        execvpe(args[0], args.data(), envp.data());
        _exit(127);
    }
    return rasterlab::ChildProcess(pid);
}

// Runs a command to its end and returns its standard output; nothing when it fails. Quiet:
// its standard error goes nowhere.
inline std::optional<std::string> Output(const std::vector<std::string>& argv,
                                         const std::vector<std::string>& settings = {},
                                         std::chrono::milliseconds within = std::chrono::seconds(10),
                                         bool quiet = false) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const int null = quiet ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    rasterlab::ChildProcess command = Spawn(argv, settings, "", fds[1], null);
    close(fds[1]);
    if (null >= 0) close(null);
    const auto until = std::chrono::steady_clock::now() + within;
    std::string out;
    char buffer[512];
    pollfd p{fds[0], POLLIN, 0};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) break;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        out.append(buffer, size_t(n));
    }
    close(fds[0]);
    if (command.EndWithin(std::chrono::milliseconds(100)) != 0) return std::nullopt;
    return out;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
constexpr bool Sanitized = __has_feature(address_sanitizer);
#else
constexpr bool Sanitized = false;
#endif

// What LeakSanitizer is not to report of the system's libraries: SDL 2.26 never shuts D-Bus
// down (it leaves that to the application, which has no D-Bus of its own here).
constexpr const char* SystemLeaks = "leak:libdbus-1.so\n";

// Settings for a program run in a window from a test; scratchDir takes what the sanitizers
// need to know.
inline std::vector<std::string> WindowProgramSettings(const std::string& display, const std::string& scratchDir) {
    std::vector<std::string> settings{"DISPLAY=" + display, "RASTERLAB_DISPLAY=window"};
    if (Sanitized) {
        const std::string file = scratchDir + "/lsan-system.supp";
        std::ofstream(file) << SystemLeaks;
        const char* lsan = std::getenv("LSAN_OPTIONS");
        settings.push_back(std::string("LSAN_OPTIONS=") + (lsan && *lsan ? std::string(lsan) + ":" : "") +
                           "suppressions=" + file);
    }
    return settings;
}

// Xvfb on a free display number, for as long as this lives.
class VirtualX {
public:
    explicit VirtualX(const std::string& screen = "1600x1200x24") {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("no pipe for Xvfb");
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        server_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"});
        close(fds[1]);
        std::string number;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!server_.Started() || number.empty()) {
            Stop();
            throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
        }
        display_ = ":" + number;
        if (!client_.Connect(display_)) {
            Stop();
            throw std::runtime_error("cannot reach Xvfb on " + display_);
        }
    }
    ~VirtualX() { Stop(); }
    VirtualX(const VirtualX&) = delete;
    VirtualX& operator=(const VirtualX&) = delete;

    const std::string& Display() const { return display_; }
    std::string Setting() const { return "DISPLAY=" + display_; }

    // xdotool on this display; false when it fails.
    bool Xdotool(std::vector<std::string> args) const {
        args.insert(args.begin(), "xdotool");
        return Output(args, {Setting()}).has_value();
    }

    // The window's title once it is expected, or what it is after five seconds.
    std::string TitleBecomes(XClient::Window window, const std::string& expected) const {
        return TitleBegins(window, expected, true);
    }
    // The window's title once it begins with prefix (or is it, whole), or what it is after five
    // seconds.
    std::string TitleBegins(XClient::Window window, const std::string& prefix, bool whole = false) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            std::string title = Output({"xdotool", "getwindowname", std::to_string(window)}, {Setting()}).value_or("");
            if (!title.empty() && title.back() == '\n') title.pop_back();
            const bool wanted = whole ? title == prefix : title.starts_with(prefix);
            if (wanted || std::chrono::steady_clock::now() > until) return title;
            poll(nullptr, 0, 20);
        }
    }

    // The window of process pid once it is visible, and focused; nothing when none shows.
    std::optional<XClient::Window> FocusWindow(pid_t pid) {
        const std::optional<XClient::Window> w = client_.ViewableWindowOf(pid, std::chrono::seconds(10));
        if (!w || !client_.Focus(*w)) return std::nullopt;
        return w;
    }

    // As the title bar's close button asks the window to close.
    bool CloseWindow(XClient::Window w) { return client_.Close(w); }

private:
    void Stop() {
        server_.Signal(SIGTERM);
        server_.EndWithin(std::chrono::seconds(10));
    }

    rasterlab::ChildProcess server_;
    std::string display_;
    XClient client_;
};

}  // namespace xsession
