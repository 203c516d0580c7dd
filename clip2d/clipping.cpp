#include "clip2d/clipping.h"

#include "boundary/pc/fixed_width.h"
#include "boundary/pc/real.h"
#include "boundary/pc/text.h"

namespace clip2d {
namespace {

// Coordinates meet in 32-bit integers that wrap on overflow.
using pc::Add32;
using pc::Mul32;
using pc::Sub32;

double Real(int32_t v) { return static_cast<double>(v); }

bool Between(int32_t low, int32_t v, int32_t high) { return low <= v && v <= high; }

// Sets the region code of the point into code (already "0000").
void MarkSides(std::string& code, const Window& w, int32_t x, int32_t y) {
    if (x < w.XMin) code[3] = '1';
    if (x > w.XMax) code[2] = '1';
    if (y < w.YMin) code[0] = '1';
    if (y > w.YMax) code[1] = '1';
}

// The program's own test of a candidate: on the window's border, and then it counts when both
// ends are outside or the segment straddles that edge (the textbook needs none, it moves an
// outside end).
void Consider(SegmentRecord& s, const Window& w, Edge edge, int32_t x, int32_t y, bool onTheBorder) {
    Candidate& c = s.Candidates[size_t(edge) - 1];
    c.x = x;
    c.y = y;
    if (!onTheBorder) {
        c.verdict = Candidate::OffTheWindow;
    } else if (!BothOutside(s) && !StraddlesEdge(s, w, edge)) {
        c.verdict = Candidate::NotCrossed;
    } else {
        c.verdict = Candidate::Taken;
        AddHit(s, pc::Wrap16(x), pc::Wrap16(y));
    }
}

// The line through the end points met with each edge, in the order and the forms of the
// original arithmetic: slope and intercept for the side edges, one quotient for the top,
// inverse slope plus the x at y = 0 for the bottom. The program's own, not the textbook's one
// parametric form: each form rounds in its own way, and the figures show those roundings.
void FindCrossings(SegmentRecord& s, const Window& w) {
    const double b = Real(Sub32(Mul32(s.Y1, s.X2), Mul32(s.Y2, s.X1))) / Real(Sub32(s.X2, s.X1));
    const double m = Real(Sub32(s.Y2, s.Y1)) / Real(Sub32(s.X2, s.X1));

    const int32_t yRight = pc::Round(m * Real(w.XMax) + b);
    Consider(s, w, RightEdge, w.XMax, yRight, Between(w.YMin, yRight, w.YMax));

    const int32_t yLeft = pc::Round(m * Real(w.XMin) + b);
    Consider(s, w, LeftEdge, w.XMin, yLeft, Between(w.YMin, yLeft, w.YMax));

    const int32_t topNumerator = Add32(Sub32(Mul32(s.X2, s.Y1), Mul32(s.X1, s.Y2)), Mul32(w.YMin, Sub32(s.X1, s.X2)));
    const int32_t xTop = pc::Round(Real(topNumerator) / Real(Sub32(s.Y1, s.Y2)));
    Consider(s, w, TopEdge, xTop, w.YMin, Between(w.XMin, xTop, w.XMax));

    const double c = Real(Sub32(Mul32(s.X1, s.Y2), Mul32(s.X2, s.Y1))) / Real(Sub32(s.Y2, s.Y1));
    const int32_t xBottom = pc::Round(Real(w.YMax) * (Real(Sub32(s.X1, s.X2)) / Real(Sub32(s.Y1, s.Y2))) + c);
    Consider(s, w, BottomEdge, xBottom, w.YMax, Between(w.XMin, xBottom, w.XMax));
}

}  // namespace

std::string RegionCode(const Window& w, int32_t x, int32_t y) {
    std::string code = InsideCode;
    MarkSides(code, w, x, y);
    return code;
}

// A digit product is 1 only where both codes have '1': "0101" and "0001" give "0001". Both must be
// as long as InsideCode.
std::string CommonCodeOf(const std::string& a, const std::string& b) {
    std::string common = InsideCode;
    for (size_t i = 0; i < common.size(); ++i)
        if ((a[i] - '0') * (b[i] - '0') != 0) common[i] = '1';
    return common;
}

// Every hit after the first goes to the second slot, so a third replaces the second.
void AddHit(SegmentRecord& s, int16_t x, int16_t y) {
    if (s.Hit1X == 0 && s.Hit1Y == 0) {
        s.Hit1X = x;
        s.Hit1Y = y;
    } else {
        s.Hit2X = x;
        s.Hit2Y = y;
    }
}

bool BothOutside(const SegmentRecord& s) { return s.StartCode != InsideCode && s.EndCode != InsideCode; }

bool StraddlesEdge(const SegmentRecord& s, const Window& w, Edge edge) {
    // Strict on both sides and in either direction: an end lying on the edge does not straddle it.
    const auto straddles = [](int32_t a, int32_t e, int32_t b) { return (a < e && e < b) || (b < e && e < a); };
    switch (edge) {
        case LeftEdge: return straddles(s.X1, w.XMin, s.X2);
        case RightEdge: return straddles(s.X1, w.XMax, s.X2);
        case TopEdge: return straddles(s.Y1, w.YMin, s.Y2);
        case BottomEdge: return straddles(s.Y1, w.YMax, s.Y2);
    }
    return false;
}

int HitCount(const SegmentRecord& s) {
    if (s.Hit2X != 0 || s.Hit2Y != 0) return 2;
    if (s.Hit1X != 0 || s.Hit1Y != 0) return 1;
    return 0;
}

// Pass 1 and the rejection are the textbook's; the crossings are the program's own.
void ClipSegments(SegmentTable& segments, const Window& w) {
    for (SegmentRecord& s : segments) {
        s.StartCode = RegionCode(w, s.X1, s.Y1);
        s.EndCode = RegionCode(w, s.X2, s.Y2);
    }
    for (SegmentRecord& s : segments) {
        s.CommonCode = CommonCodeOf(s.StartCode, s.EndCode);
        if (s.CommonCode != InsideCode) {  // both ends beyond the same edge
            s.Visibility = Hidden;
            continue;
        }
        // Parallel to an axis: no crossings. The program's own gap (its formulas would divide
        // by zero), so a horizontal segment across the window is not drawn in the second picture.
        if (s.X1 == s.X2 || s.Y1 == s.Y2) continue;
        FindCrossings(s, w);
    }
}

// A hidden segment keeps the class it has.
void ClassifySegments(SegmentTable& segments) {
    for (SegmentRecord& s : segments)
        if (const uint8_t c = ClassOf(s); c != Hidden) s.Visibility = c;
}

uint8_t ClassOf(const SegmentRecord& s) {
    const int n = HitCount(s);
    if (n == 1 || n == 2) return Clipped;
    if (s.StartCode == InsideCode && s.EndCode == InsideCode) return WhollyInside;
    return Hidden;
}

const char* VerdictName(Candidate::Verdict verdict) {
    switch (verdict) {
        case Candidate::Taken: return "taken";
        case Candidate::OffTheWindow: return "off the window";
        case Candidate::NotCrossed: return "not crossed";
        case Candidate::NotComputed: break;
    }
    return "not computed";
}

const char* ClassName(uint8_t visibility) {
    switch (visibility) {
        case Clipped: return "clipped";
        case WhollyInside: return "wholly inside";
        default: return "hidden";
    }
}

std::vector<Piece> VisibleParts(const SegmentRecord& s) {
    std::vector<Piece> pieces;
    switch (HitCount(s)) {
        case 0:
            if (s.StartCode == InsideCode && s.EndCode == InsideCode) pieces.push_back({s.X1, s.Y1, s.X2, s.Y2});
            break;
        case 2: pieces.push_back({s.Hit1X, s.Hit1Y, s.Hit2X, s.Hit2Y}); break;
        case 1:
            if (s.StartCode == InsideCode) pieces.push_back({s.X1, s.Y1, s.Hit1X, s.Hit1Y});
            if (s.EndCode == InsideCode) pieces.push_back({s.X2, s.Y2, s.Hit1X, s.Hit1Y});
            break;
    }
    return pieces;
}

std::string TableLine(const SegmentRecord& s) {
    const auto n = [](int64_t v) { return pc::FormatInt(v); };
    return n(s.X1) + "  " + n(s.Y1) + "  " + n(s.X2) + "  " + n(s.Y2) + "  " + s.StartCode + "  " + s.EndCode + "  " +
           s.CommonCode + "  " + n(s.Visibility) + "  " + n(s.Hit1X) + "  " + n(s.Hit1Y) + "  " + n(s.Hit2X) + "  " +
           n(s.Hit2Y);
}

}  // namespace clip2d
