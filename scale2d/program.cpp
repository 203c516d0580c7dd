#include "scale2d/program.h"

#include <string>

#include "boundary/pc/console.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/note.h"
#include "boundary/pc/text.h"

namespace scale2d {

namespace {

// Point i to the next one, point 5 back to 1.
void Side(const Pentagon& p, int i) {
    const int next = i % 5 + 1;
    pc::Line(p(i).x, p(i).y, p(next).x, p(next).y);
}

// Point 1 to 2, 2 to 3, 3 to 4, 4 to 5, and 5 back to 1.
void Outline(const Pentagon& p) {
    for (int i = 1; i <= 5; ++i) Side(p, i);
}

// The scaled figure in red, each side after the note of its first point before and after.
void DrawScaled(double kx, double ky, const Pentagon& source, const Pentagon& scaled) {
    pc::SetColor(FigureColour);
    for (int i = 1; i <= 5; ++i) {
        pc::MakeNote("point scaled", {{"i", i},
                                      {"x before", source(i).x},
                                      {"y before", source(i).y},
                                      {"kx", kx},
                                      {"ky", ky},
                                      {"x after", scaled(i).x},
                                      {"y after", scaled(i).y}});
        Side(scaled, i);
    }
    pc::EndNotes();
}

// Asks for one factor; a reply that is no number ends the program (run-time error 106).
double AskFactor(const std::string& question) {
    pc::WriteLn(question);
    double factor = 0;
    pc::ReadLnReal(factor);
    return factor;
}

}  // namespace

void DrawPentagon(Pentagon p) {
    pc::SetColor(FigureColour);
    Outline(p);
}

void ErasePentagon(Pentagon p) {
    pc::SetColor(0);
    Outline(p);
}

void Program() {
    pc::ClrScr();
    // The X is the Cyrillic letter, the Y the Latin one.
    const double kx = AskFactor(pc::CP("введите масштаб по \u0425"));
    const double ky = AskFactor(pc::CP("введите масштаб по ") + "Y");
    pc::StartGraphicsOrExit();
    const Pentagon shape = Shape();
    DrawPentagon(shape);
    pc::Delay(ShowMs);
    ErasePentagon(shape);
    Pentagon scaled;
    ScalePentagon(kx, ky, shape, scaled);
    DrawScaled(kx, ky, shape, scaled);
    while (!pc::KeyPressed()) {}
    pc::ReadLn();  // the key just pressed starts this line: Enter ends at once
}

}  // namespace scale2d
