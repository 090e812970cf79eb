/*
 * Implements the ConfigTest helpers. The day log is found by the simulated clock's date as
 * \Log\yyyyMMdd.txt, and both writers drop the INI cache after writing so the next read sees the
 * new text.
 */
#include "ConfigTestSupport.h"

#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace pellorin::test {

QString ConfigTest::dayLog() const {
    const QString name = TheClock().currentDateTime().toString(QStringLiteral("yyyyMMdd"));
    return QString::fromUtf8(readFile(QStringLiteral("\\Log\\") + name + QStringLiteral(".txt")));
}

SetupFileResult ConfigTest::readSetup(const QByteArray& ini) {
    writeFile(QStringLiteral("\\setup\\setup.ini"), ini);
    IniDropCache();
    return ReadSetupFile(AppFile(QStringLiteral("\\setup\\setup.ini")));
}

void ConfigTest::setKey(const QString& section, const QString& key, const QString& value,
                        const QString& lanePath) {
    ASSERT_TRUE(WriteIni(section, key, value, AppFile(lanePath)));
    IniDropCache();
}

}  // namespace pellorin::test
