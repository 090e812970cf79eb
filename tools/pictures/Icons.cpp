// Line icons of the lane's picture set, drawn with QPainter into any square.
#include "Icons.h"

#include <QPainterPath>
#include <QtMath>

namespace art {

namespace {

// Drawing helper bound to one painter and box. Positions and widths are in units of u, a hundredth
// of the box width, so each icon is laid out on a 100 by 100 grid at any pixel size. Both axes use
// the width, which assumes a square box. For a 48 px box, u is 0.48 and at(50, 50) lies 24 px
// right of and below the box's top-left corner.
struct Pen {
    QPainter& p;
    QRectF b;
    double u;  // one unit = 1/100 of the box
    QColor fg, accent;
    QPointF at(double x, double y) const { return {b.left() + x * u, b.top() + y * u}; }
    QRectF rect(double x, double y, double w, double h) const { return {at(x, y), QSizeF(w * u, h * u)}; }
    // Sets a round-capped pen w units wide and clears the brush, so following line, circle and
    // path calls draw outlines only until the next stroke.
    void stroke(double w, const QColor& c)
    {
        QPen pen(c, w * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    }
    void line(double x1, double y1, double x2, double y2) { p.drawLine(at(x1, y1), at(x2, y2)); }
    void circle(double x, double y, double r) { p.drawEllipse(at(x, y), r * u, r * u); }
    // save/restore put the current stroke pen back after the filled disc. fillRect below does the
    // same.
    void disc(double x, double y, double r, const QColor& c)
    {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(at(x, y), r * u, r * u);
        p.restore();
    }
    void fillRect(double x, double y, double w, double h, const QColor& c, double radius = 0)
    {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(rect(x, y, w, h), radius * u, radius * u);
        p.restore();
    }
    // Each head stroke is head units long, at 0.5 rad either side of the reversed shaft direction.
    // From (28,50) to (6,50), a is π, and the heads end near (13.9, 45.7) and (13.9, 54.3).
    void arrow(double x1, double y1, double x2, double y2, double head)
    {
        line(x1, y1, x2, y2);
        const double a = std::atan2(y2 - y1, x2 - x1);
        line(x2, y2, x2 - head * std::cos(a - 0.5), y2 - head * std::sin(a - 0.5));
        line(x2, y2, x2 - head * std::cos(a + 0.5), y2 - head * std::sin(a + 0.5));
    }
    // r is in units. The pixel size has a floor of 6; size 24 at u 0.48 gives int(11.52) = 11 px.
    void text(const QRectF& r, const QString& t, double size, bool bold, const QColor& c, int flags = Qt::AlignCenter)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(std::max(6, int(size * u)));
        f.setBold(bold);
        p.save();
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRectF(at(r.x(), r.y()), QSizeF(r.width() * u, r.height() * u)), flags, t);
        p.restore();
    }
};

// (x, y) is the top-left of the body in units, and s scales its footprint of about 62 by 44 units.
// The two wheels are filled discs centred on the body's bottom edge.
void Car(Pen& d, double x, double y, double s)
{
    QPainterPath body;
    body.moveTo(d.at(x, y + 22 * s));
    body.lineTo(d.at(x + 8 * s, y + 22 * s));
    body.lineTo(d.at(x + 16 * s, y + 8 * s));
    body.lineTo(d.at(x + 44 * s, y + 8 * s));
    body.lineTo(d.at(x + 54 * s, y + 22 * s));
    body.lineTo(d.at(x + 62 * s, y + 24 * s));
    body.lineTo(d.at(x + 62 * s, y + 36 * s));
    body.lineTo(d.at(x, y + 36 * s));
    body.closeSubpath();
    d.stroke(5, d.fg);
    d.p.drawPath(body);
    d.disc(x + 14 * s, y + 37 * s, 7 * s, d.fg);
    d.disc(x + 48 * s, y + 37 * s, 7 * s, d.fg);
}

// Two 12-unit wheels 52 units apart, joined by frame, fork and handlebar lines, all scaled by s
// from (ox, oy).
void Motorcycle(Pen& d, double ox, double oy, double s)
{
    d.stroke(5, d.fg);
    d.circle(ox + 14 * s, oy + 40 * s, 12 * s);
    d.circle(ox + 66 * s, oy + 40 * s, 12 * s);
    d.line(ox + 14 * s, oy + 40 * s, ox + 34 * s, oy + 22 * s);
    d.line(ox + 34 * s, oy + 22 * s, ox + 54 * s, oy + 22 * s);
    d.line(ox + 54 * s, oy + 22 * s, ox + 66 * s, oy + 40 * s);
    d.line(ox + 34 * s, oy + 22 * s, ox + 40 * s, oy + 38 * s);
    d.line(ox + 40 * s, oy + 38 * s, ox + 54 * s, oy + 22 * s);
    d.line(ox + 56 * s, oy + 12 * s, ox + 62 * s, oy + 26 * s);
    d.line(ox + 50 * s, oy + 10 * s, ox + 58 * s, oy + 12 * s);
}

// Qt arcs use sixteenths of a degree, counter-clockwise from three o'clock. The dial starts at
// -30° and sweeps 240°, up to 210°. Nine ticks every 30° cover the same span, and needle 0..1 maps
// onto it: 0.7 gives 210 - 168 = 42°. y subtracts the sine because screen y grows downward.
void Gauge(Pen& d, double cx, double cy, double r, double needle)
{
    d.stroke(6, d.fg);
    d.p.drawArc(QRectF(d.at(cx - r, cy - r), QSizeF(2 * r * d.u, 2 * r * d.u)), -30 * 16, 240 * 16);
    d.stroke(3, d.fg);
    for (int i = 0; i <= 8; ++i) {
        const double a = qDegreesToRadians(210.0 - i * 30.0);
        d.line(cx + std::cos(a) * r * 0.78, cy - std::sin(a) * r * 0.78, cx + std::cos(a) * r * 0.92, cy - std::sin(a) * r * 0.92);
    }
    const double a = qDegreesToRadians(210.0 - needle * 240.0);
    d.stroke(5, d.accent);
    d.line(cx, cy, cx + std::cos(a) * r * 0.75, cy - std::sin(a) * r * 0.75);
    d.disc(cx, cy, 5, d.accent);
}

// left mirrors the drawing: the centre becomes 70 - x instead of 30 + x, and dir flips the lamp's
// bulge and the beams. Far beams are level; near beams drop 10, 12, 14 and 16 units, lower beams
// dropping more.
void Lamp(Pen& d, double x, double y, bool far, bool left)
{
    // A headlamp seen from the side with its beams.
    const double dir = left ? -1 : 1;
    const double cx = left ? 70 - x : 30 + x;
    d.stroke(6, d.fg);
    QPainterPath lamp;
    lamp.moveTo(d.at(cx, y + 20));
    lamp.cubicTo(d.at(cx - dir * 26, y + 20), d.at(cx - dir * 26, y + 70), d.at(cx, y + 70));
    lamp.closeSubpath();
    d.p.drawPath(lamp);
    d.stroke(5, d.accent);
    for (int i = 0; i < 4; ++i) {
        const double yy = y + 26 + i * 13;
        d.line(cx + dir * 10, yy, cx + dir * 42, far ? yy : yy + 10 + i * 2);
    }
}

}  // namespace

void DrawIcon(QPainter& p, const QString& icon, const QRectF& box, const QColor& fg, const QColor& accent)
{
    // Saved here and restored at the end, so pens, brushes and hints set by any branch, even
    // directly on p, do not reach the caller.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Every branch draws through d, on the 100-unit grid of this box.
    Pen d{p, box, box.width() / 100.0, fg, accent};
    // Names match case-insensitively. A name with no branch draws nothing.
    const QString i = icon.toLower();
    if (i == "brake") {
        d.stroke(7, fg);
        d.circle(46, 52, 34);
        d.stroke(4, fg);
        d.circle(46, 52, 13);
        for (int k = 0; k < 6; ++k) {
            const double a = k * M_PI / 3;
            d.disc(46 + std::cos(a) * 23, 52 + std::sin(a) * 23, 3.5, fg);
        }
        d.stroke(12, accent);
        // A 12-unit accent arc runs from 20° to 100°, over the upper right of the disc.
        d.p.drawArc(QRectF(d.at(20, 26), QSizeF(52 * d.u, 52 * d.u)), 20 * 16, 80 * 16);
    } else if (i == "weight") {
        QPainterPath w;
        w.moveTo(d.at(30, 34));
        w.lineTo(d.at(70, 34));
        w.lineTo(d.at(84, 84));
        w.lineTo(d.at(16, 84));
        w.closeSubpath();
        d.stroke(6, fg);
        d.p.drawPath(w);
        d.circle(50, 22, 10);
        d.text(QRectF(16, 46, 68, 34), "kg", 24, true, accent);
    } else if (i == "sideslip") {
        d.stroke(6, fg);
        d.p.drawRoundedRect(d.rect(36, 16, 28, 68), 8 * d.u, 8 * d.u);
        d.stroke(3, fg);
        for (int k = 0; k < 5; ++k) d.line(40, 26 + k * 12, 60, 26 + k * 12);
        d.stroke(6, accent);
        d.arrow(28, 50, 6, 50, 9);
        d.arrow(72, 50, 94, 50, 9);
    } else if (i == "speedometer") {
        Gauge(d, 50, 56, 36, 0.7);
    } else if (i == "headlight" || i == "farlight") {
        Lamp(d, 0, 5, true, false);
    } else if (i == "nearlight") {
        Lamp(d, 0, 5, false, false);
    } else if (i == "leftlamp" || i == "rightlamp") {
        Car(d, 18, 30, 1.0);
        d.disc(i == "leftlamp" ? 26 : 74, 62, 8, accent);
        d.text(QRectF(0, 0, 100, 28), i == "leftlamp" ? "L" : "R", 26, true, accent);
    } else if (i == "exhaust") {
        d.stroke(7, fg);
        d.line(8, 70, 46, 70);
        d.line(46, 70, 46, 60);
        d.line(8, 60, 46, 60);
        d.stroke(5, accent);
        d.circle(62, 56, 9);
        d.circle(76, 42, 12);
        d.circle(86, 24, 8);
    } else if (i == "smoke") {
        d.stroke(6, fg);
        d.p.drawRoundedRect(d.rect(14, 60, 72, 24), 6 * d.u, 6 * d.u);
        d.stroke(6, accent);
        QPainterPath s;
        s.moveTo(d.at(36, 56));
        s.cubicTo(d.at(22, 44), d.at(50, 36), d.at(36, 24));
        s.cubicTo(d.at(28, 16), d.at(40, 10), d.at(42, 6));
        d.p.drawPath(s);
        QPainterPath s2;
        s2.moveTo(d.at(60, 56));
        s2.cubicTo(d.at(46, 44), d.at(74, 36), d.at(60, 24));
        s2.cubicTo(d.at(52, 16), d.at(64, 10), d.at(66, 6));
        d.p.drawPath(s2);
    } else if (i == "sound") {
        QPainterPath sp;
        sp.moveTo(d.at(14, 40));
        sp.lineTo(d.at(30, 40));
        sp.lineTo(d.at(48, 22));
        sp.lineTo(d.at(48, 78));
        sp.lineTo(d.at(30, 60));
        sp.lineTo(d.at(14, 60));
        sp.closeSubpath();
        d.stroke(6, fg);
        d.p.drawPath(sp);
        d.stroke(5, accent);
        for (int k = 1; k <= 3; ++k)
            d.p.drawArc(QRectF(d.at(48 - k * 12, 50 - k * 12), QSizeF(k * 24 * d.u, k * 24 * d.u)), -45 * 16, 90 * 16);
    } else if (i == "motorcycle") {
        Motorcycle(d, 10, 24, 1.0);
    } else if (i.startsWith("moto")) {
        // "motorcycle" was matched above. Any other name starting with "moto" gets a smaller
        // motorcycle at the lower left. For three names, an inset is drawn with a second Pen over
        // a 48-unit square at the top right; it scales the full-size layouts by 0.48 and uses the
        // accent for both colours.
        Motorcycle(d, 4, 38, 0.75);
        Pen small{p, QRectF(d.at(50, 2), QSizeF(48 * d.u, 48 * d.u)), 0.48 * d.u, accent, accent};
        if (i == "motoheadlight") Lamp(small, 0, 5, true, false);
        if (i == "motoweight") {
            small.stroke(8, accent);
            small.p.drawRect(small.rect(24, 30, 52, 50));
            small.text(QRectF(20, 30, 60, 50), "kg", 30, true, accent);
        }
        if (i == "motospeed") Gauge(small, 50, 56, 36, 0.7);
    } else if (i == "exit") {
        d.stroke(8, fg);
        // Starting at 120° and sweeping 300° leaves a gap between 60° and 120° at the top, where
        // the accent line goes.
        d.p.drawArc(QRectF(d.at(22, 24), QSizeF(56 * d.u, 56 * d.u)), 120 * 16, 300 * 16);
        d.stroke(8, accent);
        d.line(50, 14, 50, 48);
    } else if (i == "pause") {
        d.fillRect(28, 22, 15, 56, fg, 3);
        d.fillRect(57, 22, 15, 56, fg, 3);
    } else if (i == "continue") {
        QPainterPath t;
        t.moveTo(d.at(32, 20));
        t.lineTo(d.at(78, 50));
        t.lineTo(d.at(32, 80));
        t.closeSubpath();
        // Sets no pen directly on p; the final restore undoes it.
        p.setPen(Qt::NoPen);
        p.fillPath(t, accent);
    } else if (i == "clamp" || i == "release") {
        const bool open = i == "release";
        d.stroke(7, fg);
        // g is half the jaw gap. For clamp the jaws sit at 50±18 (32 and 68); for release they sit
        // at 50±30 (20 and 80), with the pads inside them.
        const double g = open ? 16 : 4;
        d.line(20, 50 - g - 14, 80, 50 - g - 14);
        d.line(20, 50 + g + 14, 80, 50 + g + 14);
        d.fillRect(40, 50 - g - 12, 20, 8, accent, 2);
        d.fillRect(40, 50 + g + 4, 20, 8, accent, 2);
        d.stroke(5, accent);
        if (open) {
            d.arrow(50, 40, 50, 22, 7);
            d.arrow(50, 60, 50, 78, 7);
        }
    } else if (i == "zero") {
        d.stroke(7, fg);
        d.p.drawEllipse(d.rect(30, 18, 40, 64));
        d.stroke(5, accent);
        d.arrow(12, 50, 26, 50, 6);
        d.arrow(88, 50, 74, 50, 6);
    } else if (i == "plate") {
        d.stroke(5, fg);
        for (int k = 0; k < 2; ++k) {
            d.p.drawRoundedRect(d.rect(12 + k * 42, 30, 34, 48), 4 * d.u, 4 * d.u);
            for (int s = 0; s < 3; ++s) d.line(18 + k * 42, 42 + s * 12, 40 + k * 42, 42 + s * 12);
        }
        d.stroke(5, accent);
        d.arrow(50, 22, 50, 8, 6);
    } else if (i == "tricycle") {
        d.stroke(5, fg);
        d.circle(20, 66, 13);
        d.circle(78, 62, 13);
        d.circle(64, 70, 9);
        d.line(20, 66, 40, 40);
        d.line(40, 40, 76, 40);
        d.line(76, 40, 78, 62);
        d.line(40, 40, 34, 24);
        d.stroke(4, accent);
        d.text(QRectF(40, 10, 58, 26), "3", 26, true, accent);
    } else if (i == "camera" || i == "cameraoff" || i == "snapshot") {
        d.stroke(6, fg);
        d.p.drawRoundedRect(d.rect(14, 32, 72, 48), 8 * d.u, 8 * d.u);
        d.line(36, 32, 42, 22);
        d.line(42, 22, 58, 22);
        d.line(58, 22, 64, 32);
        d.stroke(6, i == "snapshot" ? accent : fg);
        d.circle(50, 56, 14);
        if (i == "snapshot") d.disc(76, 42, 4, accent);
        if (i == "cameraoff") {
            // The slash uses a fixed red rather than fg or accent. viewoff below does the same.
            d.stroke(7, QColor(229, 83, 75));
            d.line(16, 84, 84, 18);
        }
    } else if (i == "view" || i == "viewoff") {
        d.stroke(6, fg);
        d.p.drawRoundedRect(d.rect(12, 20, 76, 50), 6 * d.u, 6 * d.u);
        d.line(40, 84, 60, 84);
        d.line(50, 70, 50, 84);
        d.stroke(5, accent);
        d.p.drawEllipse(d.rect(32, 36, 36, 18));
        d.disc(50, 45, 5, accent);
        if (i == "viewoff") {
            d.stroke(7, QColor(229, 83, 75));
            d.line(14, 86, 86, 16);
        }
    } else if (i == "data" || i == "search" || i == "delete" || i == "print") {
        d.stroke(6, fg);
        if (i == "search") {
            d.circle(42, 42, 22);
            d.stroke(9, accent);
            d.line(58, 58, 82, 82);
        } else if (i == "delete") {
            d.p.drawRect(d.rect(28, 30, 44, 56));
            d.line(20, 24, 80, 24);
            d.line(42, 16, 58, 16);
            d.stroke(5, accent);
            for (int k = 0; k < 3; ++k) d.line(40 + k * 10, 40, 40 + k * 10, 76);
        } else if (i == "print") {
            d.p.drawRoundedRect(d.rect(14, 40, 72, 32), 5 * d.u, 5 * d.u);
            d.p.drawRect(d.rect(28, 16, 44, 24));
            d.stroke(5, accent);
            d.p.drawRect(d.rect(28, 60, 44, 26));
        } else {
            d.p.drawEllipse(d.rect(22, 14, 56, 18));
            d.line(22, 23, 22, 77);
            d.line(78, 23, 78, 77);
            // Closes the drum with the lower half of an ellipse (180° sweeping 180°). The accent
            // half-arc below draws the same curve across the middle as a band.
            d.p.drawArc(QRectF(d.at(22, 68), QSizeF(56 * d.u, 18 * d.u)), 180 * 16, 180 * 16);
            d.stroke(5, accent);
            d.p.drawArc(QRectF(d.at(22, 41), QSizeF(56 * d.u, 18 * d.u)), 180 * 16, 180 * 16);
        }
    } else if (i == "lock") {
        d.stroke(8, fg);
        d.p.drawArc(QRectF(d.at(30, 14), QSizeF(40 * d.u, 44 * d.u)), 0, 180 * 16);
        d.line(30, 36, 30, 46);
        d.line(70, 36, 70, 46);
        d.fillRect(20, 44, 60, 44, accent, 6);
        d.disc(50, 62, 6, QColor(20, 28, 38));
    } else if (i == "out" || i == "down" || i == "up") {
        d.stroke(10, accent);
        if (i == "out") d.arrow(18, 50, 84, 50, 22);
        if (i == "down") d.arrow(50, 14, 50, 84, 22);
        if (i == "up") d.arrow(50, 86, 50, 16, 22);
        d.stroke(5, fg);
        // The base line goes under the down arrow at y 90 and over the up arrow at y 10; out has
        // none.
        if (i != "out") d.line(18, i == "down" ? 90 : 10, 82, i == "down" ? 90 : 10);
    } else if (i == "stop") {
        QPainterPath oct;
        for (int k = 0; k < 8; ++k) {
            // Vertices start at π/8 and step π/4 on a 40-unit radius, which gives the octagon flat
            // top, bottom and sides.
            const double a = M_PI / 8 + k * M_PI / 4;
            const QPointF pt = d.at(50 + std::cos(a) * 40, 50 + std::sin(a) * 40);
            // The first vertex starts the path and the rest extend it.
            k == 0 ? oct.moveTo(pt) : oct.lineTo(pt);
        }
        oct.closeSubpath();
        p.fillPath(oct, QColor(210, 58, 48));
        d.stroke(4, QColor(255, 255, 255));
        p.drawPath(oct);
        d.text(QRectF(10, 30, 80, 40), "STOP", 22, true, QColor(255, 255, 255));
    } else if (i == "neutral") {
        d.stroke(6, fg);
        for (int k = 0; k < 3; ++k) d.line(22 + k * 28, 20, 22 + k * 28, 80);
        d.line(22, 50, 78, 50);
        d.disc(50, 50, 14, accent);
        d.text(QRectF(36, 36, 28, 28), "N", 22, true, QColor(20, 28, 38));
    } else if (i == "warning") {
        QPainterPath t;
        t.moveTo(d.at(50, 10));
        t.lineTo(d.at(92, 86));
        t.lineTo(d.at(8, 86));
        t.closeSubpath();
        p.fillPath(t, QColor(240, 170, 40));
        d.stroke(8, QColor(30, 30, 30));
        d.line(50, 36, 50, 62);
        d.disc(50, 74, 5, QColor(30, 30, 30));
    } else if (i == "nocar") {
        Car(d, 19, 26, 1.0);
        d.stroke(8, QColor(229, 83, 75));
        d.circle(50, 50, 44);
        d.line(20, 80, 80, 20);
    } else if (i == "pedal") {
        d.stroke(7, fg);
        d.line(30, 14, 46, 62);
        d.fillRect(30, 60, 44, 14, accent, 4);
        d.stroke(5, fg);
        d.line(20, 86, 84, 86);
        d.stroke(5, accent);
        d.arrow(82, 30, 66, 54, 8);
    } else if (i == "handbrake") {
        d.stroke(9, fg);
        d.line(24, 80, 70, 24);
        d.fillRect(62, 12, 20, 20, accent, 8);
        d.stroke(5, fg);
        d.line(14, 84, 50, 84);
        d.stroke(5, accent);
        d.arrow(40, 30, 56, 14, 8);
    } else if (i == "steering") {
        d.stroke(7, fg);
        d.circle(50, 50, 36);
        d.stroke(6, fg);
        d.line(16, 50, 84, 50);
        d.line(50, 50, 50, 86);
        d.disc(50, 50, 10, accent);
    } else if (i == "suspension") {
        d.stroke(5, fg);
        QPainterPath spring;
        spring.moveTo(d.at(50, 12));
        // The zigzag alternates x 70 and 30 over seven points 9 units apart, from y 20 to y 74,
        // then ends centred at y 86.
        for (int k = 0; k < 7; ++k) spring.lineTo(d.at(k % 2 ? 30 : 70, 20 + k * 9));
        spring.lineTo(d.at(50, 86));
        d.p.drawPath(spring);
        d.stroke(6, accent);
        d.line(26, 10, 74, 10);
        d.line(26, 90, 74, 90);
    } else if (i == "accelerate") {
        Gauge(d, 50, 56, 36, 0.9);
        d.stroke(6, accent);
        d.arrow(60, 20, 88, 20, 8);
    } else if (i == "remote") {
        d.stroke(6, fg);
        d.p.drawRoundedRect(d.rect(36, 30, 28, 62), 8 * d.u, 8 * d.u);
        d.disc(50, 46, 7, accent);
        d.disc(50, 64, 4, fg);
        d.disc(50, 77, 4, fg);
        d.stroke(4, accent);
        // Two accent arcs of 90° centred at 45°, with radii 11 and 22 units, drawn above the
        // remote.
        for (int k = 1; k <= 2; ++k)
            d.p.drawArc(QRectF(d.at(50 - k * 11, 24 - k * 11), QSizeF(k * 22 * d.u, k * 22 * d.u)), 45 * 16, 90 * 16);
    } else if (i == "lane") {
        Car(d, 18, 24, 1.0);
        d.stroke(4, accent);
        d.line(6, 76, 94, 76);
        for (int k = 0; k < 4; ++k) d.fillRect(14 + k * 20, 80, 12, 6, accent, 2);
    } else if (i == "readout" || i == "lamp" || i == "logo" || i == "reportlogo" || i == "reportbottom") {
        // Drawn by the callers.
    }
    // Brings back the caller's painter state, including pen changes made directly on p by the
    // continue, stop and warning branches.
    p.restore();
}

}  // namespace art
