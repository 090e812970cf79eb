/*
 * Provides the shared font choices and the Qt style sheet for the shell's screens. Each family
 * lookup scans the installed font families once and keeps the result in a function-local static,
 * so later calls make no font-database query. StyleSheet puts the chosen running-text family into
 * its %1 placeholder.
 */
#include "shell/ui/ShellStyle.h"

#include <QFontDatabase>

namespace pellorin::shellstyle {

QString UiFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        // The first installed family in the listed order wins; if none is installed, a default
        // QFont's default family is used.
        for (const char* f : {"Tahoma", "DejaVu Sans", "Liberation Sans"})
            if (installed.contains(QString::fromLatin1(f))) return QString::fromLatin1(f);
        return QFont().defaultFamily();
    }();
    return family;
}

QFont UiFont(int pointSize, bool bold) {
    QFont f(UiFamily(), pointSize);
    f.setBold(bold);
    return f;
}

QString LedFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* f : {"LcdD", "DejaVu Sans Mono", "Liberation Mono"})
            if (installed.contains(QString::fromLatin1(f))) return QString::fromLatin1(f);
        // The fallback here is a generic family name rather than a queried default.
        return QStringLiteral("monospace");
    }();
    return family;
}

QString StyleSheet() {
    // The role selectors match the "role" property that screens set with setProperty, such as the
    // splash's muted labels. The progress bar's text colour is transparent, so no percentage
    // shows.
    return QStringLiteral(R"(
QWidget { background: #151c25; color: #e6ecf2; font-family: "%1"; font-size: 11pt; }
QLabel { background: transparent; }
QLabel[role="muted"] { color: #8a9bad; }
QLabel[role="title"] { font-size: 20pt; font-weight: bold; }
QLabel[role="heading"] { font-size: 14pt; font-weight: bold; }
QLabel[role="error"] { color: #ff8a8a; }
QFrame[role="panel"] { background: #1f2a37; border: 1px solid #2f3e50; border-radius: 10px; }
QFrame[role="bar"] { background: #101820; border: none; }
QLineEdit, QComboBox { background: #0f151c; border: 1px solid #3a4b5f; border-radius: 6px;
    padding: 6px 8px; selection-background-color: #1fa8a0; }
QLineEdit:focus, QComboBox:focus { border: 1px solid #1fa8a0; }
QComboBox QAbstractItemView { background: #0f151c; selection-background-color: #1fa8a0; }
QPushButton { background: #2a3848; border: 1px solid #3a4b5f; border-radius: 6px;
    padding: 7px 18px; min-width: 80px; }
QPushButton:hover { background: #33455a; }
QPushButton:pressed { background: #1f2a37; }
QPushButton:default { background: #1f8f88; border-color: #1fa8a0; }
QPushButton:disabled { color: #5d6b7a; background: #1d2631; }
QProgressBar { background: #0f151c; border: 1px solid #2f3e50; border-radius: 4px; height: 8px;
    text-align: center; color: transparent; }
QProgressBar::chunk { background: #1fa8a0; border-radius: 3px; }
)")
        .arg(UiFamily());
}

}  // namespace pellorin::shellstyle
