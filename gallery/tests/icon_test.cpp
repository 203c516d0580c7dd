// The menu icons: an area is a square in the picture whose side suits the icon's, enlarged
// pixels become blocks, and a reduced block keeps a line one pixel thin in its colour.
#include "gallery/icon.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

struct AreaCase {
    std::string text;
    bool valid;
};

void PrintTo(const AreaCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class IconArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(IconArea, IsASquareInThePictureWhoseSideSuitsTheIcon) {
    EXPECT_EQ(gallery::ParseIconArea(GetParam().text, 640, 480).has_value(), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, IconArea,
                         ::testing::Values(AreaCase{"228,228,24", true}, AreaCase{"160,0,480", true},
                                           AreaCase{"0,0,96", true}, AreaCase{"161,0,480", false},
                                           AreaCase{"0,1,480", false}, AreaCase{"600,0,48", false},
                                           AreaCase{"0,0,100", false}, AreaCase{"0,0,0", false},
                                           AreaCase{"-1,0,24", false}, AreaCase{"0,0,24,", false},
                                           AreaCase{"0,0", false}, AreaCase{"a,b,c", false}, AreaCase{"", false}));

pc::Image Blank(int width, int height) {
    pc::Image img;
    img.width = width;
    img.height = height;
    img.index.assign(size_t(width) * size_t(height), 0);
    img.palette.assign(16, pc::Rgb8{});
    return img;
}

uint8_t At(const pc::Image& img, int x, int y) { return img.index[size_t(y) * size_t(img.width) + size_t(x)]; }

TEST(Icon, EnlargesEachPixelToABlock) {
    pc::Image picture = Blank(64, 48);
    picture.index[size_t(13) * 64 + 12] = 14;  // (12,13), the area's pixel (2,3)
    const pc::Image icon = gallery::MakeIcon(picture, {10, 10, 24});
    ASSERT_EQ(icon.width, gallery::IconSide);
    ASSERT_EQ(icon.height, gallery::IconSide);
    for (int y = 0; y < gallery::IconSide; ++y) {
        for (int x = 0; x < gallery::IconSide; ++x) {
            const bool inBlock = x / 4 == 2 && y / 4 == 3;
            EXPECT_EQ(At(icon, x, y), inBlock ? 14 : 0) << x << "," << y;
        }
    }
}

TEST(Icon, AReducedBlockTakesTheColourMostOfItsDrawnPixelsHave) {
    // 480 pixels to 96: blocks of 5x5.
    pc::Image picture = Blank(480, 480);
    for (int y = 0; y < 480; ++y) picture.index[size_t(y) * 480 + 7] = 15;  // a line one pixel thin, column 7
    picture.index[0] = 4;                                                   // two drawn pixels in block (0,0)
    picture.index[size_t(2) * 480 + 1] = 4;
    for (int x = 5; x < 9; ++x) picture.index[size_t(x)] = 2;  // block (1,0): 6 of colour 2, 5 of the line
    for (int x = 5; x < 7; ++x) picture.index[size_t(480) + size_t(x)] = 2;
    const pc::Image icon = gallery::MakeIcon(picture, {0, 0, 480});
    EXPECT_EQ(At(icon, 0, 0), 4);
    EXPECT_EQ(At(icon, 1, 0), 2);
    EXPECT_EQ(At(icon, 1, 1), 15);  // the thin line, kept
    EXPECT_EQ(At(icon, 1, 95), 15);
    EXPECT_EQ(At(icon, 0, 1), 0);
    EXPECT_EQ(At(icon, 2, 50), 0);
}

}  // namespace
