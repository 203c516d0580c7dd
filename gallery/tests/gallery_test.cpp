// The gallery in the README is made by the programs: each script still runs, and the picture
// it makes now is the one the README shows (gallery/make makes them again).
#include <gtest/gtest.h>

#include "boundary/png.h"
#include "testing/program_run.h"

namespace {

const fs::path Gallery = fs::path(RASTERLAB_SOURCE_DIR) / "gallery";

class Picture : public InTempFolder, public ::testing::WithParamInterface<std::string> {};

TEST_P(Picture, TheScriptStillMakesTheGalleryPicture) {
    const std::string demo = GetParam();
    if (fs::exists(Gallery / (demo + ".data.txt"))) fs::copy_file(Gallery / (demo + ".data.txt"), dir / "data.txt");
    EXPECT_EQ(rasterlab::RunBuilt(dir, demo,
                                  "RASTERLAB_INPUT='" + (Gallery / "scripts" / (demo + ".txt")).string() +
                                      "' RASTERLAB_SNAPSHOTS=snaps"),
              0);

    pc::Image made, shown;
    ASSERT_TRUE(pc::ReadPng((dir / "snaps/gallery.png").string(), made)) << "no {snap gallery} picture";
    ASSERT_TRUE(pc::ReadPng((Gallery / "pictures" / (demo + ".png")).string(), shown));
    EXPECT_EQ(made.width, shown.width);
    EXPECT_EQ(made.height, shown.height);
    EXPECT_TRUE(made.index == shown.index) << demo << ": the picture changed; run gallery/make";
    ASSERT_EQ(made.palette.size(), shown.palette.size());
    for (size_t i = 0; i < made.palette.size(); ++i) {
        EXPECT_EQ(made.palette[i].r, shown.palette[i].r) << i;
        EXPECT_EQ(made.palette[i].g, shown.palette[i].g) << i;
        EXPECT_EQ(made.palette[i].b, shown.palette[i].b) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Demos, Picture,
                         ::testing::Values("linerast", "circrast", "seedfill", "scale2d", "rotate2d", "clip2d",
                                           "horizon", "clip3d", "shade3d"));

}  // namespace
