/*
 * Loads the program's pictures: scrambled picture files decoded with the picture key, pictures
 * from the registered resource file, and the lane's logo and banner set. LoadCodedPicture reads a
 * file whole, passes it through Scramble and lets Qt detect the image format from the bytes.
 * ResourceBytes registers the program's resource file on first use if none is registered yet, then
 * reads :/res/<type>/<name>. LoadSetPictures builds a complete SetPictures from the settings and
 * replaces the stored set in one assignment; LaneSetPictures returns that store.
 */
#include "common/Pictures.h"

#include "common/Messages.h"
#include "common/Scrambler.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/Logs.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QResource>

namespace pellorin {

namespace {
constexpr qint64 kBlockSize = 4096;
// Program resources are laid out as :/res/<type>/<name>, both in lower case.
const QString kResourceRoot = QStringLiteral(":/res/");

QString& RegisteredFile()
{
    static QString file;
    return file;
}

// The format is taken from the content because a buffer has no file name, and coded files end in
// .jp_ anyway.
QImage ImageFromBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}
}  // namespace

QString PictureKey()
{
    const QString& key = State().settings.PictureKey;
    // An empty setting falls back to the built-in default key.
    return key.isEmpty() ? QString::fromLatin1(kDefaultPictureKey) : key;
}

// Coding is the same Scramble call that LoadCodedPicture applies when it reads a coded file back.
QByteArray CodePictureBytes(const QByteArray& picture, const QString& key) { return Scramble(picture, key); }

QImage LoadCodedPicture(const QString& path, const QString& key)
{
    QFile file(ResolvePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        WriteDayLog(QStringLiteral("LoadCodedPicture: cannot read ") + path);
        return {};
    }
    QByteArray coded;
    // The file is read in 4096-byte blocks until its end; an empty block stops the loop with what
    // has been read so far.
    while (!file.atEnd()) {
        const QByteArray block = file.read(kBlockSize);
        if (block.isEmpty()) break;
        coded += block;
    }
    // Failures are logged and a null image is returned, so callers test isNull rather than catch
    // anything.
    const QImage image = ImageFromBytes(Scramble(coded, key));
    if (image.isNull()) WriteDayLog(QStringLiteral("LoadCodedPicture: no picture in ") + path);
    return image;
}

bool RegisterProgramResources(const QString& rccFile)
{
    // Only one resource file is registered at a time; the previous one is unregistered first, so
    // after a failed registration none is registered.
    QString& current = RegisteredFile();
    if (!current.isEmpty()) {
        QResource::unregisterResource(current);
        current.clear();
    }
    const QString path = ResolvePath(rccFile);
    if (!QFile::exists(path) || !QResource::registerResource(path)) {
        WriteDayLog(QStringLiteral("Program resources not found: ") + path);
        return false;
    }
    current = path;
    return true;
}

bool ProgramResourcesRegistered() { return !RegisteredFile().isEmpty(); }

QByteArray ResourceBytes(const QString& name, const QString& type)
{
    // The static flag limits the automatic try at \pellorin.rcc to once per run; an explicit
    // RegisterProgramResources call still works afterwards.
    static bool triedProgramFolder = false;
    if (!ProgramResourcesRegistered() && !triedProgramFolder) {
        triedProgramFolder = true;  // once: a missing file is logged, not retried per picture
        RegisterProgramResources(QStringLiteral("\\pellorin.rcc"));
    }
    // Names and types ignore case and surrounding spaces: " Logo " of type "BMP" reads
    // :/res/bmp/logo.
    const QString lowerName = name.trimmed().toLower();
    const QString lowerType = type.trimmed().toLower();
    // Names are plain words; anything with a path in it names no resource.
    if (lowerName.isEmpty() || lowerName.contains(QLatin1Char('/')) || lowerName.contains(QLatin1String("..")) ||
        lowerType.isEmpty() || lowerType.contains(QLatin1Char('/')) || lowerType.contains(QLatin1String("..")))
        throw ResourceError(QStringLiteral("no resource %1 of type %2").arg(name, type));
    QFile file(kResourceRoot + lowerType + QLatin1Char('/') + lowerName);
    // A missing resource throws ResourceError with the same message as a refused name, instead of
    // returning empty bytes.
    if (!file.open(QIODevice::ReadOnly)) throw ResourceError(QStringLiteral("no resource %1 of type %2").arg(name, type));
    return file.readAll();
}

QImage LoadResourceImage(const QString& name, const QString& type)
{
    const QImage image = ImageFromBytes(ResourceBytes(name, type));
    // An undecodable image shows a critical message and the null image is still returned to the
    // caller.
    if (image.isNull()) ShowMessage(QStringLiteral("Unable to load bitmap! Res error"), MbCritical);
    return image;
}

namespace {
SetPictures& SetPicturesStore()
{
    static SetPictures pictures;
    return pictures;
}
}  // namespace

const SetPictures& LaneSetPictures() { return SetPicturesStore(); }

void LoadSetPictures()
{
    const Settings& s = State().settings;
    SetPictures loaded;
    // Logo.jpg comes first; Logo.gif is tried only when the jpg is missing or does not decode. The
    // logo is a plain image file, not coded, and lies outside the resolution folder.
    for (const char* name : {"Logo.jpg", "Logo.gif"}) {
        const QString file = PictureSetFile(s.OemFolder, QString(), QString::fromLatin1(name));
        if (!QFile::exists(file)) continue;
        loaded.LogoPicture = QImage(file);
        if (!loaded.LogoPicture.isNull()) break;
    }
    // Banners are coded and lie in the resolution subfolder; a missing banner stays a null image.
    auto banner = [&](const char* name) {
        const QString file = PictureSetFile(s.OemFolder, s.ScreenResolution, QString::fromLatin1(name));
        return QFile::exists(file) ? LoadCodedPicture(file, PictureKey()) : QImage();
    };
    loaded.TopBanner = banner("TopBanner.jp_");
    loaded.BottomBanner = banner("BottomBanner.jp_");
    // The store is replaced only after every picture is loaded, so a half-built set is never
    // stored.
    SetPicturesStore() = loaded;
}

QString PictureSetFolder(const QString& oemFolder) { return AppFile(QStringLiteral("\\photo\\") + oemFolder); }

QString PictureSetFile(const QString& oemFolder, const QString& resolution, const QString& fileName)
{
    QString lane = QStringLiteral("\\photo\\") + oemFolder + QLatin1Char('\\');
    if (!resolution.isEmpty()) lane += resolution + QLatin1Char('\\');
    return AppFile(lane + fileName);
}

}  // namespace pellorin
