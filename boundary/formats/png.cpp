#include "boundary/formats/png.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
#include <vector>
#include <zlib.h>

namespace pc {

namespace {

// Closes the file on every way out.
struct File {
    std::FILE* f;
    ~File() {
        if (f) std::fclose(f);
    }
};

// libpng reports errors by longjmp; nothing with a destructor is made after the setjmp below.
void Quiet(png_structp, png_const_charp) {}

}  // namespace

bool WritePng(const std::string& path, const Image& img) {
    if (img.width <= 0 || img.height <= 0 || img.index.size() != size_t(img.width) * size_t(img.height) ||
        img.palette.empty() || img.palette.size() > 256)
        return false;
    std::vector<png_color> plte;
    for (const Rgb8& c : img.palette) plte.push_back({c.r, c.g, c.b});
    std::vector<png_const_bytep> rows;
    for (int y = 0; y < img.height; ++y) rows.push_back(&img.index[size_t(y) * size_t(img.width)]);

    File file{std::fopen(path.c_str(), "wb")};
    if (!file.f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, plte.data(), int(plte.size()));
    // A screen is long runs of one entry: run-length matches find them at a fraction of the
    // default search's cost, in files of about the same size.
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.f) == 0 && !std::ferror(file.f);
}

namespace {

// The decoding half of ReadPng. What it fills lives in the caller's frame, so a longjmp from
// libpng leaves it in a known state.
bool ReadIndexed(std::FILE* file, Image& out, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    png_colorp plte = nullptr;
    int entries = 0;
    const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
                         png_get_PLTE(png, info, &plte, &entries) != 0;
    if (!indexed) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_packing(png);  // 1, 2 and 4 bits per pixel as one byte each
    png_read_update_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    for (int k = 0; k < entries; ++k) out.palette.push_back({plte[k].red, plte[k].green, plte[k].blue});
    out.index.resize(size_t(out.width) * size_t(out.height));
    rows.resize(size_t(out.height));
    for (int y = 0; y < out.height; ++y) rows[size_t(y)] = &out.index[size_t(y) * size_t(out.width)];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool ReadPng(const std::string& path, Image& img) {
    File file{std::fopen(path.c_str(), "rb")};
    if (!file.f) return false;
    Image out;
    std::vector<png_bytep> rows;
    if (!ReadIndexed(file.f, out, rows)) return false;
    img = std::move(out);
    return true;
}

}  // namespace pc
