#include "clip3d/clipping.h"

#include <cstddef>

#include "boundary/pc/fixed_width.h"
#include "boundary/pc/real.h"

namespace clip3d {

namespace {

// P1 + round(D * t), coordinate by coordinate.
Vec3 PointAt(Vec3 p1, Vec3 d, double t) {
    return {pc::Add32(pc::Round(double(d.X) * t), p1.X), pc::Add32(pc::Round(double(d.Y) * t), p1.Y),
            pc::Add32(pc::Round(double(d.Z) * t), p1.Z)};
}

// On the inner side of every face (a point on a face counts as inside).
bool InsideAllFaces(const Body& body, Vec3 m) {
    for (std::size_t i = 0; i < body.Faces.size(); ++i) {
        const Vec3 v = body.Vertex[body.Faces[i][0]].Base();
        if (Dot(m - v, body.Normal[i].Base()) < 0) return false;
    }
    return true;
}

}  // namespace

// Cyrus-Beck against the six faces: tIn is the latest entry, tOut the earliest exit within
// the segment. The middle point then settles what the crossings leave open: a segment parallel
// to a face outside it, or one wholly before or after the box along its own direction.
void SpaceSegment::Clip(const Body& body) {
    const Vec3 p1 = P1.Base();
    const Vec3 d = P2.Base() - p1;
    double tIn = 0;
    double tOut = 1;
    Crossings = {};
    for (std::size_t i = 0; i < body.Faces.size(); ++i) {
        const Vec3 v = body.Vertex[body.Faces[i][0]].Base();
        const Vec3 n = body.Normal[i].Base();
        const int32_t dn = Dot(d, n);
        const int32_t wn = Dot(p1 - v, n);
        // Parallel to the face: the textbook rejects the segment here if it lies outside; the
        // program passes the face over and leaves that to the middle point.
        if (dn == 0) continue;
        const double t = -(double(wn) / double(dn));
        (dn > 0 ? Crossings[FacePair[i]].enters : Crossings[FacePair[i]].leaves) = t;
        // Crossings beyond the segment's ends are ignored, not taken as the textbook takes them;
        // the middle point settles what that leaves open.
        if (dn > 0) {
            if (t < 1) tIn = MaxReal(tIn, t);
        } else {
            if (t > 0) tOut = MinReal(tOut, t);
        }
    }

    Clipped = tIn <= tOut && InsideAllFaces(body, PointAt(p1, d, (tIn + tOut) / 2));
    TIn = Clipped ? tIn : 0;
    TOut = Clipped ? tOut : 1;

    Q1.Init(PointAt(p1, d, TIn));
    Q2.Init(PointAt(p1, d, TOut));
}

std::vector<Piece> VisiblePieces(const SpaceSegment& s) {
    if (!s.Clipped) return {{s.P1.Current(), s.P2.Current(), Solid}};
    if (s.Inner) return {{s.Q1.Current(), s.Q2.Current(), Dotted}};
    return {{s.P1.Current(), s.Q1.Current(), Solid}, {s.Q2.Current(), s.P2.Current(), Solid}};
}

void ApplyModeKey(SpaceSegment& s, bool segmentExists, char key) {
    if (!segmentExists || !s.Clipped) return;
    if (key == 'a' || key == 'A') s.Inner = true;
    if (key == 's' || key == 'S') s.Inner = false;
}

}  // namespace clip3d
