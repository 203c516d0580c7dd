/*
 * Takes a window typed by the user, shows the segments of the file whole, then only their visible
 * parts, and ends with a table in text mode. Program fixes the order: one segment table goes
 * through reading, first picture, clipping, second picture, classification and printing, and later
 * steps read what earlier ones stored in it. The second picture comes before the classification,
 * so its notes work the class out afresh instead of reading the stored one.
 */
#include "clip2d/program.h"

#include "boundary/pc/console.h"
#include "boundary/pc/fixed_width.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/note.h"
#include "boundary/pc/text.h"
#include "clip2d/reader.h"

namespace clip2d {
namespace {

constexpr uint16_t Blue = 1, Red = 4, Yellow = 14, White = 15;
constexpr int16_t ScreenWidth = 640, ScreenHeight = 480;

// The console's Read of a whole number, kept to its low 16 bits.
int16_t ReadWindowValue(int column, int row) {
    pc::GotoXY(column, row);
    int32_t value = 0;
    pc::ReadInt32(value);
    // 65546 becomes 10 and can pass as a window value, while 40000 becomes -25536 and is refused
    // by WindowAccepted.
    return pc::Wrap16(value);
}

void DrawWindow(const Window& w) {
    pc::SetColor(White);
    pc::Rectangle(w.XMin, w.YMin, w.XMax, w.YMax);
}

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Every coordinate here came from a 16-bit value.
    pc::Line(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2));
}

// What the clipping decided for segment number (from 1): in force while its visible part is drawn,
// so a rejected segment, drawing nothing, tells it on its table line. The four crossings in the
// order they are tried, then the two slots as they are drawn from.
void NoteClipping(int number, const SegmentRecord& s) {
    if (!pc::Noting()) return;
    const auto& c = s.Candidates;
    // Edge counts from 1 and the array from 0, so RightEdge (2) reads element 1. A crossing that
    // was not computed gives its initial point (0, 0), so x and y mean something only beside their
    // verdict.
    const auto verdict = [&](Edge e) { return VerdictName(c[size_t(e) - 1].verdict); };
    const auto x = [&](Edge e) { return c[size_t(e) - 1].x; };
    const auto y = [&](Edge e) { return c[size_t(e) - 1].y; };
    // The class comes from ClassOf because Visibility still has its initial value here: Program
    // calls ClassifySegments only after the second picture.
    pc::MakeNote("segment clipped", {{"segment", number},
                                     {"start code", s.StartCode},
                                     {"end code", s.EndCode},
                                     {"common code", s.CommonCode},
                                     {"trivially visible", s.StartCode == InsideCode && s.EndCode == InsideCode},
                                     {"right", verdict(RightEdge)},
                                     {"right x", x(RightEdge)},
                                     {"right y", y(RightEdge)},
                                     {"left", verdict(LeftEdge)},
                                     {"left x", x(LeftEdge)},
                                     {"left y", y(LeftEdge)},
                                     {"top", verdict(TopEdge)},
                                     {"top x", x(TopEdge)},
                                     {"top y", y(TopEdge)},
                                     {"bottom", verdict(BottomEdge)},
                                     {"bottom x", x(BottomEdge)},
                                     {"bottom y", y(BottomEdge)},
                                     {"crossings", HitCount(s)},
                                     {"hit 1 x", s.Hit1X},
                                     {"hit 1 y", s.Hit1Y},
                                     {"hit 2 x", s.Hit2X},
                                     {"hit 2 y", s.Hit2Y},
                                     {"class", ClassName(ClassOf(s))}});
}

}  // namespace

void ShowCaption(int16_t x, int16_t y, uint16_t colour, uint16_t font, uint16_t size, const std::string& cp866) {
    // Only the colour is restored; the font and size set below stay in force.
    const uint16_t previous = pc::GetColor();
    pc::SetColor(colour);
    pc::SetTextStyle(font, pc::HorizDir, size);
    pc::OutTextXY(x, y, cp866);
    pc::SetColor(previous);
}

bool WindowAccepted(const Window& w) {
    // The upper limit is exclusive, so 639 and 479 are the last values that pass. With the strict
    // comparisons below, a window from (0, 0) to (1, 1) is accepted and one with XMin equal to
    // XMax is refused.
    const auto within = [](int16_t v, int16_t limit) { return 0 <= v && v < limit; };
    return within(w.YMin, ScreenHeight) && within(w.XMin, ScreenWidth) && within(w.YMax, ScreenHeight) &&
           within(w.XMax, ScreenWidth) && w.YMax > w.YMin && w.XMax > w.XMin;
}

Window AskWindow() {
    bool inputRejected = false;
    while (true) {
        pc::ClearDevice();
        if (inputRejected) {
            ShowCaption(100, 200, Red, pc::ComplexFont, 5, pc::CP("ERROR !!! Try again !"));
            pc::ReadKey();
            pc::ClearDevice();
        }
        ShowCaption(100, 100, Yellow, pc::ComplexFont, 4, pc::CP("Please enter koordinats"));
        ShowCaption(100, 150, Yellow, pc::ComplexFont, 4, pc::CP(" your window.(4 pieces)"));
        pc::SetColor(Blue);
        // The left sides come out at 97, 242, 387 and 532; the next, 677, ends the loop.
        for (int16_t left = 97; left < 97 + 4 * 145; left += 145) pc::Rectangle(left, 300, left + 48, 350);
        // The cells of these columns on row 21 lie inside the four boxes.
        Window w;
        w.XMin = ReadWindowValue(15, 21);
        w.YMin = ReadWindowValue(33, 21);
        w.XMax = ReadWindowValue(51, 21);
        w.YMax = ReadWindowValue(69, 21);
        // Set before the check, since an accepted window leaves the loop at once and the flag is
        // read only on a further pass.
        inputRejected = true;
        if (WindowAccepted(w)) return w;
    }
}

void DrawSegments(const Window& w, const SegmentTable& segments) {
    // The screen is not cleared here, unlike in DrawVisibleParts; Program does it before the call.
    // Only the end points are read, so the segments need no clipping yet.
    DrawWindow(w);
    pc::SetColor(Red);
    for (const SegmentRecord& s : segments) DrawLine(s.X1, s.Y1, s.X2, s.Y2);
}

void DrawVisibleParts(const Window& w, const SegmentTable& segments) {
    pc::ClearDevice();
    DrawWindow(w);
    pc::SetColor(Red);
    for (size_t i = 0; i < segments.size(); ++i) {
        NoteClipping(int(i) + 1, segments[i]);
        for (const Piece& p : VisibleParts(segments[i])) DrawLine(p.x1, p.y1, p.x2, p.y2);
    }
    pc::EndNotes();
}

// Each line is a segment's class at the end, so its note is in force while the line is written.
void PrintSegmentTable(const SegmentTable& segments) {
    for (size_t i = 0; i < segments.size(); ++i) {
        const SegmentRecord& s = segments[i];
        // Needs ClipSegments and ClassifySegments done: an empty common code also differs from
        // "0000" and would be noted as rejected.
        pc::MakeNote("segment class", {{"segment", i + 1},
                                       {"start code", s.StartCode},
                                       {"end code", s.EndCode},
                                       {"common code", s.CommonCode},
                                       {"rejected", s.CommonCode != InsideCode},
                                       {"class", ClassName(s.Visibility)},
                                       {"visibility", s.Visibility}});
        pc::WriteLn(TableLine(s));
    }
    pc::EndNotes();
}

void Program() {
    int16_t driver = pc::Detect, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "f:\\lab\\drivers");  // GraphResult is not consulted
    const Window window = AskWindow();

    pc::ClearDevice();
    // Read only once the window is accepted, so a missing data.txt ends the run after the dialog.
    SegmentTable segments = ReadSegments();
    DrawSegments(window, segments);
    pc::ReadKey();

    // Called once per table, because the crossing slots must start empty.
    ClipSegments(segments, window);
    DrawVisibleParts(window, segments);
    pc::ReadKey();

    pc::ClearDevice();
    pc::CloseGraph();
    // Sets the Visibility that the table prints; without it every line would show 0.
    ClassifySegments(segments);
    PrintSegmentTable(segments);
    pc::ReadKey();
}

}  // namespace clip2d
