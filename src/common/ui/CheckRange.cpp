/*
 * Checks a number box against a range. The trimmed text must match a strict decimal pattern and
 * convert to a finite double. That value is narrowed to float and compared with both bounds
 * included. On failure an error box is shown and the box is reset to min.
 */
#include "common/ui/CheckRange.h"

#include "common/LanguageTexts.h"
#include "common/Messages.h"
#include "platform/Numbers.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace pellorin {

namespace {
// A plain decimal number: sign, digits with an optional "." part, optional exponent.
bool ParseNumber(const QString& text, double& value)
{
    // Only a sign, digits, one optional point and an exponent pass, so "1.", ".5" and "1e3" match
    // while "e3" and "0x10" do not.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!re.match(text).hasMatch()) return false;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}
}  // namespace

bool CheckRange(QLineEdit* box, float min, float max, QWidget* window)
{
    if (!box) {
        QApplication::beep();
        return false;
    }
    double value = 0;
    const bool numeric = ParseNumber(box->text().trimmed(), value);
    // Compared as the 32-bit floats the screens hold.
    if (numeric && float(value) >= min && float(value) <= max) return true;
    QString text = LangText(150, QStringLiteral("Out of range"));
    if (numeric) text += QStringLiteral(":") + NumText(min) + QStringLiteral(" - ") + NumText(max);
    if (window) window->setEnabled(false);
    ShowMessage(text, MbSystemModal | MbCritical, QStringLiteral("Error code 003"));
    if (window) window->setEnabled(true);
    box->setText(NumText(min));
    box->setFocus();
    return false;
}

}  // namespace pellorin
