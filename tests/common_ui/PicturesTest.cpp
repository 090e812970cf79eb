/*
 * Tests how pictures are loaded. CodePictureBytes and LoadCodedPicture scramble and restore
 * picture files under a key, and LoadResourceImage reads named, typed pictures from the registered
 * resource file. PictureButton shows one frame of a strip, and LoadSetPictures fills the lane's
 * set pictures from the configured folders. The fixtures write files under the lane's program
 * folder with backslash paths, and LoadCodedPicture finds them whatever the case of the path. A
 * missing coded file gives a null picture without a message, while a missing resource throws.
 */
#include "common/Messages.h"
#include "common/Pictures.h"
#include "common/ui/PictureButton.h"
#include "common/Settings.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "support/TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

namespace pellorin {
namespace {

// Encodes the image as PNG in memory, so tests can code or write it like a file on disk.
QByteArray Png(const QImage& img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A picture with detail, so its file spans several 4096-byte blocks.
QImage Pattern()
{
    // Each pixel gets a generator seeded by its position, so the picture is the same on every run.
    // The forced top byte keeps every pixel opaque, and the noise keeps the PNG too big to
    // compress into one block.
    QImage img(90, 70, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, QRandomGenerator(uint(y * 1000 + x)).generate() | 0xFF000000u);
    return img;
}

class CodedPictureTest : public test::LaneTest {};

TEST_F(CodedPictureTest, ScrambledFileReadsBackAsThePicture)
{
    const QImage original = Pattern();
    const QByteArray plain = Png(original);
    // The picture must span more than three 4096-byte blocks, so coding is tested across block
    // boundaries.
    ASSERT_GT(plain.size(), 3 * 4096);
    const QByteArray coded = CodePictureBytes(plain, PictureKey());
    EXPECT_NE(coded, plain);
    // The coded bytes must not start with the plain PNG signature.
    EXPECT_FALSE(coded.startsWith("\x89PNG"));
    writeFile("\\photo\\Standard\\1600x900\\TestStart.jp_", coded);

    // The path is read back in lower case, so the file lookup must ignore case.
    const QImage back = LoadCodedPicture("\\photo\\standard\\1600x900\\teststart.jp_", PictureKey());
    ASSERT_FALSE(back.isNull());
    // The loader may return another pixel format, so the comparison is made in RGB32.
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), original);
}

TEST_F(CodedPictureTest, WrongKeyMissingFileOrPlainBytesGiveNoPicture)
{
    writeFile("\\photo\\a.jp_", CodePictureBytes(Png(Pattern()), PictureKey()));
    // A wrong key gives a null picture, not an exception.
    EXPECT_TRUE(LoadCodedPicture("\\photo\\a.jp_", "another key").isNull());
    EXPECT_TRUE(LoadCodedPicture("\\photo\\missing.jp_", PictureKey()).isNull());
    writeFile("\\photo\\empty.jp_", "");
    EXPECT_TRUE(LoadCodedPicture("\\photo\\empty.jp_", PictureKey()).isNull());
    EXPECT_TRUE(messages.shown().empty());  // callers check for the file; no box here
}

class ResourceTest : public test::LaneTest {
protected:
    void SetUp() override
    {
        LaneTest::SetUp();
        // Every test here needs the resource file registered; the assert stops the test if
        // registration fails.
        ASSERT_TRUE(RegisterProgramResources(test::DefaultProgramDir() + "/pellorin.rcc"));
    }
};

TEST_F(ResourceTest, NamesAndTypesMatchWithoutRegardToCase)
{
    const QImage tip1 = LoadResourceImage("nocar", "TIPNEW");
    const QImage tip2 = LoadResourceImage("NOCAR", "tipNEW");
    ASSERT_FALSE(tip1.isNull());
    EXPECT_EQ(tip1, tip2);
    const QImage exit1 = LoadResourceImage("exit", "button");
    const QImage exit2 = LoadResourceImage("EXIT", "BUTTON");
    EXPECT_EQ(exit1, exit2);
}

TEST_F(ResourceTest, MissingResourceThrowsAndBytesThatAreNoPictureShowTheMessage)
{
    EXPECT_THROW(LoadResourceImage("nosuchpicture", "button"), ResourceError);
    EXPECT_THROW(LoadResourceImage("exit", "nosuchtype"), ResourceError);
    // A name that tries to leave its type folder is treated as missing.
    EXPECT_THROW(LoadResourceImage("../button/exit", "tipnew"), ResourceError);
    EXPECT_TRUE(messages.shown().empty());

    // BrokenStrip exists but does not decode as a picture. That case gives a null image and one
    // critical message, where a missing resource throws instead.
    EXPECT_TRUE(LoadResourceImage("BrokenStrip", "button").isNull());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Unable to load bitmap! Res error");
    // Only the icon bits of the style are checked.
    EXPECT_EQ(messages.shown()[0].style & 0xF0, MbCritical);
}

// Every resource picture the screens and reports load, with the sizes they rely on
// (0 = any size; strips are frames x frame size).
TEST_F(ResourceTest, EveryPictureTheScreensNameIsThere)
{
    struct Named { const char* type; const char* name; int w, h; };
    const Named pictures[] = {
        {"button", "BRAKE", 336, 84}, {"button", "weight", 336, 84}, {"button", "sideslip", 336, 84},
        {"button", "speedometer", 336, 84}, {"button", "headlight", 336, 84}, {"button", "exhaustgas", 336, 84},
        {"button", "smoke", 336, 84}, {"button", "soundlevel", 336, 84}, {"button", "Motorcycle", 336, 84},
        {"button", "mthd", 336, 84}, {"button", "mtkg", 336, 84}, {"button", "mtsp", 336, 84},
        {"button", "exit", 336, 84}, {"button", "exitsmall", 236, 59}, {"BUTTON", "PAUSE", 336, 84},
        {"BUTTON", "CONTINUE", 336, 84}, {"button", "CLAMP", 0, 0}, {"button", "RELEASE", 0, 0},
        {"button", "RUNSIDESLIP", 0, 0}, {"button", "onoff", 48, 24}, {"display", "servicevalue", 0, 0},
        {"jpg", "brake", 0, 0}, {"jpg", "Plate", 0, 0}, {"JPG", "ThridWheel", 0, 0}, {"jpg", "Webcamera", 0, 0},
        {"jpg", "disiblecamera", 0, 0}, {"jpg", "makephoto", 0, 0}, {"jpg", "cameraview", 0, 0},
        {"jpg", "disiblecameraview", 0, 0}, {"jpg", "datafuntip", 0, 0}, {"jpg", "searchTip", 0, 0},
        {"jpg", "deletetip", 0, 0}, {"JPG", "LOCKSTATE", 0, 0}, {"JPG", "OUTSTATE", 0, 0},
        {"JPG", "STOPSTATE", 0, 0}, {"JPG", "BEAMLOCATION", 471, 453},
        {"TIPNEW", "N", 0, 0}, {"TIPNEW", "WARNING", 0, 0}, {"TIPNEW", "nocar", 0, 0},
        {"tipNEW", "BRAKEPEDAL", 0, 0}, {"tipNEW", "handbrake", 0, 0}, {"TIPNEW", "SIDESLIP", 0, 0},
        {"TIPNEW", "STEELWHEEL", 0, 0}, {"TIPNEW", "WEIGHT", 0, 0}, {"TIPNEW", "SUSPENSION", 0, 0},
        {"TIPNEW", "speedometer", 0, 0}, {"tipnew", "Out", 0, 0}, {"TipNew", "DOWN", 0, 0},
        {"TipNew", "ACC", 0, 0}, {"TipNew", "remote", 0, 0}, {"TipNew", "STOP", 0, 0}, {"TipNew", "LIFT", 0, 0},
        {"TIPNEW", "FARLIGHT", 0, 0}, {"TIPNEW", "NEARLIGHT", 0, 0}, {"TIPNEW", "LEFTLAMP", 0, 0},
        {"TIPNEW", "RIGHTLAMP", 0, 0}, {"TIPNEW", "MOTOLIGHT", 0, 0},
        {"gif", "pass", 88, 56}, {"gif", "fail", 88, 56}, {"gif", "pass_lao", 88, 56}, {"gif", "fail_lao", 88, 56},
        {"PNG", "NoneWHEEL", 71, 154}, {"PNG", "YELLOWWHEEL", 71, 154}, {"PNG", "REDWHEEL", 71, 154},
        {"PNG", "GREENWHEEL", 71, 154}, {"PNG", "FRONTAXLE", 274, 218}, {"PNG", "REARAXLE", 274, 87},
        {"cursor", "Hlink", 32, 32},
    };
    for (const Named& n : pictures) {
        QImage img;
        try {
            img = LoadResourceImage(n.name, n.type);
        } catch (const ResourceError&) {
            ADD_FAILURE() << "missing " << n.type << " " << n.name;
            continue;
        }
        ASSERT_FALSE(img.isNull()) << n.type << " " << n.name;
        if (n.w) {
            EXPECT_EQ(img.size(), QSize(n.w, n.h)) << n.type << " " << n.name;
        }
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ResourceTest, AStationStripMakesAButtonOfOneFrame)
{
    PictureButton button;
    button.setStrip(LoadResourceImage("headlight", "button"));
    // A 336 x 84 strip holds four 84 pixel frames, and the button sizes itself to one frame.
    EXPECT_EQ(button.size(), QSize(84, 84));
    const QImage normal = button.grab().toImage();
    // The grey state shows the fourth frame of the strip, at x 3 * 84.
    PictureButtonGrey(&button, false);
    const QImage grey = button.grab().toImage();
    EXPECT_NE(normal, grey);
    EXPECT_EQ(grey, LoadResourceImage("headlight", "button").copy(3 * 84, 0, 84, 84).convertToFormat(grey.format()));
}

// Reads the installed picture set with the default key, so it needs no lane fixture.
TEST(PictureSet, EveryResolutionHasItsBackgroundsAtScreenSize)
{
    const QString set = test::DefaultProgramDir() + "/photo/Standard/";
    const char* backgrounds[] = {"TestStart.jp_", "Trucktest.jp_", "PlateTestBack.jp_", "Headlight.jp_",
                                 "exhaustgas.jp_", "smoke.jp_", "SoundLevel.jp_", "TopBanner.jp_", "BottomBanner.jp_"};
    for (const char* res : {"1366x768", "1440x900", "1600x900", "1920x1080"}) {
        const QStringList wh = QString::fromLatin1(res).split('x');
        for (const char* file : backgrounds) {
            const QImage img = LoadCodedPicture(set + res + "/" + file, QString::fromLatin1(kDefaultPictureKey));
            ASSERT_FALSE(img.isNull()) << res << "/" << file;
            EXPECT_EQ(img.width(), wh[0].toInt()) << res << "/" << file;
            // Banners are checked only for width; their height does not follow the screen.
            if (QString::fromLatin1(file).endsWith("Banner.jp_")) continue;
            EXPECT_EQ(img.height(), wh[1].toInt()) << res << "/" << file;
        }
    }
    for (const char* file : {"TestLogo.jp_", "SavePrintBack.jp_"})
        EXPECT_FALSE(LoadCodedPicture(set + file, QString::fromLatin1(kDefaultPictureKey)).isNull()) << file;
    // These two are plain JPEG files and load without the key.
    for (const char* file : {"Logo.jpg", "Report_Bottom.jpg"}) EXPECT_FALSE(QImage(set + file).isNull()) << file;
}

}  // namespace
}  // namespace pellorin

namespace pellorin {
namespace {

// LoadSetPictures reads the OEM folder and screen resolution from the shared state that LaneTest
// provides.
class SetPicturesTest : public test::LaneTest {};

TEST_F(SetPicturesTest, LogoFallsBackToGifAndBannersComeFromTheResolutionFolder)
{
    State().settings.OemFolder = "Harbour";
    State().settings.ScreenResolution = "1366x768";
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    // The logo bytes are PNG under a .gif name, which loads because the reader looks at content.
    QByteArray gif = Png(logo);  // the reader goes by content, not by the name's ending
    writeFile("\\photo\\Harbour\\Logo.gif", gif);
    writeFile("\\photo\\Harbour\\1366x768\\TopBanner.jp_", CodePictureBytes(Png(Pattern()), PictureKey()));
    // The logo falls back to Logo.gif in the OEM folder. The banners come from the resolution
    // subfolder, and with no bottom banner file that picture stays null.
    LoadSetPictures();
    EXPECT_EQ(LaneSetPictures().LogoPicture.size(), QSize(40, 20));
    EXPECT_EQ(LaneSetPictures().TopBanner.size(), QSize(90, 70));
    EXPECT_TRUE(LaneSetPictures().BottomBanner.isNull());

    State().settings.OemFolder = "Missing";
    // Reloading with a missing folder clears the pictures loaded before, rather than keeping them.
    LoadSetPictures();
    EXPECT_TRUE(LaneSetPictures().LogoPicture.isNull());
    EXPECT_TRUE(LaneSetPictures().TopBanner.isNull());
}

}  // namespace
}  // namespace pellorin
