// Runs a program headless, in-process or as its executable, in a temporary working directory
// of its own, and reads back what it left: exit code, transcript, snapshots, screen.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "boundary/formats/png.h"
#include "boundary/frontends/headless.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/machine.h"
#include "boundary/pc/screen.h"
#include "testing/read_all.h"
#include "testing/temp_folder.h"

namespace rasterlab {

// Where the built program is.
inline std::string BuiltExe(const std::string& program) {
    return std::string(RASTERLAB_BINARY_DIR) + "/" + program + "/" + program;
}

// Whether the process, a child of ours not yet reaped, catches the signal (its handler is in
// place).
inline bool Catches(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// The shell command that runs the built program in folder, headless unless settings say
// otherwise, with more settings (NAME=VALUE ...) and arguments, standard input from input; its
// standard output and error go to out.txt and err.txt there.
inline std::string BuiltCommand(const fs::path& folder, const std::string& program, const std::string& settings,
                                const std::string& arguments, const std::string& input) {
    return "cd '" + folder.string() + "' && env RASTERLAB_DISPLAY=headless " + settings + " '" + BuiltExe(program) +
           "' " + arguments + " >out.txt 2>err.txt <" + input;
}

// The exit code of a finished shell command, -1 when it did not exit.
inline int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Runs the built program as BuiltCommand says. Returns the exit code, -1 when it did not exit.
inline int RunBuilt(const fs::path& folder, const std::string& program, const std::string& settings = "",
                    const std::string& arguments = "", const std::string& input = "/dev/null") {
    return ExitCodeOf(std::system(BuiltCommand(folder, program, settings, arguments, input).c_str()));
}

// RunBuilt with the run's address space limited to megabytes.
inline int RunBuiltWithin(size_t megabytes, const fs::path& folder, const std::string& program,
                          const std::string& settings) {
    const std::string limit = "ulimit -v " + std::to_string(megabytes * 1024) + " && ";
    return ExitCodeOf(std::system((limit + BuiltCommand(folder, program, settings, "", "/dev/null")).c_str()));
}

}  // namespace rasterlab

// A program's run in a temporary folder of its own, the current folder, with a snaps folder in it.
struct ProgramRun : InTempFolder {
    const fs::path snaps = dir / "snaps";
    std::ostringstream transcript;
    std::ostringstream notices;

    void SetUp() override {
        fs::create_directories(snaps);
        EnterDir();
    }

    // Runs body on a fresh machine with the script; the machine stays for inspection.
    int Run(void (*body)(), const std::string& script, bool graphics = true) {
        transcript.str("");
        notices.str("");
        pc::StartMachine(pc::MakeHeadless({script, snaps.string(), &transcript, &notices, graphics}));
        return pc::RunBody(body);
    }

    uint64_t ProgramTime() { return pc::TheFrontend().Now(); }

    pc::Image Snapshot(const std::string& name) {
        pc::Image img;
        EXPECT_TRUE(pc::ReadPng((snaps / (name + ".png")).string(), img)) << name;
        return img;
    }

    // What the graphics screen shows after draw on a fresh device.
    static pc::Image Drawn(void (*draw)()) {
        pc::StartMachine(pc::MakeHeadless({"", "", nullptr, nullptr, true}));
        pc::StartGraphicsOrExit();
        draw();
        return pc::Render(pc::TheScreen());
    }

    // Runs the built executable headless with the script; stdout and stderr are kept.
    int RunExecutable(const std::string& program, const std::string& script, std::string& out, std::string& err) {
        std::ofstream(dir / "script.txt", std::ios::binary) << script;
        const int code = rasterlab::RunBuilt(dir, program, "RASTERLAB_INPUT=script.txt RASTERLAB_SNAPSHOTS=snaps");
        out = ReadFile(dir / "out.txt");
        err = ReadFile(dir / "err.txt");
        return code;
    }

    static std::string ReadFile(const fs::path& path) { return rasterlab::ReadFile(path); }
};
