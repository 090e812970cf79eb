#pragma once
// Helpers of the configuration tests: the day log of the simulated day, a setup.ini read into
// settings from a few lines.
#include <QString>

#include "common/ClsInit.h"
#include "support/TestEnvironment.h"

namespace pellorin::test {

class ConfigTest : public LaneTest {
public:
    // The day log of the simulated clock's day ("" when nothing was logged).
    QString dayLog() const;
    // Writes \setup\setup.ini from the given text and reads it with ReadSetupFile.
    SetupFileResult readSetup(const QByteArray& ini);
    // The default program folder, with its setup.ini lines changed or added ("[SECTION]",
    // "key=value" pairs applied through WriteIni).
    void setKey(const QString& section, const QString& key, const QString& value,
                const QString& lanePath = QStringLiteral("\\setup\\setup.ini"));
};

}  // namespace pellorin::test
