/*
 * Tool window that mirrors the LED board's text and second line, repainting with a dark dot grid
 * and amber letters each time setText is called.
 */
#include "shell/ui/FrmLedDisplay.h"

#include <QPainter>

#include "shell/LedBoard.h"
#include "shell/ui/ShellStyle.h"

namespace pellorin {

using namespace shellstyle;

FrmLedDisplay::FrmLedDisplay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmLedDisplay"));
    setWindowTitle(QStringLiteral("LED display"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    resize(sizeHint());
}

void FrmLedDisplay::follow(LedBoard* board) {
    if (!board) return;
    connect(board, &LedBoard::textShown, this, &FrmLedDisplay::setText);
    // Shows the board's last texts at once, so the window need not wait for the next textShown.
    setText(board->lastText(), board->lastSecond());
}

void FrmLedDisplay::setText(const QString& text, const QString& second) {
    text_ = text;
    second_ = second;
    update();
}

void FrmLedDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x08, 0x08, 0x08));
    // A faint dot grid, as the board's matrix.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x1c, 0x08));
    // Dots every 6 px from (4, 4) cover the whole window at any size.
    for (int y = 4; y < height(); y += 6)
        for (int x = 4; x < width(); x += 6) p.drawEllipse(QPointF(x, y), 1.2, 1.2);
    QFont f(LedFamily(), 20, QFont::Bold);
    p.setFont(f);
    p.setPen(kLed);
    const QRect r = rect().adjusted(12, 6, -12, -6);
    // One text wraps over the whole inset area; two texts get a half each: at the 96 px hint the
    // area is 84 high, so 42 each.
    if (second_.isEmpty()) {
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text_);
    } else {
        p.drawText(r.adjusted(0, 0, 0, -r.height() / 2), Qt::AlignCenter, text_);
        p.drawText(r.adjusted(0, r.height() / 2, 0, 0), Qt::AlignCenter, second_);
    }
}

}  // namespace pellorin
