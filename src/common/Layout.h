#pragma once
// Screen geometry helpers: placing the visible members of a control array in rows, and the
// rounded frames drawn about grids and panels. Pure geometry, in the container's units.
#include <QColor>
#include <QPointF>
#include <QRect>
#include <optional>
#include <vector>

class QPainter;

namespace pellorin {

// Where each member goes; hidden members get no place (they keep theirs).
using Placements = std::vector<std::optional<QPointF>>;

// The k-th visible member (k from 0, in index order) goes to
// (left + colStep x (k mod perRow), top + rowStep x (k div perRow)). perRow below 1 counts as 1.
Placements ArrangeInRows(const std::vector<bool>& visible, int perRow, double rowStep, double colStep, double top,
                         double left);

// As ArrangeInRows for the members first..last (clamped to the array), with
// perRow = (width - 2 x left) / colStep rounded half to even. Members outside the range get no place.
Placements ArrangeRangeToWidth(const std::vector<bool>& visible, double width, double rowStep, double colStep,
                               double top, double left, int first, int last);
// The whole array.
Placements ArrangeToWidth(const std::vector<bool>& visible, double width, double rowStep, double colStep, double top,
                          double left);
// The members per row ArrangeRangeToWidth uses.
int MembersPerRow(double width, double left, double colStep);

// A rounded frame: the outline and, with fill, the inner area (the rectangle shrunk by the frame
// width) and its colour (fill colour 0 = the frame colour). Colours are the lane's RGB numbers.
struct RoundFrame {
    QRect outline;
    int corner = 0;
    QColor frameColour;
    int width = 1;
    std::optional<QRect> fillArea;
    QColor fillColour;
};
RoundFrame RoundFrameLayout(const QRect& rect, int corner, quint32 colour, int width, bool fill, quint32 fillColour);
void DrawRoundFrame(QPainter& painter, const QRect& rect, int corner, quint32 colour, int width, bool fill,
                    quint32 fillColour);

// The lane's RGB number (red + 256 x green + 65536 x blue) as a colour, and back.
QColor LaneColour(quint32 rgb);
quint32 LaneRgb(const QColor& colour);

}  // namespace pellorin
