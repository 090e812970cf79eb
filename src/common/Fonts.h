#pragma once
// The fonts the screens and reports name, mapped once at start to fonts installed from Debian
// packages with the same metrics: Tahoma (fonts-wine), Arial (fonts-liberation2: Liberation
// Sans). "LcdD", the seven-segment face of the value displays, is drawn by the
// SevenSegmentDisplay widget; plain text asked in "LcdD" falls back to a monospaced face.
#include <QString>
#include <QStringList>

namespace pellorin {

// Loads the packaged Tahoma files when fontconfig does not list them and installs the
// substitutions. Safe to call more than once. Returns the families that could not be mapped.
QStringList MapLaneFonts();
// The family a named font resolves to after MapLaneFonts (for logs and tests).
QString ResolvedFontFamily(const QString& family);

}  // namespace pellorin
