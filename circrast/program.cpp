#include "circrast/program.h"

#include <string>

#include "boundary/pc/console.h"
#include "boundary/pc/files.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/note.h"
#include "boundary/pc/text.h"

namespace circrast {

namespace {

void WriteHeading(pc::TextFile& table) {
    // "окpужность": the p is the Latin letter.
    table.Write(pc::CP("ок") + "p" + pc::CP("ужность ("));
    table.Write(Centre.x);
    table.Write(" ");
    table.Write(Centre.y);
    table.Write("  ");
    table.Write(Radius);
    table.WriteLn(")");
    table.WriteLn(pc::CP("шаг") + "  x    y");
}

void Plot(const Step& step) {
    for (const Point& p : Images(step, Centre)) pc::PutPixel(p.x, p.y, Colour);
}

// The four images in the order they are set: "(241,248) (239,248) (241,232) (239,232)".
std::string ImagesText(const Step& step) {
    std::string text;
    for (const Point& p : Images(step, Centre))
        text += (text.empty() ? "(" : " (") + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

void NoteStart(const Step& start) {
    if (!pc::Noting()) return;  // the images' words are made for a listener only
    const std::string images = ImagesText(start);
    pc::MakeNote("circle start", {{"k", start.k}, {"x", start.x}, {"y", start.y}, {"D", start.D}, {"images", images}});
}

// The move from the point before, the test of D that chose it and the images it sets.
void NoteMove(const Step& before, const Step& step) {
    if (!pc::Noting()) return;
    const Decision decision = DecisionAt(before.x, before.y, before.D);
    const std::string images = ImagesText(step);
    const char* move = MoveName(step.move);
    if (decision.d)
        pc::MakeNote("circle move", {{"k", step.k},
                                     {"D before", before.D},
                                     {"test", decision.test},
                                     {"d", *decision.d},
                                     {"move", move},
                                     {"x", step.x},
                                     {"y", step.y},
                                     {"D after", step.D},
                                     {"images", images}});
    else
        pc::MakeNote("circle move", {{"k", step.k},
                                     {"D before", before.D},
                                     {"test", decision.test},
                                     {"move", move},
                                     {"x", step.x},
                                     {"y", step.y},
                                     {"D after", step.D},
                                     {"images", images}});
}

// One row for each image of the step's point, in the order they are plotted.
void WriteRows(pc::TextFile& table, const Step& step) {
    for (const Point& p : Images(step, Centre)) {
        table.Write(step.k);
        table.Write("   ");
        table.Write(p.x);
        table.Write("  ");
        table.Write(p.y);
        table.WriteLn();
    }
}

}  // namespace

void TraceCircle() {
    pc::TextFile table;
    table.Assign(TablePath);
    table.Rewrite();  // checked: a table that cannot be made ends the program before any drawing
    pc::MakeNote("circle centre", {{"x", Centre.x}, {"y", Centre.y}});
    pc::PutPixel(Centre.x, Centre.y, Colour);  // the centre gets no row
    const std::vector<Step> steps = QuadrantSteps(Radius);
    NoteStart(steps.front());
    Plot(steps.front());
    WriteHeading(table);
    WriteRows(table, steps.front());
    for (size_t i = 1; i < steps.size(); ++i) {
        NoteMove(steps[i - 1], steps[i]);
        Plot(steps[i]);
        WriteRows(table, steps[i]);
    }
    pc::EndNotes();
    pc::ReadLn();  // waits for Enter with the table still open
    table.Close();
}

void Program() {
    pc::StartGraphicsOrExit();
    TraceCircle();
    while (!pc::KeyPressed()) {}
}

}  // namespace circrast
