#pragma once
// A main-screen menu button: a tile with its function key, an icon and a caption, painted
// normal, hovered, pressed or grey (disabled).
#include <QAbstractButton>
#include <QColor>

namespace pellorin {

class MenuTile : public QAbstractButton {
    Q_OBJECT
public:
    enum class Icon { Setup, Service, Database, Test, Exit };
    MenuTile(Icon icon, const QString& key, const QString& caption, QWidget* parent = nullptr);
    // The tile's colour when enabled (init.ini [MAIN] "Button Color"); invalid = the standard one.
    void setBaseColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void drawIcon(QPainter& p, const QRectF& box, const QColor& colour) const;
    Icon icon_;
    QString key_;
    bool hover_ = false;
    QColor base_;
};

}  // namespace pellorin
