#include "shade3d/shading.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "boundary/pc/fixed_width.h"
#include "boundary/pc/note.h"

namespace shade3d {

namespace {

using pc::Add16;
using pc::Mul16;
using pc::Round16;
using pc::Sub16;

int16_t Depth(const Solid& solid, const SolidFace& f) {
    return Add16(Add16(solid.vertices[size_t(f.I0)].VZ, solid.vertices[size_t(f.I1)].VZ),
                 solid.vertices[size_t(f.I2)].VZ);
}

// Bubble sort on the table itself, farthest first; equal depths never exchange, so they keep
// the previous frame's order and a calm frame costs one or two passes.
void SortFarToNear(Solid& solid) {
    std::array<int16_t, 20> depth;
    for (size_t k = 0; k < depth.size(); ++k) depth[k] = Depth(solid, solid.faces[k]);
    bool exchanged;
    do {
        exchanged = false;
        for (size_t k = 0; k + 1 < depth.size(); ++k) {
            if (depth[k + 1] > depth[k]) {
                std::swap(solid.faces[k], solid.faces[k + 1]);
                std::swap(depth[k], depth[k + 1]);
                exchanged = true;
            }
        }
    } while (exchanged);
}

// The shade of a face from its normal (pointing into the solid when the face is shown):
// -59 looking straight at the light, 0 at right angles to it or turned away.
int16_t Shade(double nx, double ny, double nz, const LightDirection& light) {
    const double len = std::sqrt((nx * nx + ny * ny) + nz * nz);
    nx /= len;
    ny /= len;
    nz /= len;
    const int16_t d = Round16((((light.x * nx) / 1000 + (light.y * ny) / 1000) + (light.z * nz) / 1000) * 59);
    return (d < -60 || d > 0) ? 0 : d;
}

// Column of the edge from (x0, y0) to (x1, y1) in row y; a flat edge divides by 1. Worked out
// afresh for each row, not stepped from the row before as a textbook edge walk is: each row's
// rounding is its own, as in the program.
int16_t EdgeColumn(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t y) {
    const int16_t rows = y1 == y0 ? 1 : Sub16(y1, y0);
    return Round16(double(Mul16(Sub16(x1, x0), Sub16(y, y0))) / rows + x0);
}

// The frame's faces as its note tells them, each as its three vertex indices: those painted in
// their order with the shade D and the colour of each, and those turned away.
struct FrameNote {
    std::string drawn, shades, colours, turnedAway;

    static void Add(std::string& list, const std::string& item) { list += (list.empty() ? "" : ", ") + item; }
    static std::string Corners(const SolidFace& f) {
        return std::to_string(f.I0) + " " + std::to_string(f.I1) + " " + std::to_string(f.I2);
    }
    void Drawn(const SolidFace& f, int16_t shade, uint8_t colour) {
        Add(drawn, Corners(f));
        Add(shades, std::to_string(shade));
        Add(colours, std::to_string(colour));
    }
    void TurnedAway(const SolidFace& f) { Add(turnedAway, Corners(f)); }
    void Make(const LightDirection& light) const {
        pc::MakeNote("faces painted", {{"drawn", drawn},
                                       {"shades", shades},
                                       {"colours", colours},
                                       {"turned away", turnedAway},
                                       {"light x", light.x},
                                       {"light y", light.y},
                                       {"light z", light.z}});
    }
};

}  // namespace

LightDirection AimLight(const LightPosition& light) {
    const int16_t s = Add16(Add16(Mul16(light.y, light.y), Mul16(light.x, light.x)), 2500);
    const double len = std::sqrt(double(s));
    return {Round16((light.x / len) * 1000), Round16((-light.y / len) * 1000), Round16((-50 / len) * 1000)};
}

void DrawSolid(Solid& solid, const LightDirection& light, FrameBuffer& fb) {
    SortFarToNear(solid);
    const bool noting = pc::Noting();  // the faces are gathered for the frame's note only for a listener
    FrameNote note;
    for (const SolidFace& face : solid.faces) {
        const SolidVertex& p0 = solid.vertices[size_t(face.I0)];
        const SolidVertex& p1 = solid.vertices[size_t(face.I1)];
        const SolidVertex& p2 = solid.vertices[size_t(face.I2)];
        const int16_t e2x = Sub16(p2.VX, p0.VX), e2y = Sub16(p2.VY, p0.VY), e2z = Sub16(p2.VZ, p0.VZ);
        const int16_t e1x = Sub16(p1.VX, p0.VX), e1y = Sub16(p1.VY, p0.VY), e1z = Sub16(p1.VZ, p0.VZ);
        const double nx = Sub16(Mul16(e2y, e1z), Mul16(e2z, e1y));
        const double ny = Sub16(Mul16(e2z, e1x), Mul16(e2x, e1z));
        const double nz = Sub16(Mul16(e2x, e1y), Mul16(e2y, e1x));
        // Turned away from the viewer: the program tests the normal's z in view space, as for a
        // parallel view, though the picture is in perspective.
        if (!(nz > 0)) {
            if (noting) note.TurnedAway(face);
            continue;
        }

        const int16_t shade = Shade(nx, ny, nz, light);
        const auto colour = static_cast<uint8_t>(face.ShadeBase + 20 - shade);
        if (noting) note.Drawn(face, shade, colour);
        FillTriangle(fb, ProjectVertex(p0), ProjectVertex(p1), ProjectVertex(p2), colour);
    }
    // The buffer reaches the screen as one step, the frame's, which this note is in force for.
    if (noting) note.Make(light);
}

void FillTriangle(FrameBuffer& fb, ScreenPoint a, ScreenPoint b, ScreenPoint c, uint8_t colour) {
    if (a.y > b.y) std::swap(a, b);
    if (b.y > c.y) std::swap(b, c);
    if (a.y > b.y) std::swap(a, b);
    for (int row = a.y; row <= c.y; ++row) {
        const auto y = static_cast<int16_t>(row);
        int16_t xl = EdgeColumn(a.x, a.y, c.x, c.y, y);
        int16_t xr = y < b.y ? EdgeColumn(a.x, a.y, b.x, b.y, y) : EdgeColumn(b.x, b.y, c.x, c.y, y);
        if (xl > xr) std::swap(xl, xr);
        for (int x = xl; x <= xr; ++x) PutPixel(fb, x, y, colour);
    }
}

}  // namespace shade3d
