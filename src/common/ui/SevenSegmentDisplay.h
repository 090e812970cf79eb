#pragma once
// The seven-segment value display of the gauges and instrument screens (the "LcdD" face):
// digits, "-", ".", ":" and blanks drawn as lit and dim segments.
#include <QColor>
#include <QWidget>

namespace pellorin {

class SevenSegmentDisplay : public QWidget {
    Q_OBJECT
public:
    explicit SevenSegmentDisplay(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setColour(const QColor& lit) { lit_ = lit; update(); }
    // Character cells shown (the text is right-aligned in them); 0 = as many as the text needs.
    void setDigits(int n) { digits_ = n; update(); }
    // The segments a character lights: bit 0 a (top) .. bit 6 g (middle), as on a data sheet.
    static int SegmentsOf(QChar c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor lit_{255, 160, 40};
    int digits_ = 0;
};

}  // namespace pellorin
