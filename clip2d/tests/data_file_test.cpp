// clip2d's data.txt as its executable meets it: a name that is no plain file ends the run with
// run-time error 5 at once, never a wait.
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "testing/program_run.h"

namespace {

struct Clip2dDataFile : InTempFolder {
    void SetUp() override { std::ofstream(dir / "keys.txt") << "0 0 200 300\n   "; }

    // Runs clip2d; a run still going after the deadline fails the test, and a writer opening the
    // pipe for a moment lets a reader that waits for one go.
    int Clip2d() {
        std::future<int> run = std::async(
            std::launch::async, [this] { return rasterlab::RunBuilt(dir, "clip2d", "RASTERLAB_INPUT=keys.txt"); });
        if (run.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
            ADD_FAILURE() << "clip2d waits on data.txt";
            close(open((dir / "data.txt").c_str(), O_WRONLY | O_NONBLOCK));
        }
        return run.get();
    }
};

TEST_F(Clip2dDataFile, ThatIsNoPlainFileEndsTheRunWithError5AtOnce) {
    struct Case {
        const char* what;
        void (*make)(const fs::path& data);
    };
    const Case cases[] = {
        {"a pipe nobody writes", [](const fs::path& data) { ASSERT_EQ(mkfifo(data.c_str(), 0644), 0); }},
        {"a device", [](const fs::path& data) { fs::create_symlink("/dev/null", data); }},
        {"a folder", [](const fs::path& data) { fs::create_directory(data); }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "data.txt");
        c.make(dir / "data.txt");
        EXPECT_EQ(Clip2d(), 5) << c.what;
        EXPECT_NE(rasterlab::ReadFile(dir / "out.txt").find("Runtime error 5 at"), std::string::npos) << c.what;
    }
}

}  // namespace
