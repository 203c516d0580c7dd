// A screen saved as a snapshot: the picture as an indexed PNG that reads back as the screen's
// render, the text page's lines beside it in text mode only, and the files that could not be
// written, each with the system's reason.
#include "boundary/formats/snapshot.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "boundary/formats/png.h"
#include "testing/child_process.h"
#include "testing/temp_folder.h"

namespace {

class Snapshot : public InTempFolder {
protected:
    std::string Base(const char* name) const { return (dir / name).string(); }
};

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void ExpectPictureOf(const std::string& path, const pc::Screen& s) {
    pc::Image back;
    ASSERT_TRUE(pc::ReadPng(path, back));
    const pc::Image img = pc::Render(s);
    EXPECT_EQ(back.width, img.width);
    EXPECT_EQ(back.height, img.height);
    EXPECT_EQ(back.index, img.index);
    ASSERT_EQ(back.palette.size(), img.palette.size());
    for (size_t k = 0; k < img.palette.size(); ++k) {
        EXPECT_EQ(back.palette[k].r, img.palette[k].r) << k;
        EXPECT_EQ(back.palette[k].g, img.palette[k].g) << k;
        EXPECT_EQ(back.palette[k].b, img.palette[k].b) << k;
    }
}

TEST_F(Snapshot, TextModeGivesThePictureAndTheLines) {
    pc::Screen s;
    s.SetMode(pc::Mode::Text80x25);
    s.At(0, 0) = {'H', 0x07};
    s.At(1, 0) = {'i', 0x1E};
    s.At(79, 24) = {0xA4, 0x4F};  // д in the last cell
    EXPECT_TRUE(pc::WriteSnapshot(Base("text"), s).empty());
    ExpectPictureOf(Base("text") + ".png", s);
    std::string lines;
    for (const std::string& line : pc::TextLines(s)) lines += line + "\n";
    EXPECT_EQ(FileBytes(dir / "text.txt"), lines);
    EXPECT_EQ(lines.substr(0, 3), "Hi\n");
    EXPECT_EQ(lines.substr(lines.size() - 3), "д\n");  // the text is UTF-8
}

TEST_F(Snapshot, GraphicsModesGiveThePictureAlone) {
    for (const pc::Mode mode : {pc::Mode::Vga640x480x16, pc::Mode::Mcga320x200x256}) {
        pc::Screen s;
        s.SetMode(mode);
        s.SetPixel(0, 0, 1);
        s.SetPixel(s.width - 1, s.height - 1, 14);
        EXPECT_TRUE(pc::WriteSnapshot(Base("picture"), s).empty());
        ExpectPictureOf(Base("picture") + ".png", s);
        EXPECT_FALSE(fs::exists(dir / "picture.txt"));
    }
}

TEST_F(Snapshot, FilesThatCannotBeWrittenAreToldWithTheirReason) {
    pc::Screen s;
    s.SetMode(pc::Mode::Text80x25);
    const std::string base = Base("no-such-folder/shot");
    const std::vector<pc::UnwrittenFile> unwritten = pc::WriteSnapshot(base, s);
    ASSERT_EQ(unwritten.size(), 2u);
    EXPECT_EQ(unwritten[0].path, base + ".png");
    EXPECT_EQ(unwritten[0].error, ENOENT);
    EXPECT_EQ(unwritten[1].path, base + ".txt");
    EXPECT_EQ(unwritten[1].error, ENOENT);
}

TEST_F(Snapshot, APictureThatCannotBeWrittenLeavesTheLinesWritten) {
    fs::create_directory(dir / "shot.png");
    pc::Screen s;
    s.SetMode(pc::Mode::Text80x25);
    s.At(0, 0) = {'A', 0x07};
    const std::vector<pc::UnwrittenFile> unwritten = pc::WriteSnapshot(Base("shot"), s);
    ASSERT_EQ(unwritten.size(), 1u);
    EXPECT_EQ(unwritten[0].path, Base("shot") + ".png");
    EXPECT_EQ(unwritten[0].error, EISDIR);
    EXPECT_EQ(FileBytes(dir / "shot.txt").substr(0, 2), "A\n");
}

// The files appear under their names only when whole (renamed into place), and nothing is left
// beside them, whether the writing worked or not.
TEST_F(Snapshot, NothingIsLeftBesideTheNames) {
    fs::create_directory(dir / "blocked.png");
    pc::Screen s;
    s.SetMode(pc::Mode::Text80x25);
    EXPECT_TRUE(pc::WriteSnapshot(Base("shot"), s).empty());
    EXPECT_EQ(pc::WriteSnapshot(Base("blocked"), s).size(), 1u);
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"blocked.png", "blocked.txt", "shot.png", "shot.txt"}));
}

// A run killed while writing a snapshot leaves its temporary beside the name; the next run that
// writes the name removes it.
TEST_F(Snapshot, TheTemporariesOfADeadRunAreRemovedWhenTheNameIsWrittenAgain) {
    const std::string left = "shot.png." + std::to_string(rasterlab::DeadPid()) + "-1.tmp";
    std::ofstream(dir / left) << "half a picture";
    pc::Screen s;
    s.SetMode(pc::Mode::Vga640x480x16);
    EXPECT_TRUE(pc::WriteSnapshot(Base("shot"), s).empty());
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"shot.png"});
}

}  // namespace
