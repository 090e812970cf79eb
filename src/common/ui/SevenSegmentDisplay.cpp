/*
 * The widget draws text_ as a row of seven-segment cells. setText repaints only when the text
 * changes. paintEvent folds ".", "," and ":" into the cell before them and pads on the left with
 * blank cells up to digits_. It then draws each cell's seven slanted segments and its point, lit
 * or dim.
 */
#include "common/ui/SevenSegmentDisplay.h"

#include <QPainter>
#include <QPainterPath>

namespace pellorin {

SevenSegmentDisplay::SevenSegmentDisplay(QWidget* parent) : QWidget(parent) {}

void SevenSegmentDisplay::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    update();
}

int SevenSegmentDisplay::SegmentsOf(QChar c)
{
    // Indexed by the digit's value; bit order as in the header.
    static const int digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Any decimal digit QChar reports is looked up by its digit value.
    if (c.isDigit()) return digits[c.digitValue()];
    switch (c.toUpper().unicode()) {
    case '-': return 0x40;
    case 'E': return 0x79;
    case 'R': return 0x50;
    case 'O': return 0x3F;
    case 'F': return 0x71;
    case 'L': return 0x38;
    case 'H': return 0x76;
    case 'P': return 0x73;
    case 'A': return 0x77;
    case 'C': return 0x39;
    case 'U': return 0x3E;
    // Any other character, space included, leaves its cell blank.
    default: return 0;
    }
}

void SevenSegmentDisplay::paintEvent(QPaintEvent*)
{
    // Cells: each character takes one cell; "." and ":" sit in the gap after the previous one.
    struct Cell { int segments = 0; bool dot = false; bool colon = false; };
    std::vector<Cell> cells;
    for (QChar c : text_) {
        // A second point after a dotted cell, or a point with no cell before it, takes a blank
        // cell of its own; a leading ":" does the same.
        if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !cells.empty() && !cells.back().dot) {
            cells.back().dot = true;
            continue;
        }
        if (c == QLatin1Char(':') && !cells.empty()) {
            cells.back().colon = true;
            continue;
        }
        cells.push_back({SegmentsOf(c), false, false});
    }
    // Example: digits_ 4 and "1.5" give two cells, so two blank cells go in front; a text longer
    // than digits_ gets more cells and is never cut.
    const int n = std::max<int>(std::max(1, digits_), int(cells.size()));
    while (int(cells.size()) < n) cells.insert(cells.begin(), Cell{});

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cellW = double(width()) / n;
    // 7% of the height is left free above and below.
    const double h = height() * 0.86, top = height() * 0.07;
    // The glyph width is the smaller of 72% of the cell and 55% of the glyph height.
    const double w = std::min(cellW * 0.72, h * 0.55);
    const double t = std::max(2.0, w * 0.16);  // segment thickness
    // Example: the default lit colour (255, 160, 40) dims to (48, 34, 17).
    const QColor dim(lit_.red() / 7 + 12, lit_.green() / 7 + 12, lit_.blue() / 7 + 12);
    const double slant = w * 0.12;

    // Each segment is a hexagon along a to b: pointed ends inset 0.1 t, full thickness t from 0.6
    // t in.
    auto segment = [&](QPointF a, QPointF b, bool on) {
        const QLineF line(a, b);
        const QPointF u = (b - a) / line.length();
        const QPointF nrm(-u.y(), u.x());
        QPainterPath path;
        path.moveTo(a + u * (t * 0.1));
        path.lineTo(a + u * (t * 0.6) + nrm * (t / 2));
        path.lineTo(b - u * (t * 0.6) + nrm * (t / 2));
        path.lineTo(b - u * (t * 0.1));
        path.lineTo(b - u * (t * 0.6) - nrm * (t / 2));
        path.lineTo(a + u * (t * 0.6) - nrm * (t / 2));
        path.closeSubpath();
        p.fillPath(path, on ? lit_ : dim);
    };
    for (int i = 0; i < n; ++i) {
        const double x0 = i * cellW + (cellW - w) / 2;
        // Maps fractions of the glyph box to pixels; the top row shifts right by slant and the
        // bottom row not at all, so glyphs lean.
        auto pt = [&](double fx, double fy) { return QPointF(x0 + fx * w + slant * (1 - fy), top + fy * h); };
        const int s = cells[std::size_t(i)].segments;
        segment(pt(0, 0), pt(1, 0), s & 0x01);
        segment(pt(1, 0), pt(1, 0.5), s & 0x02);
        segment(pt(1, 0.5), pt(1, 1), s & 0x04);
        segment(pt(0, 1), pt(1, 1), s & 0x08);
        segment(pt(0, 0.5), pt(0, 1), s & 0x10);
        segment(pt(0, 0), pt(0, 0.5), s & 0x20);
        segment(pt(0, 0.5), pt(1, 0.5), s & 0x40);
        const double r = t * 0.6;
        // The point sits in the gap right of the glyph, halfway to the next cell.
        const QPointF dotAt = pt(1, 1) + QPointF((cellW - w) / 2, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(cells[std::size_t(i)].dot ? lit_ : dim);
        p.drawEllipse(dotAt, r, r);
        if (cells[std::size_t(i)].colon) {
            // Colon dots are drawn only when set, and then always lit.
            p.setBrush(lit_);
            p.drawEllipse(pt(1, 0.3) + QPointF((cellW - w) / 2, 0), r, r);
            p.drawEllipse(pt(1, 0.7) + QPointF((cellW - w) / 2, 0), r, r);
        }
    }
}

}  // namespace pellorin
