#pragma once
// A program folder in lane-management mode with a command file the lane system has handed back.
#include <QString>

#include "common/SharedState.h"
#include "platform/IniFile.h"
#include "support/TestEnvironment.h"

namespace pellorin::test {

class LaneLinkTest : public LaneTest {
protected:
    void SetUp() override {
        LaneTest::SetUp();
        State().settings.LaneSystemLink = true;
        writeFile("\\TestData\\Command.ot", "[COMMAND]\r\nFlag=Lock\r\n");
        writeFile("\\TestData\\Result\\.keep", "");
    }
    QString command(const QString& key) const {
        return ReadIni("COMMAND", key, 60, programDir() + "/TestData/Command.ot");
    }
    void setCommand(const QString& key, const QString& value) {
        WriteIni("COMMAND", key, value, programDir() + "/TestData/Command.ot");
    }
};

}  // namespace pellorin::test
