// The owner of a test's child process: it signals only a child that it has not reaped, keeps
// the exit status once reaped, and leaves no child behind.
#include "testing/child_process.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sched.h>
#include <string>
#include <unistd.h>

using rasterlab::ChildProcess;
using namespace std::chrono_literals;

namespace {

// A child that ends at once with the exit code.
ChildProcess Exiting(int code) {
    const pid_t pid = fork();
    if (pid == 0) _exit(code);
    return ChildProcess(pid);
}

// A child that waits until it is killed.
ChildProcess Pausing() {
    const pid_t pid = fork();
    if (pid == 0) {
        for (;;) pause();
    }
    return ChildProcess(pid);
}

std::optional<int> PollUntilReaped(ChildProcess& child) {
    for (int tries = 0; tries < 5000; ++tries) {
        if (const std::optional<int> code = child.Poll()) return code;
        poll(nullptr, 0, 1);
    }
    return std::nullopt;
}

// What the run in a namespace of its own found.
enum Outcome { NotSignalled = 0, Signalled = 1, StatusLost = 2, IdNotReused = 3, NoNamespace = 4 };

const std::map<int, std::string> Outcomes{{Signalled, "the signal went to the process that took the reaped child's id"},
                                          {StatusLost, "the exit status was not kept"},
                                          {IdNotReused, "the reaped child's id could not be handed out again"},
                                          {NoNamespace, "no process-id namespace of the test's own can be made"}};

// A child reaped by a status poll, its id then given to a new process, as on a busy machine
// where ids come round again: the signal meant for the child must not reach that process.
// Runs as the first process of a process-id namespace, where no one else takes ids.
int SignalAfterTheIdIsTaken() {
    ChildProcess child = Exiting(3);
    if (PollUntilReaped(child) != 3) return StatusLost;
    std::ofstream lastId("/proc/sys/kernel/ns_last_pid");
    lastId << child.Pid() - 1 << std::flush;
    if (!lastId) return IdNotReused;
    ChildProcess bystander = Pausing();
    if (bystander.Pid() != child.Pid()) return IdNotReused;
    if (child.Signal(SIGTERM)) return Signalled;
    if (bystander.WaitFor(50ms)) return Signalled;
    return child.Wait() == 3 ? NotSignalled : StatusLost;
}

// body's outcome, run in a child that is the first process of a process-id namespace of its
// own (the superuser's, else one of a user namespace of its own).
int InOwnPidNamespace(int (*body)()) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (unshare(CLONE_NEWPID) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) _exit(NoNamespace);
        ChildProcess first(fork());
        if (first.Pid() == 0) _exit(body());
        _exit(first.Started() ? first.Wait() : NoNamespace);
    }
    ChildProcess sandbox(pid);
    return sandbox.EndWithin(10s).value_or(-1);
}

TEST(ChildProcess, AChildReapedByAStatusPollIsNeverSignalledAfterwards) {
    const int outcome = InOwnPidNamespace(SignalAfterTheIdIsTaken);
    if (outcome == NoNamespace || outcome == IdNotReused) GTEST_SKIP() << Outcomes.at(outcome);
    EXPECT_EQ(outcome, NotSignalled) << (Outcomes.count(outcome) ? Outcomes.at(outcome) : "ended unexpectedly");
}

// A process forked from the owner has the child's number in its copy, but the child is not its
// own: its parent may have reaped it and the number be anyone's.
TEST(ChildProcess, AForkedCopyOfTheOwnerSignalsNothing) {
    ChildProcess sibling = Pausing();
    ChildProcess copy(fork());
    if (copy.Pid() == 0) _exit(sibling.Signal(SIGTERM) ? 1 : 0);
    EXPECT_EQ(copy.EndWithin(5s), 0) << "the copy sent the signal";
    EXPECT_EQ(sibling.WaitFor(50ms), std::nullopt) << "the sibling was signalled";
}

TEST(ChildProcess, WithoutAProcessNothingIsSignalled) {
    ChildProcess none, failedFork(-1);
    // Signal 0 only asks; sent to id -1 it would reach every process we may signal.
    EXPECT_FALSE(none.Signal(0));
    EXPECT_FALSE(failedFork.Signal(0));
    EXPECT_EQ(failedFork.Poll(), -1);
    EXPECT_EQ(failedFork.WaitFor(0ms), -1);
}

TEST(ChildProcess, KeepsTheExitStatusOnceReaped) {
    ChildProcess child = Exiting(3);
    EXPECT_EQ(PollUntilReaped(child), 3);
    EXPECT_EQ(child.Poll(), 3);
    EXPECT_EQ(child.WaitFor(0ms), 3);
    EXPECT_EQ(child.Wait(), 3);
    EXPECT_FALSE(child.Signal(0));
}

TEST(ChildProcess, ARunningChildIsSignalledAndTellsTheSignalThatEndedIt) {
    ChildProcess child = Pausing();
    EXPECT_EQ(child.WaitFor(20ms), std::nullopt);
    EXPECT_TRUE(child.Signal(SIGTERM));
    EXPECT_EQ(child.WaitFor(5s), 128 + SIGTERM);
    EXPECT_FALSE(child.Signal(SIGTERM));
}

TEST(ChildProcess, OneNotEndedInTimeIsKilled) {
    ChildProcess child = Pausing();
    EXPECT_EQ(child.EndWithin(20ms), std::nullopt);
    EXPECT_EQ(child.Poll(), 128 + SIGKILL);
}

// Its end closes the pipe it holds; once reaped, it is no child of ours any more.
TEST(ChildProcess, ARunningChildGoesWithItsOwner) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid;
    {
        ChildProcess child = Pausing();
        pid = child.Pid();
        ChildProcess owner = std::move(child);
        EXPECT_FALSE(child.Signal(0));
        close(fds[1]);
    }
    pollfd end{fds[0], POLLIN, 0};
    EXPECT_EQ(poll(&end, 1, 0), 1);
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    close(fds[0]);
}

TEST(ChildProcess, ADeadPidIsNoProcessNow) {
    const pid_t dead = rasterlab::DeadPid();
    EXPECT_GT(dead, 0);
    EXPECT_NE(dead, getpid());
    EXPECT_FALSE(rasterlab::ProcessExists(dead)) << "a process has it";
    EXPECT_TRUE(rasterlab::ProcessExists(getpid()));
}

TEST(ChildProcess, AGroupWithAProcessInItIsSeenUntilItEnds) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    ChildProcess child(fork());
    if (child.Pid() == 0) {
        setpgid(0, 0);
        close(ready[0]);
        close(ready[1]);  // the group is in place
        pause();
        _exit(0);
    }
    ASSERT_TRUE(child.Started());
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 0);
    close(ready[0]);
    EXPECT_TRUE(rasterlab::GroupHasProcesses(child.Pid()));
    child.Kill();
    EXPECT_FALSE(rasterlab::GroupHasProcesses(child.Pid()));
}

}  // namespace
