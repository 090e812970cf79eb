#pragma once
// A lane test with the shell's own state reset, the registry and the autostart folder inside
// the temporary program folder.
#include "support/TestEnvironment.h"

namespace pellorin::test {

class ShellTest : public LaneTest {
protected:
    void SetUp() override;
    void TearDown() override;
    QString configHome() const { return programDir() + QStringLiteral("/xdg"); }

private:
    QByteArray oldXdg_;
};

// A free TCP port on the loopback address.
quint16 FreePort();

}  // namespace pellorin::test
