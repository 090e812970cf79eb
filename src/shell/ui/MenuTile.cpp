/*
 * Paints a clickable tile entirely by hand: a rounded panel, a function-key badge at the top left,
 * a line-drawn icon chosen by the Icon value, and the caption beneath it. Enter and leave events
 * toggle hover_ and request a repaint. paintEvent derives every colour from the enabled, pressed
 * and hover states, and drawIcon scales its strokes to the box it is given.
 */
#include "shell/ui/MenuTile.h"

#include <QPainter>
#include <QPainterPath>

#include "shell/ui/ShellStyle.h"

namespace pellorin {

using namespace shellstyle;

MenuTile::MenuTile(Icon icon, const QString& key, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), key_(key) {
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void MenuTile::setBaseColor(const QColor& colour) {
    base_ = colour;
    update();
}

void MenuTile::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MenuTile::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void MenuTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isEnabled();
    // Inset by 1.5 px so the 1.2 px border stroke is not clipped at the widget edge.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor fill = base_.isValid() ? base_ : kPanel;
    // Pressed wins over hover, and the disabled colour then overrides both, so a grey tile never
    // shows hover or press colours.
    if (on && isDown()) fill = QColor(0x17, 0x3d, 0x40);
    else if (on && hover_) fill = fill.lighter(118);
    if (!on) fill = QColor(0x1a, 0x21, 0x2a);
    p.setPen(QPen(on && hover_ ? kAccent : kPanelEdge, 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(r, 10, 10);

    const QColor ink = on ? (icon_ == Icon::Exit ? QColor(0xf0, 0x8a, 0x8a) : kText) : QColor(0x55, 0x62, 0x70);
    // Function key badge.
    const QRectF badge(r.left() + 10, r.top() + 10, 34, 20);
    p.setPen(Qt::NoPen);
    // The Exit tile's badge gets zero alpha here and is then given its own tinted fill on the next
    // line while enabled.
    p.setBrush(on ? QColor(0x1f, 0xa8, 0xa0, icon_ == Icon::Exit ? 0 : 60) : QColor(0x2a, 0x33, 0x3e));
    if (icon_ == Icon::Exit && on) p.setBrush(QColor(0xd6, 0x45, 0x45, 60));
    p.drawRoundedRect(badge, 5, 5);
    p.setPen(on ? ink : QColor(0x55, 0x62, 0x70));
    p.setFont(UiFont(9, true));
    p.drawText(badge, Qt::AlignCenter, key_);

    // The icon side is 34 % of the smaller dimension. E.g. a 200x150 tile gives r = 197x147 and
    // side = min(66.98, 49.98) = 49.98, placed 28 % of the way down r.
    const qreal side = std::min(r.width() * 0.34, r.height() * 0.34);
    const QRectF iconBox(r.center().x() - side / 2, r.top() + r.height() * 0.28, side, side);
    drawIcon(p, iconBox, ink);
    p.setPen(ink);
    p.setFont(UiFont(13, true));
    p.drawText(QRectF(r.left(), iconBox.bottom() + 6, r.width(), 28), Qt::AlignCenter, text());
}

void MenuTile::drawIcon(QPainter& p, const QRectF& b, const QColor& c) const {
    // The stroke is one twelfth of the box width but at least 2 px; a 50 px box gives about 4.2
    // px.
    const qreal w = std::max<qreal>(2.0, b.width() / 12);
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon_) {
    case Icon::Setup:  // three sliders
        for (int i = 0; i < 3; ++i) {
            // Rails sit at 20 %, 50 % and 80 % of the height, with knobs at 30 %, 70 % and 50 % of
            // the width.
            const qreal y = b.top() + b.height() * (0.2 + 0.3 * i);
            p.drawLine(QPointF(b.left(), y), QPointF(b.right(), y));
            const qreal x = b.left() + b.width() * (i == 1 ? 0.7 : i == 0 ? 0.3 : 0.5);
            p.setBrush(c);
            p.drawEllipse(QPointF(x, y), w * 1.6, w * 1.6);
            p.setBrush(Qt::NoBrush);
        }
        break;
    case Icon::Service: {  // gauge with needle
        // Qt angles are in sixteenths of a degree and negative spans run clockwise: the dial goes
        // from 200° clockwise over the top to -20°.
        p.drawArc(b, 200 * 16, -220 * 16);
        const QPointF centre = b.center();
        p.drawLine(centre, QPointF(b.left() + b.width() * 0.78, b.top() + b.height() * 0.28));
        p.setBrush(c);
        p.drawEllipse(centre, w * 1.3, w * 1.3);
        break;
    }
    case Icon::Database: {  // stacked cylinder
        const qreal eh = b.height() * 0.28;
        for (int i = 0; i < 3; ++i) {
            // Three ellipses at 0, 33 % and 66 % of the height, each 28 % tall; only the top one
            // is closed, the others draw their lower halves (180° to 360°).
            const QRectF e(b.left(), b.top() + i * b.height() * 0.33, b.width(), eh);
            if (i == 0) p.drawEllipse(e);
            else p.drawArc(e, 180 * 16, 180 * 16);
        }
        p.drawLine(QPointF(b.left(), b.top() + eh / 2), QPointF(b.left(), b.top() + 0.66 * b.height() + eh / 2));
        p.drawLine(QPointF(b.right(), b.top() + eh / 2), QPointF(b.right(), b.top() + 0.66 * b.height() + eh / 2));
        break;
    }
    case Icon::Test: {  // play mark in a ring
        p.drawEllipse(b);
        QPainterPath tri;
        tri.moveTo(b.left() + b.width() * 0.40, b.top() + b.height() * 0.28);
        tri.lineTo(b.left() + b.width() * 0.74, b.center().y());
        tri.lineTo(b.left() + b.width() * 0.40, b.top() + b.height() * 0.72);
        tri.closeSubpath();
        p.setBrush(c);
        p.drawPath(tri);
        break;
    }
    case Icon::Exit:  // power mark
        // The ring is inset by one stroke width and runs 300° clockwise from 120°, leaving a 60°
        // gap at the top for the vertical bar.
        p.drawArc(b.adjusted(w, w, -w, -w), 120 * 16, -300 * 16);
        p.drawLine(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.center().y()));
        break;
    }
}

}  // namespace pellorin
