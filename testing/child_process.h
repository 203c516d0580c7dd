// A child process that a test or a benchmark started, and the one owner of its process id. Once
// the child has been reaped its id is free, and on a busy machine soon another process's: so a
// reaped child is never signalled again, and its exit status is kept for whoever asks later.
// Only the process that started it signals it: a forked copy of its owner holds the number but
// cannot know whether the child has been reaped.
#pragma once

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace rasterlab {

class ChildProcess {
public:
    ChildProcess() = default;
    // pid as fork returned it to the parent; -1 (a failed fork) is no child at all.
    explicit ChildProcess(pid_t pid) : pid_(pid), parent_(getpid()) {}
    // A child still running is killed and reaped: nothing a test starts outlives it.
    ~ChildProcess() { Kill(); }
    ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }
    ChildProcess& operator=(ChildProcess&& other) noexcept {
        if (this != &other) {
            Kill();
            pid_ = std::exchange(other.pid_, -1);
            parent_ = other.parent_;
            reaped_ = std::exchange(other.reaped_, false);
            code_ = other.code_;
        }
        return *this;
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The child's id, to look it up by (its window, /proc); -1 when there is no child.
    pid_t Pid() const { return pid_; }
    bool Started() const { return pid_ > 0; }

    // Its exit code once it has ended (128 + the signal's number when a signal ended it, -1
    // when there is no child or its status was lost); nothing while it runs. Never waits.
    std::optional<int> Poll() { return Reap(WNOHANG); }

    // Poll, waiting up to within for the end; nothing when it still runs then.
    std::optional<int> WaitFor(std::chrono::milliseconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        for (;;) {
            if (const std::optional<int> code = Poll()) return code;
            if (std::chrono::steady_clock::now() >= until) return std::nullopt;
            poll(nullptr, 0, 2);
        }
    }

    // The exit code, waiting for the end however long it takes.
    int Wait() { return *Reap(0); }

    // WaitFor, and a child that has not ended by then is killed: nothing then.
    std::optional<int> EndWithin(std::chrono::milliseconds within) {
        const std::optional<int> code = WaitFor(within);
        if (!code) Kill();
        return code;
    }

    // Sends the signal to a child of this process not yet reaped; false when it was not sent.
    bool Signal(int signal) {
        if (!Started() || reaped_ || getpid() != parent_) return false;
        return kill(pid_, signal) == 0;
    }

    // Kills a child not yet reaped, and reaps it.
    void Kill() {
        if (Signal(SIGKILL)) Wait();
    }

private:
    std::optional<int> Reap(int options) {
        if (!Started() || reaped_) return code_;
        int status = 0;
        pid_t done;
        do done = waitpid(pid_, &status, options);
        while (done < 0 && errno == EINTR);
        if (done == 0) return std::nullopt;
        // Anything but our child's status (ECHILD: it was reaped elsewhere) leaves it as gone:
        // its id may be taken already.
        reaped_ = true;
        if (done != pid_) code_ = -1;
        else code_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
        return code_;
    }

    pid_t pid_ = -1;
    pid_t parent_ = -1;  // the process that started it
    bool reaped_ = false;
    int code_ = -1;
};

// Whether a process has this number now, read from /proc: nothing is sent to it.
inline bool ProcessExists(pid_t pid) { return std::filesystem::exists("/proc/" + std::to_string(pid)); }

// Whether any process is in the process group, read from /proc: nothing is sent to them.
inline bool GroupHasProcesses(pid_t group) {
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
        const size_t name = stat.rfind(')');
        if (name == std::string::npos) continue;
        std::istringstream rest(stat.substr(name + 1));
        std::string state;
        long parent = 0, itsGroup = 0;
        if (rest >> state >> parent >> itsGroup && itsGroup == group) return true;
    }
    return false;
}

// A process number that no process has now: a child's, once it has ended and been reaped.
inline pid_t DeadPid() {
    ChildProcess child(fork());
    if (child.Pid() == 0) _exit(0);
    child.Wait();
    return child.Pid();
}

}  // namespace rasterlab
