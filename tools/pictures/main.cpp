// pellorin_pictures: draws the program's picture set from its manifest.
//
//   pellorin_pictures <manifest> <out dir> <picture set name> [--preview <png dir>]
//
// Writes <out>/res/<type>/<name> (program resources, lower-case names) with <out>/pellorin.qrc
// listing them, and <out>/photo/<set>/... (picture-set files; ".jp_" files scrambled with the
// default picture key). With --preview every picture is also written as a plain PNG to look at.
#include "Icons.h"

#include "common/Pictures.h"
#include "common/Settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <cstdio>

namespace {

// The four screen sizes that each "background" and "banner" manifest line is drawn for. Each entry
// is split on 'x' into width and height, so "1366x768" gives a 1366 by 768 picture under the
// folder 1366x768/.
const QStringList kResolutions = {QStringLiteral("1366x768"), QStringLiteral("1440x900"), QStringLiteral("1600x900"),
                                  QStringLiteral("1920x1080")};

// The lane's screen colours: dark slate with steel blue.
const QColor kInk(232, 238, 245), kMuted(141, 162, 184), kAccent(77, 163, 255), kSteel(59, 110, 165);
// Slate gradient ends and the panel colour, shared by backgrounds, tips, icons and indicator
// frames. kSlateTop is also the fill of every opaque Blank image.
const QColor kSlateTop(22, 30, 41), kSlateBottom(31, 43, 58), kPanel(36, 49, 66);
// Stroke and text colours of stamps, picked by Stamp's pass flag.
const QColor kPass(46, 158, 72), kFail(208, 58, 48);

// Builds the drawing font at a pixel size of at least 6, so a zero or negative size computed from
// a tiny picture still gives a usable font. It is bold unless asked otherwise.
QFont Font(int px, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(6, px));
    f.setBold(bold);
    return f;
}

// Makes an empty canvas. With alpha it is a premultiplied ARGB image filled transparent, used for
// pictures laid over others (stamps, wheels, axles, cursor). Without alpha it is an opaque image
// already filled with the dark slate.
QImage Blank(int w, int h, bool alpha)
{
    QImage img(w, h, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    img.fill(alpha ? Qt::transparent : kSlateTop);
    return img;
}

// Draws text in r, shrinking the font one pixel at a time until its measured width fits r.width()
// or the size reaches 6 px. At 6 px it stops shrinking and draws as is. E.g. a 20 px caption
// measuring 150 px in a 100 px box steps down until its advance is at most 100.
void FitText(QPainter& p, const QRectF& r, const QString& text, int px, const QColor& c, bool bold = true,
             int flags = Qt::AlignCenter)
{
    QFont f = Font(px, bold);
    while (px > 6 && QFontMetricsF(f).horizontalAdvance(text) > r.width()) f = Font(--px, bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, flags, text);
}

// One frame of a button strip: 0 normal, 1 pointer over, 2 pressed, 3 greyed.
void ButtonFrame(QPainter& p, const QRectF& r, int frame, const QString& icon, const QString& caption)
{
    // These defaults are frame 0. The branches below only override colours, border width and the
    // pressed shift for frames 1 to 3, so any other frame number draws as normal.
    QColor top(44, 59, 78), bottom(31, 42, 56), border(59, 88, 120), fg = kInk, accent = kAccent;
    double borderW = 1.5;
    // The pressed frame moves icon and caption one pixel right and down so the button looks pushed
    // in. The body itself is not shifted.
    QPointF shift(0, 0);
    if (frame == 1) {
        top = QColor(53, 80, 110), bottom = QColor(37, 58, 82), border = QColor(108, 182, 255), borderW = 2.2;
        accent = QColor(124, 196, 255);
    } else if (frame == 2) {
        top = QColor(24, 36, 50), bottom = QColor(36, 56, 80), border = kAccent, borderW = 2.2, shift = QPointF(1, 1);
    } else if (frame == 3) {
        top = QColor(44, 48, 54), bottom = QColor(34, 37, 42), border = QColor(62, 68, 76);
        fg = QColor(110, 118, 128), accent = QColor(92, 100, 110);
    }
    // The inset of 1.5 px is more than half of the widest 2.2 px border, so the stroke stays
    // inside this frame's cell of the strip and never paints into the next frame.
    const QRectF box = r.adjusted(1.5, 1.5, -1.5, -1.5);
    // The corner radius scales with frame width: a 64 px wide frame gets corners of about 9 px.
    const double radius = r.width() * 0.14;
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(border, borderW));
    p.setBrush(g);
    p.drawRoundedRect(box, radius, radius);
    // Greyed frames get no highlight, and pressed ones a fainter line (alpha 10 instead of 28).
    if (frame != 3) {  // a soft top light
        p.setPen(QPen(QColor(255, 255, 255, frame == 2 ? 10 : 28), 1));
        p.drawLine(QPointF(box.left() + radius, box.top() + 2), QPointF(box.right() - radius, box.top() + 2));
    }
    // A caption is drawn only when one is given and the frame is at least 70 px tall. Shorter
    // frames show the icon alone, larger and centred vertically.
    const bool withCaption = !caption.isEmpty() && r.height() >= 70;
    const double iconSize = withCaption ? r.height() * 0.62 : r.height() * 0.7;
    // For an 80 px tall frame with a caption, the icon is 49.6 px square from 6.4 px below the
    // top. The caption band runs from 58.4 to 74.4 px, starting at a 10 px font.
    const QRectF iconBox(r.center().x() - iconSize / 2 + shift.x(),
                         (withCaption ? r.top() + r.height() * 0.08 : r.center().y() - iconSize / 2) + shift.y(), iconSize,
                         iconSize);
    art::DrawIcon(p, icon, iconBox, fg, accent);
    // Greyed frames draw the caption in their dimmed foreground, and all others in the muted
    // caption colour.
    if (withCaption)
        FitText(p, QRectF(r.left() + 4, r.bottom() - r.height() * 0.27, r.width() - 8, r.height() * 0.2).translated(shift),
                caption, int(r.height() * 0.13), frame == 3 ? fg : kMuted);
}

// Lays frames cells of w by h side by side in one image w*frames wide, where cell k is frame k.
// "lamp" and "readout" cells are drawn as indicators. Any other icon is drawn by ButtonFrame,
// whose 0 to 3 numbering matches k.
QImage Strip(int w, int h, int frames, const QString& icon, const QString& caption)
{
    QImage img = Blank(w * frames, h, false);
    img.fill(kSlateTop);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < frames; ++k) {
        const QRectF r(k * w, 0, w, h);
        if (icon == QLatin1String("lamp")) {
            // An indicator: frame 0 off, frame 1 on.
            p.fillRect(r, kPanel);
            const QPointF c = r.center();
            QRadialGradient rg(c, w * 0.45);
            // Any nonzero k counts as lit, so a lamp strip with more than two frames repeats the
            // lit look.
            rg.setColorAt(0, k ? QColor(140, 255, 150) : QColor(70, 78, 88));
            rg.setColorAt(0.7, k ? QColor(40, 180, 70) : QColor(44, 50, 58));
            rg.setColorAt(1, k ? QColor(20, 90, 40) : QColor(30, 34, 40));
            p.setPen(QPen(QColor(15, 20, 26), 1.5));
            p.setBrush(rg);
            p.drawEllipse(c, w * 0.4, h * 0.4);
        } else if (icon == QLatin1String("readout")) {
            // The dark window behind a seven-segment value.
            p.fillRect(r, kPanel);
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, QColor(8, 12, 16));
            g.setColorAt(1, QColor(16, 22, 28));
            p.setPen(QPen(QColor(70, 96, 124), 2));
            p.setBrush(g);
            p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 6, 6);
        } else {
            ButtonFrame(p, r, k, icon, caption);
        }
    }
    return img;
}

// A tip: a panel with the icon and its caption (below it, or beside it on a wide panel).
QImage Tip(int w, int h, const QString& icon, const QString& caption)
{
    // The opaque slate canvas shows only at the corners outside the rounded panel.
    QImage img = Blank(w, h, false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(40, 55, 74));
    g.setColorAt(1, QColor(26, 36, 49));
    p.setPen(QPen(QColor(70, 100, 134), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 10, 10);
    // A panel more than three times as wide as tall puts the icon in a left square and the caption
    // beside it. A 300 by 60 tip gets a 42 px icon at 9,9 and text from x 63, starting at a 21 px
    // font.
    if (w > h * 3) {
        art::DrawIcon(p, icon, QRectF(h * 0.15, h * 0.15, h * 0.7, h * 0.7), kInk, kAccent);
        FitText(p, QRectF(h * 1.05, 0, w - h * 1.2, h), caption, int(h * 0.36), kInk, true, Qt::AlignVCenter | Qt::AlignLeft);
    } else {
        // Otherwise the icon is a centred square 62% of the height near the top, with the caption
        // band below it from 72% of the height.
        const double s = h * 0.62;
        art::DrawIcon(p, icon, QRectF((w - s) / 2, h * 0.06, s, s), kInk, kAccent);
        FitText(p, QRectF(6, h * 0.72, w - 12, h * 0.22), caption, int(h * 0.13), kInk);
    }
    return img;
}

// A rounded panel-coloured tile with the icon inset by 12% on each side.
QImage Icon(int w, int h, const QString& icon)
{
    QImage img = Blank(w, h, false);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kPanel);
    p.drawRoundedRect(QRectF(0, 0, w, h), w * 0.16, h * 0.16);
    art::DrawIcon(p, icon, QRectF(w * 0.12, h * 0.12, w * 0.76, h * 0.76), kInk, kAccent);
    return img;
}

// The white fill is almost opaque, so the stamp reads when laid over another picture. The caption
// starts at 42% of the height and shrinks to fit inside the inner border.
QImage Stamp(int w, int h, bool pass, const QString& caption)
{
    QImage img = Blank(w, h, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = pass ? kPass : kFail;
    p.setPen(QPen(c, 3.5));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 8, 8);
    p.setPen(QPen(c, 1.2));
    p.drawRoundedRect(QRectF(7, 7, w - 14, h - 14), 5, 5);
    FitText(p, QRectF(9, 9, w - 18, h - 18), caption, int(h * 0.42), c);
    return img;
}

// A tyre shaded darker at both sides, with V-shaped tread strokes every 11 px. The strokes start
// 12 px below the top and stop before 8 px above the bottom.
QImage Wheel(int w, int h, const QColor& colour)
{
    QImage img = Blank(w, h, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(3, 3, w - 6, h - 6);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, colour.darker(150));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(150));
    p.setPen(QPen(colour.darker(220), 2));
    p.setBrush(g);
    p.drawRoundedRect(r, w * 0.28, w * 0.28);
    p.setPen(QPen(colour.darker(190), 3, Qt::SolidLine, Qt::RoundCap));
    // Each step draws two strokes from the outer edges to 4 px either side of the centre and 5 px
    // lower, forming one V.
    for (double y = r.top() + 12; y < r.bottom() - 8; y += 11) {
        p.drawLine(QPointF(r.left() + 7, y), QPointF(r.center().x() - 4, y + 5));
        p.drawLine(QPointF(r.right() - 7, y), QPointF(r.center().x() + 4, y + 5));
    }
    return img;
}

// Both variants draw an axle bar with a rounded 24 by 32 block whose centre is 14 px in from each
// side edge. Front adds a column down to a ring with a bar across it at 80% of the height. Rear
// adds an oval at the bar's middle.
QImage Axle(int w, int h, bool front)
{
    QImage img = Blank(w, h, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor line(60, 70, 82);
    // The front axle sits at 20% of the height to leave room for the column and ring below it. The
    // rear axle sits at mid-height.
    const double y = front ? h * 0.2 : h * 0.5;
    p.setPen(QPen(line, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, y), QPointF(w - 26, y));
    p.setPen(QPen(line, 2));
    p.setBrush(QColor(150, 160, 172));
    for (double x : {14.0, w - 14.0}) p.drawRoundedRect(QRectF(x - 12, y - 16, 24, 32), 5, 5);
    if (front) {
        p.setPen(QPen(line, 6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w / 2.0, y), QPointF(w / 2.0, h * 0.62));
        p.setPen(QPen(line, 7));
        p.setBrush(Qt::NoBrush);
        const double r = h * 0.17;
        const QPointF c(w / 2.0, h * 0.8);
        p.drawEllipse(c, r, r);
        p.drawLine(c + QPointF(-r, 0), c + QPointF(r, 0));
        p.drawLine(c, c + QPointF(0, r));
    } else {
        p.setBrush(QColor(150, 160, 172));
        p.drawEllipse(QPointF(w / 2.0, y), h * 0.26, h * 0.3);
    }
    return img;
}

// The headlamp aiming screen: 120 cm across (60 each side), 115 cm down (50 up, 65 down).
QImage Beam(int w, int h)
{
    // Opaque white rather than the slate Blank, with a print density stored in the image.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setDotsPerMeterX(11811);  // 300 dpi
    img.setDotsPerMeterY(11811);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // These are pixels per centimetre on each axis, with the origin 60 cm from the left and 50 cm
    // from the top. For a 1200 by 1150 image both scales are 10 px/cm and the centre falls at
    // 600,500.
    const double sx = w / 120.0, sy = h / 115.0;
    const double cx = 60 * sx, cy = 50 * sy;
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
    // The dotted grid runs every 5 cm over the whole 120 by 115 cm area.
    for (int u = -60; u <= 60; u += 5) p.drawLine(QPointF(cx + u * sx, 0), QPointF(cx + u * sx, h));
    for (int v = -50; v <= 65; v += 5) p.drawLine(QPointF(0, cy + v * sy), QPointF(w, cy + v * sy));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(0, cy), QPointF(w, cy));
    p.drawLine(QPointF(cx, 0), QPointF(cx, h));
    p.setFont(Font(13, false));
    // Tick marks and labels at 10 to 50 cm on both sides of the vertical axis.
    for (int u = 10; u <= 50; u += 10)
        for (int s : {-1, 1}) {
            const double x = cx + s * u * sx;
            p.drawLine(QPointF(x, cy - 5), QPointF(x, cy + 5));
            p.drawText(QRectF(x - 15, cy + 6, 30, 16), Qt::AlignCenter, QString::number(u));
        }
    for (int v = 10; v <= 60; v += 10)
        for (int s : {-1, 1}) {
            // Upward marks stop at 40 because the 50 cm mark would fall on the top edge. Downward
            // marks run 10 to 60 within the 65 cm below.
            if (s < 0 && v > 40) continue;
            const double y = cy + s * v * sy;
            p.drawLine(QPointF(cx - 5, y), QPointF(cx + 5, y));
            p.drawText(QRectF(cx + 7, y - 8, 30, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::number(v));
        }
    p.setFont(Font(16, true));
    // Side letters sit just above the centre line at both edges, U and D beside the vertical axis
    // at top and bottom, and the unit in the lower right corner.
    p.drawText(QRectF(4, cy - 24, 20, 20), Qt::AlignCenter, QStringLiteral("L"));
    p.drawText(QRectF(w - 24, cy - 24, 20, 20), Qt::AlignCenter, QStringLiteral("R"));
    p.drawText(QRectF(cx - 26, 2, 20, 20), Qt::AlignCenter, QStringLiteral("U"));
    p.drawText(QRectF(cx - 26, h - 22, 20, 20), Qt::AlignCenter, QStringLiteral("D"));
    p.drawText(QRectF(w - 44, h - 24, 40, 20), Qt::AlignCenter, QStringLiteral("CM"));
    return img;
}

// The hand outline is laid out on a 32 unit grid and scaled by w/32, so only the width sets its
// size. h only sizes the canvas.
QImage Cursor(int w, int h)
{
    QImage img = Blank(w, h, true);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = w / 32.0;
    QPainterPath hand;
    hand.moveTo(8 * s, 2 * s);
    hand.cubicTo(10 * s, 0, 12 * s, 1 * s, 12 * s, 3 * s);
    hand.lineTo(12 * s, 12 * s);
    hand.lineTo(22 * s, 14 * s);
    hand.cubicTo(26 * s, 15 * s, 27 * s, 17 * s, 26 * s, 21 * s);
    hand.lineTo(24 * s, 29 * s);
    hand.lineTo(11 * s, 29 * s);
    hand.lineTo(4 * s, 19 * s);
    hand.cubicTo(3 * s, 17 * s, 5 * s, 15 * s, 7 * s, 17 * s);
    hand.lineTo(8 * s, 18 * s);
    hand.closeSubpath();
    p.setPen(QPen(Qt::black, 1.4 * s));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    return img;
}

// The height s of r sets everything: a ring of radius 0.36 s with a tick inside fills the left s
// by s square. The caption to its right starts at 46% of s and shrinks to fit.
void Logo(QPainter& p, const QRectF& r, const QColor& mark, const QColor& text, const QString& caption)
{
    const double s = r.height();
    const QPointF c(r.left() + s * 0.5, r.center().y());
    p.setPen(QPen(mark, s * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, s * 0.36, s * 0.36);
    p.setPen(QPen(mark, s * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(c + QPointF(-s * 0.16, 0));
    tick.lineTo(c + QPointF(-s * 0.03, s * 0.13));
    tick.lineTo(c + QPointF(s * 0.19, -s * 0.14));
    p.drawPath(tick);
    FitText(p, QRectF(r.left() + s * 1.02, r.top(), r.width() - s * 1.1, s), caption, int(s * 0.46), text, true,
            Qt::AlignVCenter | Qt::AlignLeft);
}

QImage SetPicture(int w, int h, const QString& icon, const QString& caption)
{
    // Only "reportlogo" and "reportbottom" are drawn on white. Every other icon name is drawn on
    // slate.
    const bool print = icon == QLatin1String("reportlogo") || icon == QLatin1String("reportbottom");
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(print ? Qt::white : kSlateTop);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (icon == QLatin1String("logo")) {
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, QColor(30, 42, 58));
        g.setColorAt(1, kSlateTop);
        p.fillRect(img.rect(), g);
        Logo(p, QRectF(h * 0.12, h * 0.12, w - h * 0.24, h * 0.76), kAccent, kInk, caption);
    } else if (icon == QLatin1String("reportlogo")) {
        Logo(p, QRectF(h * 0.1, h * 0.1, w - h * 0.2, h * 0.8), kSteel, QColor(30, 40, 52), caption);
    } else if (icon == QLatin1String("reportbottom")) {
        p.setPen(QPen(kSteel, 4));
        p.drawLine(QPointF(0, 6), QPointF(w, 6));
        FitText(p, QRectF(20, 16, w - 40, h - 24), caption, int(h * 0.4), QColor(70, 84, 100), false,
                Qt::AlignVCenter | Qt::AlignRight);
    } else {
        // Any other icon name becomes a titled panel: a rounded gradient, the icon large and faint
        // on the right, and the caption as a top-left heading with an accent underline to 40% of
        // the width.
        QLinearGradient g(0, 0, 0, h);
        g.setColorAt(0, kSlateBottom);
        g.setColorAt(1, kSlateTop);
        p.setPen(QPen(QColor(70, 100, 134), 2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 14, 14);
        const int s = int(h * 0.9);
        // This uses the same layered approach as Background's mark: the icon is painted at full
        // strength into its own layer, and the layer is faded as a whole below.
        QImage layer(s, s, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter lp(&layer);
            art::DrawIcon(lp, icon, QRectF(0, 0, s, s), kInk, kAccent);
        }
        p.setOpacity(0.10);
        p.drawImage(QPointF(w - h * 0.95, h * 0.05), layer);
        p.setOpacity(1);
        FitText(p, QRectF(24, 14, w - 48, h * 0.14), caption, int(h * 0.08), kMuted, true, Qt::AlignLeft | Qt::AlignVCenter);
        p.setPen(QPen(kAccent, 2));
        p.drawLine(QPointF(24, h * 0.17), QPointF(w * 0.4, h * 0.17));
    }
    return img;
}

// Header (7.5% of the height) and footer (4.5%) use the same proportions and colours as Banner.
// This keeps separately written banners in line with the backgrounds at each resolution.
QImage Background(const QSize& size, const QString& icon, const QString& title)
{
    const int w = size.width(), h = size.height();
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, kSlateBottom);
    g.setColorAt(1, kSlateTop);
    p.fillRect(img.rect(), g);
    // A fine work grid.
    p.setPen(QPen(QColor(255, 255, 255, 9), 1));
    // Grid spacing is a 24th of the height: 32 px at 768 high and 45 px at 1080.
    const int step = h / 24;
    for (int x = 0; x < w; x += step) p.drawLine(x, 0, x, h);
    for (int y = 0; y < h; y += step) p.drawLine(0, y, w, y);
    // Header band with the title.
    const int head = int(h * 0.075);
    QLinearGradient hg(0, 0, 0, head);
    hg.setColorAt(0, QColor(40, 56, 76));
    hg.setColorAt(1, QColor(28, 39, 53));
    p.fillRect(QRect(0, 0, w, head), hg);
    p.fillRect(QRect(0, head, w, 3), kAccent);
    Logo(p, QRectF(h * 0.015, head * 0.18, head * 3.6, head * 0.64), kAccent, kInk, QStringLiteral("PELLORIN"));
    FitText(p, QRectF(w * 0.3, 0, w * 0.68, head), title, int(head * 0.42), kInk, true, Qt::AlignVCenter | Qt::AlignRight);
    // Footer band.
    const int foot = int(h * 0.045);
    p.fillRect(QRect(0, h - foot, w, foot), QColor(18, 25, 34));
    p.fillRect(QRect(0, h - foot, w, 2), QColor(59, 88, 120));
    // The station's mark, faint, lower right.
    // Drawn on a layer first, so overlapping strokes do not show through each other.
    const int s = int(h * 0.55);
    QImage layer(s, s, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        art::DrawIcon(lp, icon, QRectF(0, 0, s, s), kInk, kInk);
    }
    p.setOpacity(0.07);
    p.drawImage(QPointF(w - s * 1.05, h - foot - s * 1.02), layer);
    return img;
}

QImage Banner(const QSize& size, bool top)
{
    const int w = size.width();
    // These heights match Background's bands: at 768 high the top banner is 57 px and the bottom
    // one 34 px.
    const int h = top ? int(size.height() * 0.075) : int(size.height() * 0.045);
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (top) {
        QLinearGradient hg(0, 0, 0, h);
        hg.setColorAt(0, QColor(40, 56, 76));
        hg.setColorAt(1, QColor(28, 39, 53));
        p.fillRect(img.rect(), hg);
        // The accent stripe is the banner's bottom 3 px, while Background draws it just below its
        // header band.
        p.fillRect(QRect(0, h - 3, w, 3), kAccent);
        // The logo's left offset is taken from the full screen height, as in Background, so it
        // lands at the same x.
        Logo(p, QRectF(size.height() * 0.015, h * 0.18, h * 3.6, h * 0.64), kAccent, kInk, QStringLiteral("PELLORIN"));
    } else {
        p.fillRect(img.rect(), QColor(18, 25, 34));
        p.fillRect(QRect(0, 0, w, 2), QColor(59, 88, 120));
    }
    return img;
}

// Serialises img into memory so the bytes can be written as is or scrambled first. The quality is
// 88 unless the caller gives one.
QByteArray Encode(const QImage& img, const char* format, int quality = 88)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, quality);
    return bytes;
}

// Creates any missing parent folders, then writes all bytes. A failed open or short write prints
// the path and returns false, which callers fold into the exit status.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "pellorin_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the tool run without a display. QGuiApplication is still needed
    // for fonts and text drawing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: pellorin_pictures <manifest> <out dir> <picture set> [--preview <dir>]\n");
        return 2;
    }
    const QString outDir = args[2], set = args[3];
    // The preview applies only when the 5th and 6th arguments are exactly "--preview <dir>". Other
    // extra arguments are ignored.
    const QString preview = args.size() >= 6 && args[4] == QLatin1String("--preview") ? args[5] : QString();
    QFile manifest(args[1]);
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "pellorin_pictures: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    // The key used for every scrambled set file written below.
    const QString key = QString::fromLatin1(pellorin::kDefaultPictureKey);
    QStringList qrc;
    // ok collects every write and preview result. A failure makes the exit status 1, but the rest
    // of the manifest is still processed.
    bool ok = true;
    // Saves a PNG copy into the preview folder, or does nothing when no preview folder was given.
    auto look = [&](const QString& name, const QImage& img) {
        if (!preview.isEmpty()) ok &= img.save(preview + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    // Builds res/<type>/<name> in lower case. A path already listed is skipped, so the first line
    // for a lower-cased type and name wins and the .qrc lists it once. Output is JPEG at quality
    // 90 or PNG, as the caller chooses.
    auto resource = [&](const QString& type, const QString& name, const QImage& img, bool jpeg) {
        const QString rel = QStringLiteral("res/%1/%2").arg(type.toLower(), name.toLower());
        if (qrc.contains(rel)) return;
        ok &= WriteFile(outDir + QLatin1Char('/') + rel, jpeg ? Encode(img, "JPG", 90) : Encode(img, "PNG"));
        qrc << rel;
        // The preview name keeps the name's case: type "Button" with name "OK.jpg" previews as
        // button_OK.jpg.png.
        look(type.toLower() + QLatin1Char('_') + name, img);
    };
    // Always encodes JPEG at quality 85 to photo/<set>/<rel>, scrambling the bytes with the key
    // when asked. The preview name replaces slashes, so "1366x768/top.jp_" previews as
    // 1366x768_top.jp_.png.
    auto setFile = [&](const QString& rel, const QImage& img, bool scrambled) {
        const QByteArray jpg = Encode(img, "JPG", 85);
        ok &= WriteFile(outDir + QStringLiteral("/photo/") + set + QLatin1Char('/') + rel,
                        scrambled ? pellorin::CodePictureBytes(jpg, key) : jpg);
        look(QString(rel).replace(QLatin1Char('/'), QLatin1Char('_')), img);
    };

    QTextStream in(&manifest);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // Fields are split on runs of spaces. f[0] always exists because blank and # lines were
        // skipped.
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString kind = f[0];
        // rest(i) rejoins fields from i with single spaces, so captions may contain spaces. num(i)
        // reads an integer field, giving 0 when it is absent or not a number.
        auto rest = [&](int from) { return f.mid(from).join(QLatin1Char(' ')); };
        auto num = [&](int i) { return i < f.size() ? f[i].toInt() : 0; };
        // Types "button", "jpg" and "tipnew" in any case mark JPEG output, but only strips consult
        // this. Tips, icons and beams are always JPEG, and stamps, wheels, axles and cursors
        // always PNG.
        const bool jpegType = f.size() > 1 && QStringList{"button", "jpg", "tipnew"}.contains(f[1].toLower());
        if (kind == QLatin1String("strip") && f.size() >= 7) {
            // E.g. "strip button ok 64 64 4 check OK" gives a 256 by 64 four-frame JPEG at
            // res/button/ok captioned OK. A lamp strip stays PNG.
            resource(f[1], f[2], Strip(num(3), num(4), num(5), f[6], rest(7)), jpegType && f[6] != QLatin1String("lamp"));
        } else if (kind == QLatin1String("tip") && f.size() >= 6) {
            resource(f[1], f[2], Tip(num(3), num(4), f[5], rest(6)), true);
        } else if (kind == QLatin1String("icon") && f.size() >= 6) {
            resource(f[1], f[2], Icon(num(3), num(4), f[5]), true);
        } else if (kind == QLatin1String("stamp") && f.size() >= 7) {
            resource(f[1], f[2], Stamp(num(3), num(4), f[5] == QLatin1String("pass"), rest(6)), false);
        } else if (kind == QLatin1String("wheel") && f.size() >= 6) {
            // The colour field goes straight to QColor's name parsing, so it takes forms like
            // "#rrggbb" or a named colour.
            resource(f[1], f[2], Wheel(num(3), num(4), QColor(f[5])), false);
        } else if (kind == QLatin1String("axle") && f.size() >= 6) {
            resource(f[1], f[2], Axle(num(3), num(4), f[5] == QLatin1String("front")), false);
        } else if (kind == QLatin1String("beam") && f.size() >= 5) {
            resource(f[1], f[2], Beam(num(3), num(4)), true);
        } else if (kind == QLatin1String("cursor") && f.size() >= 5) {
            resource(f[1], f[2], Cursor(num(3), num(4)), false);
        } else if (kind == QLatin1String("background") && f.size() >= 4) {
            for (const QString& res : kResolutions) {
                const QStringList wh = res.split(QLatin1Char('x'));
                setFile(res + QLatin1Char('/') + f[1], Background(QSize(wh[0].toInt(), wh[1].toInt()), f[2], rest(3)), true);
            }
        } else if (kind == QLatin1String("banner") && f.size() >= 3) {
            for (const QString& res : kResolutions) {
                const QStringList wh = res.split(QLatin1Char('x'));
                setFile(res + QLatin1Char('/') + f[1], Banner(QSize(wh[0].toInt(), wh[1].toInt()), f[2] == QLatin1String("top")), true);
            }
        } else if ((kind == QLatin1String("setfile") || kind == QLatin1String("plainfile")) && f.size() >= 5) {
            // Fields are file path, width, height, icon and caption. setfile output is scrambled
            // and plainfile output is written as plain JPEG.
            setFile(f[1], SetPicture(num(2), num(3), f[4], rest(5)), kind == QLatin1String("setfile"));
        } else {
            // Unknown kinds, and lines with too few fields, are reported with the manifest line
            // number and fail the run. Later lines are still read.
            std::fprintf(stderr, "pellorin_pictures: %s:%d: cannot read \"%s\"\n", qPrintable(args[1]), lineNo, qPrintable(line));
            ok = false;
        }
    }

    // After the whole manifest is read, this lists every resource in the order it was first
    // written, under prefix "/", so each is reachable as :/res/<type>/<name>.
    QString text = QStringLiteral("<RCC>\n  <qresource prefix=\"/\">\n");
    for (const QString& rel : qrc) text += QStringLiteral("    <file>%1</file>\n").arg(rel);
    text += QStringLiteral("  </qresource>\n</RCC>\n");
    ok &= WriteFile(outDir + QStringLiteral("/pellorin.qrc"), text.toUtf8());
    return ok ? 0 : 1;
}
