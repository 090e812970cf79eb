#pragma once
// Line icons of the lane's picture set.
#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace art {
// Draws the named icon into box (a square): strokes in fg, highlights in accent.
void DrawIcon(QPainter& p, const QString& icon, const QRectF& box, const QColor& fg, const QColor& accent);
}  // namespace art
