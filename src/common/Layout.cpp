/*
 * Places the visible members of a control array on a grid of rows and columns, and builds and
 * paints the rounded frames drawn around grids and panels. The Arrange helper does all placement;
 * the public arrange functions only choose its per-row count and its index range, and the ToWidth
 * forms take the count from MembersPerRow. RoundFrameLayout turns the lane's colour numbers and
 * sizes into a clamped frame description. DrawRoundFrame paints from that same description, so the
 * layout and the painting agree on every size.
 */
#include "common/Layout.h"

#include "platform/Numbers.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace pellorin {

namespace {
Placements Arrange(const std::vector<bool>& visible, int perRow, double rowStep, double colStep, double top,
                   double left, int first, int last)
{
    // Every member starts with no place; only visible members inside the range get one, so hidden
    // and out-of-range members stay where they are.
    Placements out(visible.size());
    perRow = std::max(1, perRow);
    first = std::max(0, first);
    last = std::min(int(visible.size()) - 1, last);
    // k counts only the visible members placed so far, so hidden ones leave no gaps: with visible
    // {1,0,1,1}, perRow 2, colStep 100, rowStep 50, left 10 and top 0, members 0, 2 and 3 go to
    // (10,0), (110,0) and (10,50).
    int k = 0;
    for (int i = first; i <= last; ++i) {
        if (!visible[std::size_t(i)]) continue;
        out[std::size_t(i)] = QPointF(left + colStep * (k % perRow), top + rowStep * (k / perRow));
        ++k;
    }
    return out;
}
}  // namespace

Placements ArrangeInRows(const std::vector<bool>& visible, int perRow, double rowStep, double colStep, double top,
                         double left)
{
    return Arrange(visible, perRow, rowStep, colStep, top, left, 0, int(visible.size()) - 1);
}

int MembersPerRow(double width, double left, double colStep)
{
    // A zero step would divide by zero, so it gives one member per row.
    if (colStep == 0) return 1;
    // Example: width 1000, left 20 and colStep 192 give 960 / 192 = 5 per row, and an exact 2.5
    // rounds to 2. A NaN or infinite result, or one below 1, gives 1, and the cap at 100000 keeps
    // the int conversion in range.
    const double n = RoundHalfEven((width - 2 * left) / colStep);
    if (!std::isfinite(n) || n < 1) return 1;
    return n > 100000 ? 100000 : int(n);
}

Placements ArrangeRangeToWidth(const std::vector<bool>& visible, double width, double rowStep, double colStep,
                               double top, double left, int first, int last)
{
    return Arrange(visible, MembersPerRow(width, left, colStep), rowStep, colStep, top, left, first, last);
}

Placements ArrangeToWidth(const std::vector<bool>& visible, double width, double rowStep, double colStep, double top,
                          double left)
{
    return ArrangeRangeToWidth(visible, width, rowStep, colStep, top, left, 0, int(visible.size()) - 1);
}

// Red sits in the low byte and blue in the high byte: 0x123456 gives red 0x56, green 0x34 and blue
// 0x12.
QColor LaneColour(quint32 rgb) { return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)); }

quint32 LaneRgb(const QColor& c) { return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16); }

RoundFrame RoundFrameLayout(const QRect& rect, int corner, quint32 colour, int width, bool fill, quint32 fillColour)
{
    RoundFrame f;
    // Normalising lets a rectangle given with a negative width or height work; the corner is
    // clamped to 0 and the frame width to at least 1.
    f.outline = rect.normalized();
    f.corner = std::max(0, corner);
    f.frameColour = LaneColour(colour);
    f.width = std::max(1, width);
    if (fill) {
        // The fill area is the outline shrunk by the frame width on every side; a frame too thick
        // for its rectangle leaves fillArea empty, so nothing is filled, though fillColour is
        // still set.
        const QRect inner = f.outline.adjusted(f.width, f.width, -f.width, -f.width);
        if (inner.isValid()) f.fillArea = inner;
        f.fillColour = LaneColour(fillColour == 0 ? colour : fillColour);
    }
    return f;
}

void DrawRoundFrame(QPainter& painter, const QRect& rect, int corner, quint32 colour, int width, bool fill,
                    quint32 fillColour)
{
    const RoundFrame f = RoundFrameLayout(rect, corner, colour, width, fill, fillColour);
    painter.save();
    // Antialiasing is used only with rounded corners, so square frames keep sharp edges.
    painter.setRenderHint(QPainter::Antialiasing, f.corner > 0);
    // The frame is the outline less the inner area, so it never spills over its rectangle.
    QPainterPath outer, inner;
    // The corner value is treated as a diameter and halved into a radius; the inner radius is
    // smaller by the frame width so the band keeps an even thickness, e.g. corner 20 and width 4
    // give radii 10 outside and 6 inside.
    outer.addRoundedRect(QRectF(f.outline), f.corner / 2.0, f.corner / 2.0);
    const QRect in = f.outline.adjusted(f.width, f.width, -f.width, -f.width);
    const double innerCorner = std::max(0.0, f.corner / 2.0 - f.width);
    if (in.isValid()) inner.addRoundedRect(QRectF(in), innerCorner, innerCorner);
    painter.fillPath(outer.subtracted(inner), f.frameColour);
    // The fill is painted after the frame, in the same rectangle that forms the frame's hole, so
    // the two meet without overlapping.
    if (f.fillArea) {
        QPainterPath area;
        area.addRoundedRect(QRectF(*f.fillArea), innerCorner, innerCorner);
        painter.fillPath(area, f.fillColour);
    }
    painter.restore();
}

}  // namespace pellorin
