#include "circrast/circle_steps.h"

namespace circrast {

namespace {

using pc::Add16;
using pc::Sub16;
using pc::Wrap16;

class Quadrant {
public:
    explicit Quadrant(int16_t radius) : y_(radius), D_(Wrap16(2 * (1 - radius))) {
        steps_.push_back({0, Move::Start, x_, y_, D_});
    }

    std::vector<Step> Run() {
        const int16_t limit = 0;
        // The three tests look at D one after the other, so a pass can make more than one move.
        // The textbook chains them (else if) for one move a pass; the program's table shows
        // two moves under k = 6, so its order is kept.
        while (y_ > limit) {
            k_ = Add16(k_, 1);
            // Each test picks its move from the current D (DecisionAt).
            if (D_ < 0) Make(DecisionAt(x_, y_, D_).move);
            if (D_ > 0) Make(DecisionAt(x_, y_, D_).move);
            if (D_ == 0) Make(DecisionAt(x_, y_, D_).move);
        }
        return steps_;
    }

private:
    // D is updated with the new x and y.
    void Make(Move move) {
        switch (move) {
            case Move::Horizontal:
                x_ = Add16(x_, 1);
                D_ = Wrap16(D_ + 2 * x_ + 1);
                break;
            case Move::Diagonal:
                x_ = Add16(x_, 1);
                y_ = Sub16(y_, 1);
                D_ = Wrap16(D_ + 2 * x_ - 2 * y_ + 2);
                break;
            case Move::Vertical:
                y_ = Sub16(y_, 1);
                D_ = Wrap16(D_ - 2 * y_ + 1);
                break;
            case Move::Start: break;
        }
        steps_.push_back({k_, move, x_, y_, D_});
    }

    int16_t x_ = 0;
    int16_t y_;
    int16_t D_;  // NOLINT(readability-identifier-naming): the program's own names
    int16_t k_ = 0;
    std::vector<Step> steps_;
};

}  // namespace

std::vector<Step> QuadrantSteps(int16_t radius) { return Quadrant(radius).Run(); }

Decision DecisionAt(int16_t x, int16_t y,
                    int16_t D) {  // NOLINT(readability-identifier-naming): the program's own names
    if (D < 0) {
        const int16_t d = Wrap16(2 * D + 2 * y - 1);
        return {"D < 0", d, d <= 0 ? Move::Horizontal : Move::Diagonal};
    }
    if (D > 0) {
        const int16_t d = Wrap16(2 * D - 2 * x - 1);
        return {"D > 0", d, d <= 0 ? Move::Diagonal : Move::Vertical};
    }
    return {"D = 0", std::nullopt, Move::Diagonal};
}

const char* MoveName(Move move) {
    switch (move) {
        case Move::Start: return "start";
        case Move::Horizontal: return "horizontal";
        case Move::Diagonal: return "diagonal";
        case Move::Vertical: return "vertical";
    }
    return "";
}

std::array<Point, 4> Images(const Step& step, Point centre) {
    const Point rightBelow{Add16(centre.x, step.x), Add16(centre.y, step.y)};
    const Point leftBelow{Sub16(centre.x, step.x), Add16(centre.y, step.y)};
    const Point rightAbove{Add16(centre.x, step.x), Sub16(centre.y, step.y)};
    const Point leftAbove{Sub16(centre.x, step.x), Sub16(centre.y, step.y)};
    // A point on an axis (x = 0 or y = 0) has coinciding images, each set twice with a row of
    // its own: the mirroring is unconditional, as the table's 48 rows need.
    if (step.move == Move::Start) return {leftBelow, rightBelow, rightAbove, leftAbove};
    return {rightBelow, leftBelow, rightAbove, leftAbove};
}

}  // namespace circrast
