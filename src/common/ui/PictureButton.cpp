/*
 * A widget that paints one frame of a picture strip: frame 0 normal, 1 hover, 2 pressed and 3
 * grey, as the PictureButton helpers set them. With autoHover on, mouse moves call
 * PictureButtonHover. It shows the hover frame and grabs the mouse while the pointer is inside, so
 * the leaving move still arrives, and releases the grab outside. A left press shows frame 2, and a
 * left release inside shows frame 1 and emits clicked.
 */
#include "common/ui/PictureButton.h"

#include "common/Pictures.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace pellorin {

PictureButton::PictureButton(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void PictureButton::setStrip(const QImage& strip, int frames, bool vertical)
{
    strip_ = strip;
    vertical_ = vertical;
    frames = std::max(1, frames);
    if (!strip.isNull())
        setFixedSize(vertical ? strip.width() : strip.width() / frames, vertical ? strip.height() / frames : strip.height());
    update();
}

void PictureButton::showFrame(int n, bool vertical)
{
    if (frame_ == n && vertical_ == vertical) return;
    frame_ = n;
    vertical_ = vertical;
    update();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    if (strip_.isNull()) return;
    QPainter p(this);
    // The whole strip is drawn shifted so frame n lands on the widget; frame 2 of 100-wide frames
    // draws at x = -200.
    const QPoint shift = vertical_ ? QPoint(0, -frame_ * height()) : QPoint(-frame_ * width(), 0);
    p.drawImage(shift, strip_);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    if (autoHover_ && isEnabled()) {
        const QPoint pos = event->position().toPoint();
        PictureButtonHover(this, event->buttons(), event->modifiers(), pos.x(), pos.y(), vertical_);
    }
    QWidget::mouseMoveEvent(event);
}

void PictureButton::mousePressEvent(QMouseEvent* event)
{
    if (autoHover_ && isEnabled() && event->button() == Qt::LeftButton) PictureButtonPressed(this, vertical_);
    QWidget::mousePressEvent(event);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        const bool inside = rect().contains(event->position().toPoint());
        if (autoHover_) {
            if (inside)
                PictureButtonFrame(this, vertical_, 1);
            else
                PictureButtonHover(this, Qt::NoButton, event->modifiers(), -1, -1, vertical_);
        }
        if (inside) Q_EMIT clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

void PictureButtonNormal(PictureButton* box)
{
    if (box) box->showFrame(0, box->vertical());
}
void PictureButtonPressed(PictureButton* box, bool vertical)
{
    if (box) box->showFrame(2, vertical);
}
void PictureButtonGrey(PictureButton* box, bool vertical)
{
    if (box) box->showFrame(3, vertical);
}
void PictureButtonFrame(PictureButton* box, bool vertical, int n)
{
    if (box) box->showFrame(n, vertical);
}

void PictureButtonHover(PictureButton* box, Qt::MouseButtons button, Qt::KeyboardModifiers shift, int x, int y,
                        bool vertical)
{
    (void)shift;
    // A held button suppresses hover, so a drag keeps the pressed frame.
    if (!box || button != Qt::NoButton) return;
    // Both edges count as inside. The -1, -1 passed by a release outside always falls outside.
    const bool inside = x >= 0 && x <= box->width() && y >= 0 && y <= box->height();
    if (inside) {
        box->setCursor(HandCursor());
        box->showFrame(1, vertical);
        if (QWidget::mouseGrabber() != box) box->grabMouse();
    } else {
        box->unsetCursor();
        if (QWidget::mouseGrabber() == box) box->releaseMouse();
        box->showFrame(0, vertical);
    }
}

QCursor HandCursor()
{
    static const QCursor cursor = [] {
        try {
            QPixmap pm;
            // The cursor resource is loaded once, with its hot spot at 10/32 of its width and row
            // 1. A missing or unreadable resource falls back to Qt's pointing hand.
            if (pm.loadFromData(ResourceBytes(QStringLiteral("Hlink"), QStringLiteral("cursor")))) return QCursor(pm, pm.width() * 10 / 32, 1);
        } catch (const ResourceError&) {
        }
        return QCursor(Qt::PointingHandCursor);
    }();
    return cursor;
}

}  // namespace pellorin
