#pragma once
// The program starts with the session when [DEPARTMENT] "Boot" is "1": an XDG autostart entry
// named "Mirdale" in the user's autostart folder ($XDG_CONFIG_HOME/autostart, else
// ~/.config/autostart). "0" removes it. Made or removed at each start.
#include <QString>

namespace pellorin {

QString AutostartFile();
// The entry's text for the executable (the path quoted as desktop entries want).
QString AutostartEntry(const QString& executable);
// Writes or removes the entry; false (logged) on failure.
bool ApplyAutostart(bool boot, const QString& executable);

}  // namespace pellorin
