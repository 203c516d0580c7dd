#include "linerast/line_methods.h"

#include <cstdlib>

#include "boundary/pc/files.h"
#include "boundary/pc/fixed_width.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/note.h"
#include "boundary/pc/real.h"
#include "boundary/pc/text.h"

namespace linerast {

const char* const DdaTable = "D:\\lab\\bin\\result1.txt";
const char* const StepwiseTable = "D:\\lab\\bin\\result.txt";
const char* const BresenhamTable = "D:\\lab\\bin\\result2.txt";

namespace {

using pc::Add16;
using pc::Sub16;
using pc::Wrap16;

struct ScreenEnds {
    int16_t X1, Y1, X2, Y2;  // NOLINT(readability-identifier-naming): the program's own names
};

ScreenEnds ToScreen(Segment s) { return {Add16(s.x1, 320), Sub16(240, s.y1), Add16(s.x2, 320), Sub16(240, s.y2)}; }

void Plot(int32_t x, int32_t y, uint16_t colour) { pc::PutPixel(Wrap16(x), Wrap16(y), colour); }

}  // namespace

int16_t Sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

std::vector<Step> TraceDda(Segment s, uint8_t colour) {
    const auto [X1, Y1, X2, Y2] = ToScreen(s);
    // The extents are 16-bit, as in Bresenham's method: |-32768| stays -32768, so the other
    // extent counts the steps, and with both at -32768 there is none.
    const int16_t adx = Wrap16(std::abs(Sub16(X2, X1))), ady = Wrap16(std::abs(Sub16(Y2, Y1)));
    const int16_t L = adx >= ady ? adx : ady;  // NOLINT(readability-identifier-naming): the program's own names
    std::vector<Step> steps;
    if (L <= 0) return steps;  // ends that coincide: no step
    const double dx = double(Sub16(X2, X1)) / L, dy = double(Sub16(Y2, Y1)) / L;
    double x = X1 + 0.5 * Sign(dx), y = Y1 + 0.5 * Sign(dy);
    for (int i = 1; i <= L; ++i) {
        steps.push_back({x - 320, 240 - y});
        pc::MakeNote("DDA step",
                     {{"i", i}, {"x", x}, {"y", y}, {"Round(x)", pc::Round(x)}, {"Round(y)", pc::Round(y)}});
        // The half step is the textbook's offset for truncating; rounding on top of it, as the
        // program did, starts a rightward segment a pixel on and stops a leftward one short.
        Plot(pc::Round(x), pc::Round(y), colour);
        x = x + dx;
        y = y + dy;
    }
    return steps;
}

std::vector<Step> TraceStepwise(Segment s, uint16_t colour) {
    const auto [X1, Y1, X2, Y2] = ToScreen(s);
    std::vector<Step> steps;
    if (X1 == X2) {
        if (Y1 == Y2) {
            pc::MakeNote("step-by-step: a single point", {{"X", X1}, {"Y", Y1}});
            pc::PutPixel(X1, Y1, colour);
            steps.push_back({double(X1 - 320), double(240 - Y1)});  // the single point's row
        } else {
            pc::MakeNote("step-by-step: vertical, no slope", {{"X1", X1}, {"X2", X2}});
            pc::OutText("error");
        }
        return steps;
    }
    const double m = double(Sub16(Y2, Y1)) / double(Sub16(X2, X1));
    const int left = X1 < X2 ? X1 : X2, right = X1 < X2 ? X2 : X1;
    double y = X1 < X2 ? Y1 : Y2;
    // One pixel a column, however steep (the textbook swaps the axes past 45 degrees): the gaps
    // of a steep segment are what the demo shows against the other two methods.
    for (int X = left; X <= right; ++X) {  // NOLINT(readability-identifier-naming): the program's own names
        steps.push_back({double(X - 320), 240 - y});
        pc::MakeNote("step-by-step column", {{"X", X}, {"y", y}, {"m", m}, {"Round(y)", pc::Round(y)}});
        Plot(X, pc::Round(y), colour);
        y = y + m;
    }
    return steps;
}

std::vector<Step> TraceBresenham(Segment s, uint8_t colour) {
    const auto [X1, Y1, X2, Y2] = ToScreen(s);
    int16_t x = X1, y = Y1;
    int16_t deltaX = Wrap16(std::abs(Sub16(X2, X1))), deltaY = Wrap16(std::abs(Sub16(Y2, Y1)));
    const int16_t s1 = Sign(double(Sub16(X2, X1))), s2 = Sign(double(Sub16(Y2, Y1)));
    int16_t interchange = 0;
    if (deltaY > deltaX) {
        std::swap(deltaX, deltaY);
        interchange = 1;
    }
    int16_t e = Wrap16(2 * deltaY - deltaX);
    std::vector<Step> steps;
    // deltaX turns, each plotting before it steps, so the end point (pixel deltaX + 1) is never
    // drawn: the program's loop as it was, and its table has deltaX rows. A turn's decision is
    // worked out before its pixel is set, so the note of the turn tells it with the pixel.
    for (int i = 1; i <= deltaX; ++i) {
        int16_t nextX = x, nextY = y, nextE = e;
        int minorSteps = 0;
        while (nextE >= 0) {
            if (interchange == 1) nextX = Add16(nextX, s1);
            else nextY = Add16(nextY, s2);
            nextE = Wrap16(nextE - 2 * deltaX);
            ++minorSteps;
        }
        if (interchange == 1) nextY = Add16(nextY, s2);
        else nextX = Add16(nextX, s1);
        nextE = Wrap16(nextE + 2 * deltaY);
        pc::MakeNote("Bresenham step", {{"i", i},
                                        {"x", x},
                                        {"y", y},
                                        {"e before", e},
                                        {"e >= 0", minorSteps > 0},
                                        {"minor steps", minorSteps},
                                        {"e after", nextE},
                                        {"s1", s1},
                                        {"s2", s2},
                                        {"interchange", interchange == 1}});
        pc::PutPixel(x, y, colour);
        steps.push_back({double(x - 320), double(240 - y)});
        x = nextX;
        y = nextY;
        e = nextE;
    }
    return steps;
}

std::string StepTableRow(int n, const Step& step, XPiece x) {
    // The cast drops any fraction; the stepwise trace, which uses this form, records whole x
    // values.
    const std::string xText = x == XPiece::Integer ? pc::FormatInt(int64_t(step.x)) : pc::FormatReal(step.x, 0, 3);
    return pc::FormatInt(n) + "  (" + xText + "," + pc::FormatReal(step.y, 0, 3) + ")  (" +
           pc::FormatInt(pc::Round(step.x)) + " , " + pc::FormatInt(pc::Round(step.y)) + ")";
}

void WriteStepTable(const std::string& dosPath, const std::string& title, Segment s, const std::vector<Step>& steps,
                    XPiece x) {
    pc::TextFile table;
    table.Assign(dosPath);
    table.Rewrite();
    table.WriteLn(pc::CP("линия(") + pc::FormatInt(s.x1) + "," + pc::FormatInt(s.y1) + "," + pc::FormatInt(s.x2) + "," +
                  pc::FormatInt(s.y2) + ")");
    table.WriteLn(title);
    table.WriteLn(pc::CP("шаг    (x,y)         Pixel  "));
    for (size_t i = 0; i < steps.size(); ++i) table.WriteLn(StepTableRow(int(i + 1), steps[i], x));
    table.Close();
}

// The titles keep their Latin p where the program had one.
void DdaLine(Segment s, uint8_t colour) {
    const std::vector<Step> steps = TraceDda(s, colour);
    pc::EndNotes();
    WriteStepTable(DdaTable, pc::CP("Цифpовой диффиpенциальный анализатоp:"), s, steps, XPiece::Real);
}

void StepwiseLine(Segment s, uint16_t colour) {
    const std::vector<Step> steps = TraceStepwise(s, colour);
    pc::EndNotes();
    WriteStepTable(StepwiseTable, pc::CP("пошаговый алгоритм:"), s, steps, XPiece::Integer);
}

void BresenhamLine(Segment s, uint8_t colour) {
    const std::vector<Step> steps = TraceBresenham(s, colour);
    pc::EndNotes();
    WriteStepTable(BresenhamTable, pc::CP("Алгоpитм Бpозенхейма:"), s, steps, XPiece::Real);
}

}  // namespace linerast
