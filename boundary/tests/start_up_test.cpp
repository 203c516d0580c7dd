// What a program loads as it starts: a headless run never the window's libraries, which come as a
// module loaded only when a window is to be opened, found beside the program or said missing.
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "testing/child_process.h"
#include "testing/program_run.h"
#include "testing/read_all.h"

namespace {

using rasterlab::BuiltExe;
using rasterlab::ChildProcess;

// The files mapped into the process, a child of ours not yet reaped, whose names hold part.
std::vector<std::string> MappedFiles(pid_t pid, const std::string& part) {
    std::vector<std::string> found;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(part) != std::string::npos) found.push_back(line.substr(line.find('/')));
    return found;
}

struct HeadlessStart {
    const char* name;
    std::vector<std::string> settings;  // NAME=VALUE; NAME= unsets
};

class HeadlessLoads : public ProgramRun, public testing::WithParamInterface<HeadlessStart> {};

// The program starts in the folder with the settings; its transcript goes to the pipe output.
ChildProcess Start(const std::string& program, const std::vector<std::string>& settings, int output) {
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(output, STDOUT_FILENO);
        dup2(open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        for (const std::string& s : settings) {
            const std::string name = s.substr(0, s.find('=')), value = s.substr(s.find('=') + 1);
            if (value.empty()) unsetenv(name.c_str());
            else setenv(name.c_str(), value.c_str(), 1);
        }
        execl(BuiltExe(program).c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    close(output);
    return ChildProcess(pid);
}

// Looked at while the run is held on its full transcript: past its choice of frontend.
TEST_P(HeadlessLoads, NoneOfTheWindowsLibraries) {
    std::string script;
    for (int i = 0; i < 20000; ++i) script += "x\nk";  // the menu again and again: more than a pipe holds
    std::ofstream("script.txt") << script << "5\n";
    std::vector<std::string> settings = GetParam().settings;
    settings.push_back("RASTERLAB_INPUT=script.txt");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    ChildProcess run = Start("clip3d", settings, out[1]);
    pollfd started{out[0], POLLIN, 0};
    ASSERT_EQ(poll(&started, 1, 10000), 1);
    EXPECT_EQ(MappedFiles(run.Pid(), "libSDL2"), std::vector<std::string>{});
    EXPECT_EQ(MappedFiles(run.Pid(), "rasterlab-window"), std::vector<std::string>{});
    EXPECT_FALSE(MappedFiles(run.Pid(), "clip3d").empty()) << "the maps were not read";
    rasterlab::ReadUntilQuiet(out[0], 10000);
    close(out[0]);
    EXPECT_EQ(run.EndWithin(std::chrono::seconds(10)), 0) << rasterlab::ReadFile("err.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, HeadlessLoads,
    testing::Values(HeadlessStart{"HeadlessAskedForBesideADisplay", {"RASTERLAB_DISPLAY=headless", "DISPLAY=:0"}},
                    HeadlessStart{"NoDisplayNamed",
                                  {"RASTERLAB_DISPLAY=", "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}}),
    [](const testing::TestParamInfo<HeadlessStart>& info) { return info.param.name; });

struct StartUp : ProgramRun {};

// A program moved away from its module runs headless still, and a window asked for is refused
// in one line that names the module.
TEST_F(StartUp, AWindowWithoutItsModuleIsRefusedInOneLine) {
    fs::copy_file(BuiltExe("linerast"), dir / "linerast");
    const std::string command = "cd '" + dir.string() +
                                "' && env RASTERLAB_DISPLAY=window DISPLAY=:9 ./linerast >out.txt 2>err.txt </dev/null";
    EXPECT_EQ(rasterlab::ExitCodeOf(std::system(command.c_str())), 1);
    const std::string err = rasterlab::ReadFile(dir / "err.txt");
    EXPECT_TRUE(err.starts_with("linerast: no display found - the window cannot be loaded (")) << err;
    EXPECT_NE(err.find("rasterlab-window.so"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    std::ofstream(dir / "script.txt") << "0 0 8 2 5\nx";
    EXPECT_EQ(rasterlab::ExitCodeOf(std::system(("cd '" + dir.string() +
                                                 "' && env RASTERLAB_DISPLAY=headless RASTERLAB_INPUT=script.txt "
                                                 "./linerast >out.txt 2>err.txt </dev/null")
                                                    .c_str())),
              0)
        << rasterlab::ReadFile(dir / "err.txt");
}

}  // namespace
