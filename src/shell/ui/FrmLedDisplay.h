#pragma once
// The on-screen LED window: shows what the LED board shows, in the board's amber, so the
// operator sees the driver's instructions at the desk.
#include <QWidget>

namespace pellorin {

class LedBoard;

class FrmLedDisplay : public QWidget {
    Q_OBJECT
public:
    explicit FrmLedDisplay(QWidget* parent = nullptr);
    // Follows the board's texts from now on.
    void follow(LedBoard* board);
    void setText(const QString& text, const QString& second);
    QString text() const { return text_; }
    QString second() const { return second_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override { return {520, 96}; }

private:
    QString text_, second_;
};

}  // namespace pellorin
