// Program-folder paths with letter-case matching, and the file operations.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "Printers.h"
#include "support/TestEnvironment.h"

namespace pellorin {
namespace {

class FilesTest : public test::LaneTest {};

// Lane paths use backslashes, with or without a leading one. Each existing folder and file name is
// matched against the disk regardless of case and returned with the disk's spelling under
// programDir, joined with forward slashes. A name that is not found is kept as written, while the
// folders before it are still matched. A doubled backslash counts as one.
TEST_F(FilesTest, LanePathsMatchWithoutRegardToCase) {
    writeFile("Setup/standard.ini", "");
    writeFile("DEMO/DEMO_BT.TXT", "");
    writeFile("photo/1366x768/PlateTestBack.jp_", "");
    const QString root = programDir();
    const struct {
        const char* path;
        QString expected;
    } cases[] = {
        {"\\setup\\standard.ini", root + "/Setup/standard.ini"},
        {"\\SETUP\\STANDARD.INI", root + "/Setup/standard.ini"},
        {"\\demo\\demo_bt.txt", root + "/DEMO/DEMO_BT.TXT"},
        {"\\photo\\1366X768\\platetestback.JP_", root + "/photo/1366x768/PlateTestBack.jp_"},
        {"setup\\new.ini", root + "/Setup/new.ini"},               // missing file, folder matched
        {"\\nothere\\Sub\\x.ini", root + "/nothere/Sub/x.ini"},   // kept as written
        {"\\setup\\\\standard.ini", root + "/Setup/standard.ini"},  // a doubled backslash
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(AppFile(c.path), c.expected);
        EXPECT_EQ(ResolvePath(c.path), c.expected);
    }
    // AppPath glued to a lane path, and absolute paths.
    EXPECT_EQ(ResolvePath(AppPath() + "\\SETUP\\Standard.INI"), root + "/Setup/standard.ini");
    EXPECT_EQ(ResolvePath(root + "/setup/STANDARD.ini"), root + "/Setup/standard.ini");
    EXPECT_EQ(ResolvePath("/no/such/file"), "/no/such/file");
    EXPECT_FALSE(AppPath().endsWith('/'));
}

// Both checks match case like the paths above and are false for the other kind of entry and for
// empty text. CreateFolder also makes missing parents: Completed and Order are both new here.
TEST_F(FilesTest, ExistenceChecks) {
    writeFile("TestData/Result/a.zrd", "x");
    EXPECT_TRUE(FileExists("\\testdata\\result\\A.ZRD"));
    EXPECT_FALSE(FileExists("\\TestData\\Result"));  // a folder is not a file
    EXPECT_FALSE(FileExists("\\TestData\\none.zrd"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FolderExists("\\testdata\\RESULT"));
    EXPECT_FALSE(FolderExists("\\TestData\\Result\\a.zrd"));
    EXPECT_FALSE(FolderExists(""));
    EXPECT_TRUE(FileSystem::CreateFolder("\\TestData\\Completed\\Order"));
    EXPECT_TRUE(FolderExists("\\TestData\\Completed\\Order"));
}

// A pattern deletes every match regardless of case, both a.JPG and b.jpg. A pattern or a name that
// matches nothing raises FileSystemError.
TEST_F(FilesTest, DeleteByNameOrPattern) {
    writeFile("pic/a.JPG", "1");
    writeFile("pic/b.jpg", "2");
    writeFile("pic/c.txt", "3");
    FileSystem::DeleteFile("\\pic\\*.jpg");
    EXPECT_EQ(QDir(programDir() + "/pic").entryList(QDir::Files), QStringList{"c.txt"});
    EXPECT_THROW(FileSystem::DeleteFile("\\pic\\*.jpg"), FileSystemError);  // nothing matches
    EXPECT_THROW(FileSystem::DeleteFile("\\pic\\none.txt"), FileSystemError);
    FileSystem::DeleteFile("\\PIC\\C.TXT");
    EXPECT_FALSE(FileExists("\\pic\\c.txt"));
}

// CopyFile overwrites the target, and a failed copy leaves the target untouched. MoveFile into a
// folder keeps the file name. The pattern move matches 2.JPG, whose name already exists in backup,
// so it raises and both copies stay as they were.
TEST_F(FilesTest, CopyReplacesAndMoveKeepsExistingTargets) {
    writeFile("a.txt", "new");
    writeFile("b.txt", "old");
    FileSystem::CopyFile("\\a.txt", "\\b.txt");
    EXPECT_EQ(readFile("b.txt"), "new");
    EXPECT_THROW(FileSystem::CopyFile("\\none.txt", "\\b.txt"), FileSystemError);
    EXPECT_EQ(readFile("b.txt"), "new");

    writeFile("Database/data/CarPhoto/1.jpg", "1");
    writeFile("Database/data/CarPhoto/2.JPG", "2");
    writeFile("Database/data/backup/2.JPG", "keep");
    FileSystem::MoveFile("\\Database\\data\\CarPhoto\\1.jpg", "\\Database\\data\\backup");
    EXPECT_EQ(readFile("Database/data/backup/1.jpg"), "1");
    EXPECT_THROW(FileSystem::MoveFile("\\Database\\data\\CarPhoto\\*.jpg", "\\Database\\data\\backup"),
                 FileSystemError);
    EXPECT_EQ(readFile("Database/data/backup/2.JPG"), "keep");
    EXPECT_EQ(readFile("Database/data/CarPhoto/2.JPG"), "2");
}

// CreateTextFile empties an existing file. With true it writes only the UTF-16 little-endian
// byte-order mark, and with false it writes nothing. It needs its folder to exist. FolderSize
// counts subfolders too: 2 mark bytes plus 0 plus 5 gives 7.
TEST_F(FilesTest, EmptyTextFilesAndFolderSize) {
    writeFile("TestData/Result/TempResult.zrd", "old content");
    FileSystem::CreateTextFile("\\TestData\\Result\\TempResult.zrd", true);
    EXPECT_EQ(readFile("TestData/Result/TempResult.zrd"), QByteArray("\xFF\xFE"));
    FileSystem::CreateTextFile("\\TestData\\plain.txt", false);
    EXPECT_EQ(readFile("TestData/plain.txt"), QByteArray());
    EXPECT_THROW(FileSystem::CreateTextFile("\\nofolder\\x.txt", false), FileSystemError);
    writeFile("TestData/Sub/x.bin", "12345");
    EXPECT_EQ(FileSystem::FolderSize("\\TestData"), 7);
    EXPECT_THROW(FileSystem::FolderSize("\\nofolder"), FileSystemError);
}

}  // namespace
}  // namespace pellorin
