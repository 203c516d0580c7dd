// The built executable, as a user or a script starts it.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "boundary/formats/png.h"
#include "testing/program_run.h"

namespace {

class Clip2dExecutable : public InTempFolder {
protected:
    void SetUp() override { fs::create_directories(dir / "snaps"); }

    void File(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) { return rasterlab::ReadFile(dir / name); }
    // Runs clip2d headless in the test's directory; stdout and stderr go to out.txt and err.txt.
    int Run(const std::string& settings, const std::string& arguments = "") {
        return rasterlab::RunBuilt(dir, "clip2d", settings, arguments);
    }
};

TEST_F(Clip2dExecutable, HelpTellsWhatItDoes) {
    EXPECT_EQ(Run("", "--help"), 0);
    const std::string help = Read("out.txt");
    for (const char* words : {"clip2d", "data.txt", "RASTERLAB_DISPLAY", "RASTERLAB_INPUT", "RASTERLAB_SNAPSHOTS",
                              "RASTERLAB_GRAPHICS", "any key"})
        EXPECT_NE(help.find(words), std::string::npos) << words;
}

TEST_F(Clip2dExecutable, ScriptedRunPrintsTheTableAndSavesThePictures) {
    File("data.txt", "10 20 300 400\r\n-10 -10 -5 400\r\n");
    File("keys.txt", "0 0 200 300\n{snap first} {snap second}  ");
    EXPECT_EQ(Run("RASTERLAB_INPUT=keys.txt RASTERLAB_SNAPSHOTS=snaps"), 0) << Read("err.txt");
    EXPECT_EQ(Read("out.txt"),
              "0 0 200 300\n"
              "10  20  300  400  0000  0110  0000  1  200  269  0  0\n"
              "-10  -10  -5  400  1001  0101  0001  0  0  0  0  0\n");
    pc::Image first, second, end;
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/first.png").string(), first));
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/second.png").string(), second));
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/end.png").string(), end));
    ASSERT_EQ(first.width, 640);
    ASSERT_EQ(first.height, 480);
    const auto at = [](const pc::Image& img, int x, int y) { return img.index[size_t(y) * 640 + size_t(x)]; };
    EXPECT_EQ(at(first, 300, 400), 4);   // the whole segment's end, beyond the window
    EXPECT_EQ(at(second, 300, 400), 0);  // clipped away
    EXPECT_EQ(at(second, 200, 269), 4);  // the crossing on the right edge
    EXPECT_EQ(at(second, 200, 0), 15);   // the window
    EXPECT_NE(Read("snaps/end.txt").find("200  269  0  0"), std::string::npos);
}

TEST_F(Clip2dExecutable, GraphicsOffEndsAtTheFirstDrawing) {
    File("data.txt", "");
    File("keys.txt", "0 0 200 300\n   ");
    EXPECT_EQ(Run("RASTERLAB_GRAPHICS=off RASTERLAB_INPUT=keys.txt"), 1);
    EXPECT_NE((Read("out.txt") + Read("err.txt")).find("Graphics error: graphics not initialized (use InitGraph)"),
              std::string::npos);
}

}  // namespace
