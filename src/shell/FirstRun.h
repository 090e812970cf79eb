#pragma once
// The first-run wizard's logic: the language of the lane's texts and the picture set, the two
// choices the start-up needs before it can show a screen. Finishing clears the registry's
// first-run flag, and the start-up sequence runs again with the choices.
#include <QString>
#include <QStringList>

namespace pellorin {

// The picture sets: the folders under \photo\, sorted.
QStringList PictureSets();
// Writes [LANGUAGE] "Language" and the registry "OEM", then clears "FirstRun". False (nothing
// cleared) when a write fails or a choice is empty.
bool FinishFirstRun(const QString& language, const QString& pictureSet);

}  // namespace pellorin
