#include "horizon/program.h"

#include <cstdint>

#include "boundary/pc/console.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/note.h"
#include "boundary/pc/runtime.h"
#include "boundary/pc/text.h"
#include "horizon/surfaces.h"

namespace horizon {

namespace {
// The nearest Reals to 0.017, 0.013, 0.02 and 0.01.
constexpr Real Scale017 = 0.016999999999995907;
constexpr Real Scale013 = 0.01300000000000523;
constexpr Real Scale02 = 0.020000000000010232;
constexpr Real Scale01 = 0.010000000000005116;

constexpr const char* Next = "Press any key to show next function";
constexpr const char* Exit = "Press any key to exit";

void StartGraphics() {
    int16_t driver = pc::VGA, mode = pc::VGAHi;
    pc::InitGraph(driver, mode, "");  // the driver file is looked for in the current directory
    if (pc::GraphResult() != pc::grOk) {
        pc::WriteLn(pc::CP("Graph Error! Can not find \"VGA.DRV\""));
        pc::Halt(1);
    }
    pc::SetPalette(1, 8);  // colour value 8 of the 64: dark blue
    pc::SetBkColor(1);     // the background takes entry 1's value
    pc::SetColor(15);
}
}  // namespace

const std::array<ShowStep, 7> Show = {{
    {RippleUp, Scale017, Scale017, 200, Next},
    {RippleDown, Scale017, Scale017, 200, Next},
    {FastRippleUp, Scale013, Scale013, 200, Next},
    {FastRippleDown, Scale013, Scale013, 200, Next},
    {CosProduct, Scale02, Scale02, 100, Next},
    {QuarticSaddle, Scale01, Scale01, 100, Next},
    {SineProduct, Scale01, Scale01, 100, Exit},
}};

void Program() {
    StartGraphics();
    ViewSettings view;
    view.DrawAxes = true;
    const std::vector<GridLine> grid = GridOf(view);
    for (size_t i = 0; i < Show.size(); ++i) {
        const ShowStep& step = Show[i];
        PlotSurface(view, grid, step.function, step.scaleX, step.scaleY, step.scaleZ);
        pc::EndNotes();
        pc::OutTextXY(0, 10, pc::CP(step.prompt));
        pc::ReadKey();  // a two-part key is two presses: its second part ends the next wait
        if (i + 1 < Show.size()) pc::ClearDevice();
    }
    pc::CloseGraph();
}

}  // namespace horizon
