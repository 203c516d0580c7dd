// A program run in a real window of its own, under a virtual X server of the test's own, in a
// fresh folder: the fixture of the window tests that drive a program with keys.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "boundary/formats/png.h"
#include "boundary/tests/window_x_session.h"
#include "testing/child_process.h"
#include "testing/read_all.h"
#include "testing/temp_folder.h"

namespace rasterlab {

// Whether the file is there within the time: a file the program writes is renamed into place
// whole.
inline bool Appears(const std::filesystem::path& file, std::chrono::milliseconds within = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > until) return false;
        poll(nullptr, 0, 5);
    }
    return true;
}

// Its members end in the reverse of their order: the run first, then its folders, then the X server.
struct WindowProgram : ::testing::Test {
    xsession::VirtualX x;
    TempFolder dirFolder, scratchFolder;
    std::filesystem::path dir = dirFolder.Path();
    std::filesystem::path scratch = scratchFolder.Path();
    std::string name;
    ChildProcess process;
    xsession::XClient::Window window = 0;

    // The program in dir with the window settings and more, its standard error in scratch;
    // its window shown and focused.
    void Start(const std::string& program, const std::vector<std::string>& more = {}) {
        ASSERT_TRUE(std::filesystem::exists(program)) << program << " is not built";
        name = std::filesystem::path(program).filename();
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        const int err = open((scratch / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        std::vector<std::string> settings = xsession::WindowProgramSettings(x.Display(), scratch.string());
        settings.insert(settings.end(), more.begin(), more.end());
        process = xsession::Spawn({program}, settings, dir.string(), quiet, err);
        close(quiet);
        close(err);
        ASSERT_TRUE(process.Started());
        const std::optional<xsession::XClient::Window> shown = x.FocusWindow(process.Pid());
        ASSERT_TRUE(shown) << program << "'s window did not show";
        window = *shown;
    }
    std::optional<int> End(std::chrono::milliseconds within) { return process.EndWithin(within); }
    bool Running() { return !process.Poll(); }
    std::string TitleBecomes(const std::string& expected) const { return x.TitleBecomes(window, expected); }
    std::string TitleBegins(const std::string& prefix) const { return x.TitleBegins(window, prefix); }
    std::string Errors() const { return ReadFile(scratch / "err.txt"); }
    // Screenshot n of the program (F12): taken at its first look after the key, or at once
    // while slow motion holds it; so once it is there the program has done all it did before.
    std::filesystem::path Screenshot(int n) {
        const std::filesystem::path shot = dir / ("rasterlab-" + name + "-" + std::to_string(n) + ".png");
        return x.Xdotool({"key", "F12"}) && Appears(shot) ? shot : std::filesystem::path();
    }
    // Screenshots from n on, a tenth of a second apart, until one shows want; nothing when none
    // does in 30 s.
    std::filesystem::path ScreenshotShowing(int n, const std::vector<uint8_t>& want) {
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             std::chrono::steady_clock::now() < until; ++n) {
            const std::filesystem::path shot = Screenshot(n);
            if (shot.empty()) return {};
            pc::Image img;
            if (pc::ReadPng(shot.string(), img) && img.index == want) return shot;
            poll(nullptr, 0, 100);
        }
        return {};
    }
};

}  // namespace rasterlab
