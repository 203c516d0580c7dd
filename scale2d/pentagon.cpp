#include "scale2d/pentagon.h"

#include "boundary/pc/fixed_width.h"

namespace scale2d {

Pentagon Shape() { return Pentagon{{{{30, 150}, {30, 70}, {75, 10}, {120, 70}, {120, 150}}}}; }

void ScalePentagon(double kx, double ky, Pentagon source, Pentagon& result) {
    for (int i = 1; i <= 5; ++i) {
        // Rounded to a pixel and kept to 16 bits as the program's points were: a product past
        // 16 bits wraps round.
        result(i).x = pc::Round16(source(i).x * kx);
        result(i).y = pc::Round16(source(i).y * ky);
    }
}

}  // namespace scale2d
