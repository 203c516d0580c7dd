// Files written beside their names: the temporaries that dead runs left are removed when the
// name is written again, and nothing else is.
#include "boundary/pc/beside.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

#include "testing/child_process.h"
#include "testing/temp_folder.h"

namespace {

using rasterlab::DeadPid;

std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// A child that lives until the test closes its pipe.
struct LiveChild {
    int hold[2] = {-1, -1};
    rasterlab::ChildProcess child;
    LiveChild() {
        EXPECT_EQ(pipe(hold), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(hold[1]);
            char c;
            while (read(hold[0], &c, 1) > 0) {}
            _exit(0);
        }
        child = rasterlab::ChildProcess(pid);
        close(hold[0]);
    }
    ~LiveChild() {
        close(hold[1]);
        child.Wait();
    }
};

struct Beside : InTempFolder {
    void Make(const std::string& name) { std::ofstream(dir / name) << "left"; }
};

TEST_F(Beside, TheTemporariesOfDeadRunsGoAndAllElseStays) {
    const LiveChild live;
    const std::string dead = std::to_string(DeadPid());
    const std::string alive = std::to_string(live.child.Pid());
    const std::string own = std::to_string(getpid());
    const std::set<std::string> gone = {"result.txt." + dead + "-1.tmp", "result.txt." + dead + "-27.tmp"};
    const std::set<std::string> kept = {
        "result.txt",
        "result.txt." + alive + "-1.tmp",  // its run is alive
        "result.txt." + own + "-1.tmp",    // this run's own
        "other.txt." + dead + "-1.tmp",    // another name's
        "result.txt." + dead + ".tmp",     // no count
        "result.txt." + dead + "-1.tmp.bak",
        "result.txt." + dead + "-.tmp",
        "result.txt.-1.tmp",
        "result.txt.x" + dead + "-1.tmp",
        "result.txt." + dead + "-1x.tmp",
        "result.txt.0-1.tmp",            // no process
        "result.txt.99999999999-1.tmp",  // no process number
        "aresult.txt." + dead + "-1.tmp",
        "result.txt." + dead + "-1.tmp." + dead + "-1.tmp",  // a temporary of another name
    };
    for (const std::set<std::string>* names : {&gone, &kept})
        for (const std::string& name : *names) Make(name);
    fs::create_directory(dir / "sub");
    Make("sub/result.txt." + dead + "-1.tmp");  // another folder's

    pc::RemoveDeadTemporaries((dir / "result.txt").string());
    EXPECT_EQ(Entries(dir), [&] {
        std::set<std::string> all = kept;
        all.insert("sub");
        return all;
    }());
    EXPECT_EQ(Entries(dir / "sub"), std::set<std::string>{"result.txt." + dead + "-1.tmp"});
}

// Writing a name sweeps first: a name in the current folder, and one in another folder.
TEST_F(Beside, MakingATemporaryRemovesThoseOfDeadRunsBesideIt) {
    EnterDir();
    const std::string dead = std::to_string(DeadPid());
    fs::create_directory(dir / "sub");
    for (const std::string name : {"result.txt", "sub/run.gif"}) {
        Make(name + "." + dead + "-3.tmp");
        std::string temporary;
        const int fd = pc::CreateBeside(name, temporary);
        ASSERT_GE(fd, 0) << name;
        close(fd);
        EXPECT_TRUE(temporary.starts_with(name + "." + std::to_string(getpid()) + "-")) << temporary;
        EXPECT_TRUE(temporary.ends_with(".tmp")) << temporary;
        EXPECT_TRUE(fs::exists(temporary)) << temporary;
        EXPECT_FALSE(fs::exists(name + "." + dead + "-3.tmp")) << name;
        fs::remove(temporary);
    }
    EXPECT_EQ(Entries(dir), std::set<std::string>{"sub"});
    EXPECT_TRUE(Entries(dir / "sub").empty());
}

}  // namespace
