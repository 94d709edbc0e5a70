// SPDX-License-Identifier: MIT
#include "tools/virtual-printer/paper/BoxDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace vaskor::vp {
namespace {

// What leaves the centre of the cell towards each edge.
enum Arm : uint8_t { None, Light, Double };

struct Arms {
    Arm left, right, up, down;
};

struct LineCharacter {
    char32_t character;
    Arms arms;
};

// The single and double lines of Unicode's box-drawing block, those of the code tables.
constexpr LineCharacter kLines[] = {
    {U'─', {Light, Light, None, None}},     {U'│', {None, None, Light, Light}},
    {U'┌', {None, Light, None, Light}},     {U'┐', {Light, None, None, Light}},
    {U'└', {None, Light, Light, None}},     {U'┘', {Light, None, Light, None}},
    {U'├', {None, Light, Light, Light}},    {U'┤', {Light, None, Light, Light}},
    {U'┬', {Light, Light, None, Light}},    {U'┴', {Light, Light, Light, None}},
    {U'┼', {Light, Light, Light, Light}},   {U'═', {Double, Double, None, None}},
    {U'║', {None, None, Double, Double}},   {U'╒', {None, Double, None, Light}},
    {U'╓', {None, Light, None, Double}},    {U'╔', {None, Double, None, Double}},
    {U'╕', {Double, None, None, Light}},    {U'╖', {Light, None, None, Double}},
    {U'╗', {Double, None, None, Double}},   {U'╘', {None, Double, Light, None}},
    {U'╙', {None, Light, Double, None}},    {U'╚', {None, Double, Double, None}},
    {U'╛', {Double, None, Light, None}},    {U'╜', {Light, None, Double, None}},
    {U'╝', {Double, None, Double, None}},   {U'╞', {None, Double, Light, Light}},
    {U'╟', {None, Light, Double, Double}},  {U'╠', {None, Double, Double, Double}},
    {U'╡', {Double, None, Light, Light}},   {U'╢', {Light, None, Double, Double}},
    {U'╣', {Double, None, Double, Double}}, {U'╤', {Double, Double, None, Light}},
    {U'╥', {Light, Light, None, Double}},   {U'╦', {Double, Double, None, Double}},
    {U'╧', {Double, Double, Light, None}},  {U'╨', {Light, Light, Double, None}},
    {U'╩', {Double, Double, Double, None}}, {U'╪', {Double, Double, Light, Light}},
    {U'╫', {Light, Light, Double, Double}}, {U'╬', {Double, Double, Double, Double}},
};

enum class Direction { Left, Right, Up, Down };

struct RoundCorner {
    char32_t character;
    Direction horizontal, vertical;
};

constexpr RoundCorner kRoundCorners[] = {
    {U'╭', Direction::Right, Direction::Down},
    {U'╮', Direction::Left, Direction::Down},
    {U'╯', Direction::Left, Direction::Up},
    {U'╰', Direction::Right, Direction::Up},
};

// Eighths of the cell, from one of its sides.
struct BlockElement {
    char32_t character;
    Direction from;
    int eighths;
};

constexpr BlockElement kBlocks[] = {
    {U'▁', Direction::Down, 1},  {U'▂', Direction::Down, 2}, {U'▃', Direction::Down, 3},
    {U'▄', Direction::Down, 4},  {U'▅', Direction::Down, 5}, {U'▆', Direction::Down, 6},
    {U'▇', Direction::Down, 7},  {U'█', Direction::Down, 8}, {U'▉', Direction::Left, 7},
    {U'▊', Direction::Left, 6},  {U'▋', Direction::Left, 5}, {U'▌', Direction::Left, 4},
    {U'▍', Direction::Left, 3},  {U'▎', Direction::Left, 2}, {U'▏', Direction::Left, 1},
    {U'▀', Direction::Up, 4},    {U'▔', Direction::Up, 1},   {U'▐', Direction::Right, 4},
    {U'▕', Direction::Right, 1},
};

// The cell, the thickness of a line, how far the two lines of a double one are from the
// centre line, and where the centre lines start across and down.
class Pen {
  public:
    Pen(QImage& image, const QRect& cell)
        : image_(image), cell_(cell), thickness_(std::max(1, cell.width() / 6)),
          gap_(thickness_ + 1), centreX_(cell.left() + (cell.width() - thickness_) / 2),
          centreY_(cell.top() + (cell.height() - thickness_) / 2) {}

    int Gap() const { return gap_; }

    // A line from inner (0: the centre line across; gap: the near line of a double line
    // across; -gap: its far line) out to the cell's edge, offset across the arm's way.
    void Arm(Direction direction, int inner, int across) {
        const int x = centreX_ + across, y = centreY_ + across;
        switch (direction) {
        case Direction::Right:
            return Fill(centreX_ + inner, y, cell_.right() + 1, y + thickness_);
        case Direction::Left:
            return Fill(cell_.left(), y, centreX_ + thickness_ - inner, y + thickness_);
        case Direction::Down:
            return Fill(x, centreY_ + inner, x + thickness_, cell_.bottom() + 1);
        case Direction::Up:
            return Fill(x, cell_.top(), x + thickness_, centreY_ + thickness_ - inner);
        }
    }

    // A quarter circle from the centre line towards horizontal to the centre line towards
    // vertical, and straight on to the edge.
    void RoundCorner(Direction horizontal, Direction vertical) {
        const double half = thickness_ / 2.0;
        const double lineX = centreX_ + half, lineY = centreY_ + half;
        const double toRight = cell_.right() + 1 - lineX, toLeft = lineX - cell_.left();
        const double radius = horizontal == Direction::Right ? toRight : toLeft;
        const double originX = horizontal == Direction::Right ? lineX + radius : lineX - radius;
        const double originY = vertical == Direction::Down ? lineY + radius : lineY - radius;
        for (int y = cell_.top(); y <= cell_.bottom(); ++y) {
            for (int x = cell_.left(); x <= cell_.right(); ++x) {
                const double dx = x + 0.5 - originX, dy = y + 0.5 - originY;
                const bool facing = (horizontal == Direction::Right ? dx <= 0 : dx >= 0) &&
                                    (vertical == Direction::Down ? dy <= 0 : dy >= 0);
                if (facing && std::abs(std::hypot(dx, dy) - radius) <= half + 0.25) {
                    image_.setPixel(x, y, qRgb(0, 0, 0));
                }
            }
        }
        const int end = int(std::lround(originY));
        if (vertical == Direction::Down) {
            Fill(centreX_, end, centreX_ + thickness_, cell_.bottom() + 1);
        } else {
            Fill(centreX_, cell_.top(), centreX_ + thickness_, end);
        }
    }

    void Block(Direction from, int eighths) {
        const int across = (cell_.width() * eighths + 4) / 8;
        const int down = (cell_.height() * eighths + 4) / 8;
        const int left = cell_.left(), top = cell_.top();
        const int right = cell_.right() + 1, bottom = cell_.bottom() + 1;
        switch (from) {
        case Direction::Left:
            return Fill(left, top, left + across, bottom);
        case Direction::Right:
            return Fill(right - across, top, right, bottom);
        case Direction::Up:
            return Fill(left, top, right, top + down);
        case Direction::Down:
            return Fill(left, bottom - down, right, bottom);
        }
    }

  private:
    void Fill(int left, int top, int right, int bottom) {
        for (int y = std::max(top, cell_.top()); y < std::min(bottom, cell_.bottom() + 1); ++y) {
            for (int x = std::max(left, cell_.left()); x < std::min(right, cell_.right() + 1);
                 ++x) {
                image_.setPixel(x, y, qRgb(0, 0, 0));
            }
        }
    }

    QImage& image_;
    QRect cell_;
    int thickness_, gap_, centreX_, centreY_;
};

// A single line goes to the centre when the line goes on beyond it; else it reaches the far
// line of a double line across (a corner) or stops at the near one (a T).
int SingleInnerEnd(Arm opposite, Arm across, Arm otherAcross, int gap) {
    const int doubles = (across == Double) + (otherAcross == Double);
    return opposite != None || doubles == 0 ? 0 : doubles == 1 ? -gap : gap;
}

// One of the two lines of a double arm, on the side of sameSide: it stops at the near line of
// a double line there, goes through when the arm goes on beyond the centre or a single line
// crosses it, and otherwise turns the corner with the line on the other side.
int DoubleInnerEnd(Arm opposite, Arm sameSide, Arm otherSide, int gap) {
    if (sameSide == Double) {
        return gap;
    }
    if (opposite != None || sameSide == Light) {
        return 0;
    }
    return otherSide == Double ? -gap : 0;
}

void DrawArm(Pen& pen, Direction direction, Arm arm, Arm opposite, Arm before, Arm after) {
    if (arm == Light) {
        pen.Arm(direction, SingleInnerEnd(opposite, before, after, pen.Gap()), 0);
    } else if (arm == Double) {
        pen.Arm(direction, DoubleInnerEnd(opposite, before, after, pen.Gap()), -pen.Gap());
        pen.Arm(direction, DoubleInnerEnd(opposite, after, before, pen.Gap()), pen.Gap());
    }
}

void DrawLines(Pen& pen, const Arms& a) {
    // The arms across a horizontal one, before and after: up, then down; across a
    // vertical one: left, then right.
    DrawArm(pen, Direction::Left, a.left, a.right, a.up, a.down);
    DrawArm(pen, Direction::Right, a.right, a.left, a.up, a.down);
    DrawArm(pen, Direction::Up, a.up, a.down, a.left, a.right);
    DrawArm(pen, Direction::Down, a.down, a.up, a.left, a.right);
}

} // namespace

bool DrawBoxDrawing(QImage& image, const QRect& cell, char32_t character) {
    Pen pen(image, cell);
    if (const auto line = std::ranges::find(kLines, character, &LineCharacter::character);
        line != std::end(kLines)) {
        DrawLines(pen, line->arms);
        return true;
    }
    if (const auto corner = std::ranges::find(kRoundCorners, character, &RoundCorner::character);
        corner != std::end(kRoundCorners)) {
        pen.RoundCorner(corner->horizontal, corner->vertical);
        return true;
    }
    if (const auto block = std::ranges::find(kBlocks, character, &BlockElement::character);
        block != std::end(kBlocks)) {
        pen.Block(block->from, block->eighths);
        return true;
    }
    return false;
}

} // namespace vaskor::vp
