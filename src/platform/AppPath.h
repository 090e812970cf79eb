#pragma once
// The program folder and the mapping of the lane's backslash paths onto it.
#include <QString>

namespace pellorin {

// The program folder, no trailing separator. Set first at start-up (tests set a temporary one).
QString AppPath();
void SetAppPath(const QString& folder);

// "\Setup\standard.ini" -> <AppPath>/Setup/standard.ini. Each path component matches an existing
// entry without regard to case when the exact name does not exist; components that exist under
// no spelling are kept as written, so the result can name a file still to be created.
QString AppFile(const QString& lanePath);

// Same matching for any path: absolute POSIX paths are taken as they are, a path with
// backslashes or a relative path hangs off AppPath.
QString ResolvePath(const QString& path);

}  // namespace pellorin
