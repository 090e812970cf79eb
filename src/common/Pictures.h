#pragma once
// Pictures of the lane program: the scrambled ".jp_" files of a picture set (\photo\<OEM>\...)
// and the program's own resource pictures (button strips, tips, stamps, wheels, cursors).
#include <QByteArray>
#include <QImage>
#include <QString>
#include <stdexcept>

namespace pellorin {

// A resource that does not exist (an error to the caller, as the screens expect).
class ResourceError : public std::runtime_error {
public:
    explicit ResourceError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The one key text shared by every picture file of the picture sets.
QString PictureKey();

// The picture of a scrambled picture file, read in 4096-byte blocks and unscrambled with key.
// A null image when the file cannot be read or gives no picture (callers test the file first).
QImage LoadCodedPicture(const QString& path, const QString& key);
// The scrambled form of picture bytes (the picture tool and tests).
QByteArray CodePictureBytes(const QByteArray& picture, const QString& key);

// The program's resources live in a resource file next to the program folder's contents
// (\pellorin.rcc). RegisterProgramResources loads one (again: replaces it); LoadResourceImage
// loads the program folder's file the first time it is needed.
bool RegisterProgramResources(const QString& rccFile);
bool ProgramResourcesRegistered();

// Resource bytes by name and type, both without regard to case; throws ResourceError when there
// is no such resource.
QByteArray ResourceBytes(const QString& name, const QString& type);
// The picture of a resource; bytes that give no picture show "Unable to load bitmap! Res error"
// with the error icon and give a null image; a missing resource throws ResourceError.
QImage LoadResourceImage(const QString& name, const QString& type);

// The picture set in use: OemFolder under \photo\, ScreenResolution ("1600x900", ...) below it.
QString PictureSetFolder(const QString& oemFolder);
QString PictureSetFile(const QString& oemFolder, const QString& resolution, const QString& fileName);

// The pictures of the set loaded once at start-up: the header logo of the reports (Logo.jpg, else
// Logo.gif, in the set folder) and the banners of the full-screen forms (TopBanner.jp_ and
// BottomBanner.jp_ in the resolution folder). Each is a null image when its file is missing.
struct SetPictures {
    QImage LogoPicture;
    QImage TopBanner;
    QImage BottomBanner;
};
const SetPictures& LaneSetPictures();
// Loads them for State().settings.OemFolder and ScreenResolution.
void LoadSetPictures();

}  // namespace pellorin
