/*
 * Runs the turning show frame by frame and turns the points of box and segment into lines on the
 * graphics device. A frame shifts the current coordinates to their screen position in place, draws
 * from them, waits, draws the same lines again in the erase colour, and only then turns the
 * objects and takes a key. Turn and Reset rebuild the current coordinates from the base ones,
 * which also drops the shift, so the next frame shifts anew. Erasing works only while coordinates,
 * normals and mode are still those the drawing used.
 */
#include "clip3d/display.h"

#include "boundary/pc/console.h"
#include "boundary/pc/fixed_width.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/note.h"
#include "boundary/pc/text.h"
#include "clip3d/clipping.h"

namespace clip3d {

namespace {

// Only the low 16 bits of a coordinate reach the device.
int16_t ScreenX(Vec3 p) { return pc::Wrap16(p.Y); }
int16_t ScreenY(Vec3 p) { return pc::Wrap16(p.X); }

void MoveTo(Vec3 p) { pc::MoveTo(ScreenX(p), ScreenY(p)); }
void LineTo(Vec3 p) { pc::LineTo(ScreenX(p), ScreenY(p)); }

// Changes the current coordinates in place, so a second call without a Turn or Reset between them
// would shift twice. The typed point (50, 100, 0), unturned, becomes X = 250, Y = 420 and lands in
// column 420, row 250.
void ToScreen(TurnPoint& p) {
    p.X = pc::Add32(p.X, OffsetX);
    p.Y = pc::Add32(p.Y, OffsetY);
}

std::array<Vec3, 4> FaceCorners(const Body& body, std::size_t face) {
    std::array<Vec3, 4> corners;
    for (std::size_t k = 0; k < corners.size(); ++k) corners[k] = body.Vertex[body.Faces[face][k]].Current();
    return corners;
}

void DrawFace(const Body& body, std::size_t face, uint16_t style) {
    const std::array<Vec3, 4> c = FaceCorners(body, face);
    DrawQuad(c[0], c[1], c[2], c[3], style);
}

}  // namespace

bool StartGraphics() {
    int16_t driver = pc::Detect;
    int16_t mode = 0;
    pc::InitGraph(driver, mode, "");
    return pc::GraphResult() == pc::grOk;
}

void StopGraphics() { pc::CloseGraph(); }

void SetPen(uint8_t colour) { pc::SetColor(colour); }

void Caption(int16_t x, int16_t y, const std::string& cp866, uint8_t colour) {
    pc::SetColor(colour);
    pc::OutTextXY(x, y, cp866);
}

// Starts at d so that four lines close the outline: d-a, a-b, b-c, c-d. The corners must come in
// order round the face, as FaceTable lists them.
void DrawQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, uint16_t style) {
    pc::SetLineStyle(style, 0, pc::NormWidth);
    MoveTo(d);
    LineTo(a);
    LineTo(b);
    LineTo(c);
    LineTo(d);
}

void DrawPiece(Vec3 a, Vec3 b, uint16_t style) {
    pc::SetLineStyle(style, 0, pc::NormWidth);
    MoveTo(a);
    LineTo(b);
}

void ToScreen(Body& body) {
    for (TurnPoint& v : body.Vertex) ToScreen(v);
}

void ToScreen(SpaceSegment& segment) {
    ToScreen(segment.P1);
    ToScreen(segment.P2);
    ToScreen(segment.Q1);
    ToScreen(segment.Q2);
}

// Hidden faces dotted first, then the visible ones solid, so a shared edge ends up solid. A
// face whose turned normal has Z = 0 is left to its neighbours.
void Draw(const Body& body, uint8_t colour) {
    SetPen(colour);
    // For a box built from its lower to its upper corner the normals point inward, so Z > 0 marks
    // a face turned away from the viewer. In an unturned cube from 0 to 100 the face Z = 0 has
    // normal (0, 0, 10000) and is dotted; the face Z = 100 has (0, 0, -10000) and is solid.
    for (std::size_t i = 0; i < body.Normal.size(); ++i)
        if (body.Normal[i].Z > 0) DrawFace(body, i, Dotted);
    for (std::size_t i = 0; i < body.Normal.size(); ++i)
        if (body.Normal[i].Z < 0) DrawFace(body, i, Solid);
}

void Draw(const SpaceSegment& segment, uint8_t colour) {
    SetPen(colour);
    for (const Piece& p : VisiblePieces(segment)) DrawPiece(p.From, p.To, p.Style);
}

void Erase(const Body& body) { Draw(body, EraseColour); }
void Erase(const SpaceSegment& segment) { Draw(segment, EraseColour); }

namespace {

std::string PointWords(const TurnPoint& p) {
    return std::to_string(p.BaseX) + " " + std::to_string(p.BaseY) + " " + std::to_string(p.BaseZ);
}

// What the last clipping found and which part the mode keeps, in force while the segment is drawn.
void NoteSegment(const SpaceSegment& s) {
    if (!pc::Noting()) return;
    // Follows the same choice as VisiblePieces; change the two together.
    const char* const kept = !s.Clipped ? "P1 to P2" : s.Inner ? "Q1 to Q2" : "P1 to Q1 and Q2 to P2";
    const std::array<PairCrossing, 3>& c = s.Crossings;
    pc::MakeNote("segment clipped", {{"mode", s.Inner ? "inside" : "outside"},
                                     {"clipped", s.Clipped},
                                     {"x enters", c[0].enters},
                                     {"x leaves", c[0].leaves},
                                     {"y enters", c[1].enters},
                                     {"y leaves", c[1].leaves},
                                     {"z enters", c[2].enters},
                                     {"z leaves", c[2].leaves},
                                     {"t in", s.TIn},
                                     {"t out", s.TOut},
                                     {"Q1", PointWords(s.Q1)},
                                     {"Q2", PointWords(s.Q2)},
                                     {"kept", kept}});
}

void Legend(bool bodyReady) {
    Caption(30, 30, pc::CP("ESC - выход"), 15);
    if (bodyReady) {
        Caption(30, 60, pc::CP("a - внутреннее отсечение"), 8);
        Caption(30, 90, pc::CP("s - внешнее отсечение"), 8);
    }
    Caption(30, 120, pc::CP("d - сброс"), 4);
}

}  // namespace

// Each frame: draw, a tenth of a second, erase by drawing again in black, turn, at most one key.
bool Show(Body& body, SpaceSegment& segment, bool bodyReady, bool segmentReady, char& choice) {
    // Degrees added per frame about each axis: g pressed three times makes X 3, at most about 30
    // degrees a second with the delay below.
    Vec3 speed{};
    if (!StartGraphics()) return false;
    Legend(bodyReady);
    do {
        if (bodyReady) {
            ToScreen(body);
            Draw(body, DrawColour);
        }
        if (segmentReady) {
            ToScreen(segment);
            NoteSegment(segment);
            Draw(segment, DrawColour);
            pc::EndNotes();  // erasing and the box are no decision
        }
        pc::Delay(100);
        if (bodyReady) {
            Erase(body);
            body.Turn(speed);
        }
        if (segmentReady) {
            Erase(segment);
            // The box's pivot serves both, so the two keep their relative position as they turn.
            segment.Turn(speed, body.Pivot);
        }
        if (pc::KeyPressed()) {
            choice = char(pc::ReadKey());
            // Comes after Erase: a mode change before it would make VisiblePieces pick other
            // pieces than those drawn and leave the old ones on the screen.
            ApplyModeKey(segment, segmentReady, choice);
            switch (choice) {
                case 'g': speed.X = pc::Add32(speed.X, 1); break;
                case 'b': speed.X = pc::Sub32(speed.X, 1); break;
                case 'h': speed.Y = pc::Add32(speed.Y, 1); break;
                case 'n': speed.Y = pc::Sub32(speed.Y, 1); break;
                case 'j': speed.Z = pc::Add32(speed.Z, 1); break;
                case 'm': speed.Z = pc::Sub32(speed.Z, 1); break;
                case 'd':
                    if (segmentReady && bodyReady) {
                        body.Reset();
                        segment.Reset();
                        // Otherwise the turning would resume at the end of the next frame.
                        speed = {};
                    }
                    break;
                default: break;
            }
        }
    } while (choice != Escape);
    StopGraphics();
    body.Reset();
    // This also unclips the segment, so menu item 3 has to be chosen again before a and s act in
    // the next show.
    segment.Reset();
    return true;
}

}  // namespace clip3d
