#include "rotate2d/program.h"

#include "boundary/pc/console.h"
#include "boundary/pc/fixed_width.h"
#include "boundary/pc/graph.h"
#include "boundary/pc/note.h"
#include "boundary/pc/text.h"

namespace rotate2d {

namespace {

using pc::Wrap16;

void Edge(const Brick& brick, int from, int to) { pc::Line(brick(from).x, brick(from).y, brick(to).x, brick(to).y); }

void EdgesAcross(const Brick& brick) {
    constexpr int across[4][2] = {{1, 4}, {5, 8}, {2, 7}, {3, 6}};
    for (const auto& [from, to] : across) Edge(brick, from, to);
}

// The closed outline 1-2-3-4-5-6-7-8-1, then the four edges across.
void Outline(const Brick& brick) {
    for (int i = 1; i <= 8; ++i) Edge(brick, i, i + 1);
    EdgesAcross(brick);
}

// The turned figure in cyan, as DrawBrick draws it, each edge of the outline under the note of
// its first point before and after the turn.
void DrawTurned(const Brick& before, const Brick& after, int16_t stepNo, double angle, Point centre) {
    pc::SetColor(FigureColour);
    for (int i = 1; i <= 8; ++i) {
        pc::MakeNote("point turned", {{"step", stepNo},
                                      {"i", i},
                                      {"angle", angle},
                                      {"cx", centre.x},
                                      {"cy", centre.y},
                                      {"x before", before(i).x},
                                      {"y before", before(i).y},
                                      {"x after", after(i).x},
                                      {"y after", after(i).y}});
        Edge(after, i, i + 1);
    }
    pc::MakeNote("edges across", {{"step", stepNo}});
    EdgesAcross(after);
}

}  // namespace

void BuildScreenBrick(Brick& figure) {
    const int16_t maxX = pc::GetMaxX(), maxY = pc::GetMaxY();
    BuildBrick(Wrap16(maxX / 3), Wrap16(maxY / 3), Wrap16(maxX / 12), Wrap16(maxY / 25), Wrap16(maxY / 3),
               Wrap16(maxX / 21), figure);
}

Point RotationCentre() {
    const int16_t maxX = pc::GetMaxX(), maxY = pc::GetMaxY();
    return {Wrap16(maxX / 12 + maxX / 3), Wrap16(maxY / 20 + maxY / 3)};
}

void DrawBrick(const Brick& brick) {
    pc::SetColor(FigureColour);
    Outline(brick);
}

void EraseBrick(const Brick& brick) {
    pc::SetColor(pc::GetBkColor());
    Outline(brick);
}

void Program() {
    pc::ClrScr();
    pc::StartGraphicsOrExit();
    Brick figure;
    BuildScreenBrick(figure);
    DrawBrick(figure);
    const Brick startFigure = figure;
    const Point centre = RotationCentre();
    pc::PutPixel(centre.x, centre.y, MarkColour);  // on the figure's edge: the first erase takes it
    pc::Delay(ShowMs);
    // No colour is set: the hint comes out in the figure's cyan.
    pc::OutTextXY(180, 450, pc::CP("Для выхода нажмите клавишу!!!"));
    do {
        pc::MakeNote("pass begins: the last figure erased");
        EraseBrick(figure);
        const double angle = StepAngle();
        figure = startFigure;
        int16_t stepNo = 1;
        do {
            pc::MakeNote("figure erased", {{"step", stepNo}});
            EraseBrick(figure);
            const Brick before = figure;
            TurnBrick(figure, angle, centre.x, centre.y);
            DrawTurned(before, figure, stepNo, angle, centre);
            pc::Delay(StepMs);
            ++stepNo;
        } while (!(stepNo == StepsPerPass + 1 || pc::KeyPressed()));
    } while (!pc::KeyPressed());
    pc::EndNotes();
    pc::CloseGraph();  // the key is left unread
}

}  // namespace rotate2d
