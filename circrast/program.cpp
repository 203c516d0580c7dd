#include "circrast/program.h"

#include "boundary/pc/console.h"
#include "boundary/pc/files.h"
#include "boundary/pc/graph.h"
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
    pc::PutPixel(Centre.x, Centre.y, Colour);  // the centre gets no row
    const std::vector<Step> steps = QuadrantSteps(Radius);
    Plot(steps.front());
    WriteHeading(table);
    WriteRows(table, steps.front());
    for (size_t i = 1; i < steps.size(); ++i) {
        Plot(steps[i]);
        WriteRows(table, steps[i]);
    }
    pc::ReadLn();  // waits for Enter with the table still open
    table.Close();
}

void Program() {
    pc::StartGraphicsOrExit();
    TraceCircle();
    while (!pc::KeyPressed()) {}
}

}  // namespace circrast
