#pragma once
// Colours and the style sheet of the shell's screens: a dark control-room look with one
// accent colour, readable from a few metres away.
#include <QColor>
#include <QFont>
#include <QString>

namespace pellorin::shellstyle {

inline const QColor kBackground{0x15, 0x1c, 0x25};
inline const QColor kPanel{0x1f, 0x2a, 0x37};
inline const QColor kPanelEdge{0x2f, 0x3e, 0x50};
inline const QColor kText{0xe6, 0xec, 0xf2};
inline const QColor kMuted{0x8a, 0x9b, 0xad};
inline const QColor kAccent{0x1f, 0xa8, 0xa0};
inline const QColor kWarn{0xe0, 0x8a, 0x2c};
inline const QColor kBad{0xd6, 0x45, 0x45};
inline const QColor kGood{0x4c, 0xc2, 0x6b};
inline const QColor kLed{0xff, 0xa0, 0x1e};

// The style sheet shared by the splash, the main screen, the login and the wizard.
QString StyleSheet();
// The family for running text (a sans serif that is metric-compatible with Tahoma).
QString UiFamily();
QFont UiFont(int pointSize, bool bold = false);
// The seven-segment family when installed, else a monospaced one.
QString LedFamily();

}  // namespace pellorin::shellstyle
