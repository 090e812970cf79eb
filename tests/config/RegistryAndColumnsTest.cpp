// The registry file and the browser columns.
#include <QTemporaryDir>

#include "ConfigTestSupport.h"
#include "common/ClsReg.h"
#include "common/InterfaceColumns.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"

namespace pellorin::test {
namespace {

class RegistryTest : public ConfigTest {
protected:
    // Each test points the registry at a fresh temporary folder, and TearDown clears the choice,
    // so no test sees another's values.
    void SetUp() override {
        ConfigTest::SetUp();
        SetRegistryFile(regDir.path() + "/sub/registry.ini");
    }
    void TearDown() override {
        SetRegistryFile(QString());
        ConfigTest::TearDown();
    }
    QTemporaryDir regDir;
};

TEST_F(RegistryTest, ValuesUnderTheProgramKey) {
    EXPECT_EQ(ClsReg::GetValue(RegName::Oem, "none"), "none");
    int errNo = -1;
    // errNo and errText start non-zero and non-empty so the success path is seen to clear them.
    QString errText = "x";
    // The date is stored as crypt("E", …) text and read back through crypt("D", …); the raw stored
    // value differs from the date.
    ASSERT_TRUE(ClsReg::SetValue(RegRoot::CurrentUser, kProgramKey, RegName::CalibrationDate, RegString,
                                 ClsReg::crypt("E", "LANECALDATE", "2027-03-01"), errNo, errText));
    EXPECT_EQ(errNo, 0);
    EXPECT_TRUE(errText.isEmpty());
    ASSERT_TRUE(ClsReg::SetValue(RegName::Oem, "Blue Set"));
    EXPECT_EQ(ClsReg::GetValue(RegName::Oem), "Blue Set");
    EXPECT_EQ(ClsReg::crypt("D", "LANECALDATE", ClsReg::GetValue(RegName::CalibrationDate)), "2027-03-01");
    EXPECT_NE(ClsReg::GetValue(RegName::CalibrationDate), "2027-03-01") << "stored scrambled";
    // Another key and the machine root are other places.
    EXPECT_EQ(ClsReg::GetValue(RegRoot::CurrentUser, "Software\\Other", RegName::Oem), "");
    EXPECT_EQ(ClsReg::GetValue(RegRoot::LocalMachine, kProgramKey, RegName::Oem), "");
    // Once the value is deleted, GetValue returns the caller's default again.
    EXPECT_TRUE(ClsReg::DeleteValue(RegRoot::CurrentUser, kProgramKey, RegName::Oem));
    EXPECT_EQ(ClsReg::GetValue(RegName::Oem, "gone"), "gone");
    // An empty value name is refused with a non-zero error number.
    EXPECT_FALSE(ClsReg::SetValue(RegRoot::CurrentUser, kProgramKey, "", RegString, "v", errNo, errText));
    EXPECT_NE(errNo, 0);
}

TEST_F(RegistryTest, FileChoice) {
    EXPECT_EQ(RegistryFile(), regDir.path() + "/sub/registry.ini");
    // Order of choice: a file set in code first, then the PELLORIN_REGISTRY_FILE variable, then a
    // default path ending in /pellorin/registry.ini.
    SetRegistryFile(QString());
    qputenv("PELLORIN_REGISTRY_FILE", QFile::encodeName(regDir.path() + "/env.ini"));
    EXPECT_EQ(RegistryFile(), regDir.path() + "/env.ini");
    qunsetenv("PELLORIN_REGISTRY_FILE");
    EXPECT_TRUE(RegistryFile().endsWith("/pellorin/registry.ini"));
    EXPECT_NE(RegistryFile(), regDir.path() + "/env.ini");
}

TEST_F(RegistryTest, SerialPortListAppends) {
    QStringList combo{"kept"};
    // The list is appended to: existing entries stay first and "None" is the first one added.
    ClsReg::Serical_NO(combo);
    ASSERT_GE(combo.size(), 2);
    EXPECT_EQ(combo[0], "kept");
    EXPECT_EQ(combo[1], "None");
}

class ColumnsTest : public ConfigTest {};

TEST_F(ColumnsTest, ColumnsAndSearchFields) {
    // Sections COLUMN1 to COLUMN31 fill entries 0 to 30, so COLUMN8 is entry 7. COLUMN31's
    // unreadable Width "x" reads 0 and is reported by section and key. Search conditions are kept
    // under their own numbers.
    writeFile("\\Setup\\Interface_Database.ini",
              "[COLUMN1]\nDB Column Index=0\nWidth=0\n"
              "[COLUMN8]\nDB Column Index=3\nInformation List Index=7\nInformation Must Flag=1\n"
              "Width=100\nLanguage Index=85\nAlias Name=Plate\n"
              "[COLUMN31]\nDB Column Index=30\nWidth=x\n"
              "[MainTenance]\nCar Plate Color Column Index=25\n[SEARCH]\nCondition 1=8\nCondition 4=11\n");
    LoadInterfaceColumns();
    const Settings& s = State().settings;
    const InterfaceColumn& c = s.InterfaceColumns[7];
    EXPECT_EQ(c.DbColumnIndex, 3) << "entry 7 carries its own column";
    EXPECT_EQ(c.ListIndex, 7);
    EXPECT_TRUE(c.MustFlag);
    EXPECT_EQ(c.Width, 100);
    EXPECT_EQ(c.LanguageIndex, 85);
    EXPECT_EQ(c.AliasName, "Plate");
    EXPECT_EQ(s.InterfaceColumns[30].DbColumnIndex, 30);
    EXPECT_EQ(s.InterfaceColumns[30].Width, 0);
    EXPECT_EQ(s.CarPlateColorColumnIndex, 25);
    EXPECT_EQ(s.SearchConditions[1], 8);
    EXPECT_EQ(s.SearchConditions[4], 11);
    EXPECT_TRUE(messages.any("[COLUMN31] \"Width\""));
    EXPECT_TRUE(dayLog().contains("[COLUMN31]"));
}

TEST_F(ColumnsTest, DefaultFolderShowsThePlateAndTheDate) {
    // The default folder's file loads without a message and puts the plate and date columns at
    // entries 7 and 10.
    copyDefaultProgram();
    LoadInterfaceColumns();
    const auto& cols = State().settings.InterfaceColumns;
    EXPECT_EQ(cols[7].ListIndex, 7);
    EXPECT_EQ(cols[10].ListIndex, 10);
    EXPECT_EQ(cols[7].LanguageIndex, 85);
    EXPECT_TRUE(messages.shown().empty());
}

}  // namespace
}  // namespace pellorin::test
