// Every value of the show as the program computes it, a grid point a line: the surface's number,
// the point, its screen offsets, the Real it holds (exactly, in hexadecimal) and its rise. Built
// for the desktop and, in the web build, for Node: the web build's test holds the page's text to
// the desktop's, which is how the page's arithmetic is known to give the desktop's pictures.
#include <cstdio>
#include <vector>

#include "horizon/program.h"
#include "horizon/renderer.h"

int main() {
    const horizon::ViewSettings view;
    const std::vector<horizon::GridLine> grid = horizon::GridOf(view);
    for (size_t k = 0; k < horizon::Show.size(); ++k) {
        const horizon::ShowStep& step = horizon::Show[k];
        const horizon::Surface surface{step.function, step.scaleX, step.scaleY, step.scaleZ};
        for (const horizon::GridLine& line : grid) {
            const horizon::Real u = horizon::HeldCoordinate(step.scaleX, line.x);
            for (const horizon::GridPoint& point : line.points) {
                const horizon::Real v = horizon::HeldCoordinate(step.scaleY, point.y);
                std::printf("%zu %d %d %d %d %a %d\n", k, line.x, point.y, point.column, point.row, step.function(u, v),
                            horizon::SurfaceRise(surface, u, v));
            }
        }
    }
    return std::ferror(stdout) ? 1 : 0;
}
