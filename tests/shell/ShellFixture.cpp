/*
 * Resets the shell's global state, settings and driver factories around each test. It points the
 * registry file and XDG_CONFIG_HOME into the temporary program folder, and restores the previous
 * XDG value afterwards. FreePort has the system pick an unused loopback port.
 */
#include "ShellFixture.h"

#include <QDir>
#include <QTcpServer>

#include "common/ClsReg.h"
#include "shell/AsaPort.h"
#include "shell/InstrumentDrivers.h"
#include "shell/ShellSettings.h"
#include "shell/ShellState.h"

namespace pellorin::test {

void ShellTest::SetUp() {
    LaneTest::SetUp();
    ResetShellState();
    TheShellSettings() = ShellSettings();
    Asa() = AsaValues();
    ClearDriverFactories();
    SetRegistryFile(programDir() + QStringLiteral("/registry.ini"));
    // TearDown puts this saved value back, so later tests see the environment as it was.
    oldXdg_ = qgetenv("XDG_CONFIG_HOME");
    QDir().mkpath(configHome());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
}

void ShellTest::TearDown() {
    qputenv("XDG_CONFIG_HOME", oldXdg_);
    SetRegistryFile(QString());
    ClearDriverFactories();
    LaneTest::TearDown();
}

quint16 FreePort() {
    QTcpServer s;
    // Port 0 makes the system choose a free port; the server closes when s leaves scope, releasing
    // the port for the caller.
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

}  // namespace pellorin::test
