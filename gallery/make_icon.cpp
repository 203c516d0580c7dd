// Makes a demo's menu icon from its gallery picture (gallery/make runs it).
// Usage: make_icon PICTURE.png X,Y,SIDE ICON.png
#include <cstdio>
#include <string>

#include "boundary/formats/png.h"
#include "gallery/icon.h"

// Reads the picture, checks the area against it, then scales and writes the icon. The picture is
// read first because the area can be judged only by its width and height. Wrong arguments end with
// 64, a file that cannot be read or written with 1.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_icon PICTURE.png X,Y,SIDE ICON.png\n");
        return 64;
    }
    pc::Image picture;
    if (!pc::ReadPng(argv[1], picture)) {
        std::fprintf(stderr, "make_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::optional<gallery::IconArea> area = gallery::ParseIconArea(argv[2], picture.width, picture.height);
    if (!area) {
        std::fprintf(stderr,
                     "make_icon: %s is no square X,Y,SIDE in the picture whose side divides %d or is divided by it\n",
                     argv[2], gallery::IconSide);
        return 64;
    }
    if (!pc::WritePng(argv[3], gallery::MakeIcon(picture, *area))) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
