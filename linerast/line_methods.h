// Three ways a segment becomes pixels: the digital differential analyser, the step-by-step
// method and Bresenham's method. Each draws and keeps a table of its steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace linerast {

// A segment as typed, in the user frame: origin at screen pixel (320, 240), y upward.
struct Segment {
    int16_t x1, y1, x2, y2;
};

// One recorded step in the user frame.
struct Step {
    double x;
    double y;
};

int16_t Sign(double v);

// Each trace draws the segment and returns its steps; each *Line also writes its step table.
std::vector<Step> TraceDda(Segment s, uint8_t colour);
std::vector<Step> TraceStepwise(Segment s, uint16_t colour);
std::vector<Step> TraceBresenham(Segment s, uint8_t colour);

void DdaLine(Segment s, uint8_t colour);
void StepwiseLine(Segment s, uint16_t colour);
void BresenhamLine(Segment s, uint8_t colour);

// The step table's text: header lines and one row per step, lines ended by CR LF.
enum class XPiece { Real, Integer };
std::string StepTableRow(int n, const Step& step, XPiece x);
void WriteStepTable(const std::string& dosPath, const std::string& title, Segment s, const std::vector<Step>& steps,
                    XPiece x);

extern const char* const DdaTable;        // "D:\lab\bin\result1.txt"
extern const char* const StepwiseTable;   // "D:\lab\bin\result.txt"
extern const char* const BresenhamTable;  // "D:\lab\bin\result2.txt"

}  // namespace linerast
