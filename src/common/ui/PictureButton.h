#pragma once
// A picture box that holds a strip of button frames (side by side, or stacked when vertical) and
// shows one frame: 0 normal, 1 pointer over, 2 pressed or selected, 3 greyed. The service pages
// use two-frame on/off strips the same way.
#include <QImage>
#include <QWidget>

namespace pellorin {

class PictureButton : public QWidget {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);
    // The strip and how many frames it holds; the box takes the size of one frame.
    void setStrip(const QImage& strip, int frames = 4, bool vertical = false);
    const QImage& strip() const { return strip_; }
    bool vertical() const { return vertical_; }
    // Shows frame n: the strip drawn shifted by n box widths (or heights when vertical).
    void showFrame(int n, bool vertical);
    int frame() const { return frame_; }
    // With autoHover the box applies the hover rule to its own mouse moves (most screens).
    void setAutoHover(bool on) { autoHover_ = on; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage strip_;
    int frame_ = 0;
    bool vertical_ = false;
    bool autoHover_ = true;
};

void PictureButtonNormal(PictureButton* box);
void PictureButtonPressed(PictureButton* box, bool vertical);
void PictureButtonGrey(PictureButton* box, bool vertical);
void PictureButtonFrame(PictureButton* box, bool vertical, int n);
// No mouse button down and (x, y) inside the box, bounds included: the "Hlink" hand cursor,
// frame 1 and the mouse captured. Outside: the default cursor, capture released, frame 0.
// A button down: nothing.
void PictureButtonHover(PictureButton* box, Qt::MouseButtons button, Qt::KeyboardModifiers shift, int x, int y,
                        bool vertical);

// The program's hand cursor (resource "Hlink"), or the system's pointing hand.
QCursor HandCursor();

}  // namespace pellorin
