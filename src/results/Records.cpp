/*
 * Clears the shared current results and sets the test-process INI file back to idle: not testing,
 * no start or finish time, no current project, nothing finished and zero axles.
 */
#include "results/records/Records.h"

#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"

namespace pellorin {

// Passes the shared ResultState to the overload that takes one.
void ResetCurrentResults() { ResetCurrentResults(State().results); }

int ResetTestProcess() {
    const QString file = AppFile(QStringLiteral("\\TestData\\TestProcess.ini"));
    const QString section = QStringLiteral("State");
    // Outcomes ignored: a missing folder leaves the file unwritten.
    WriteIni(section, QStringLiteral("Testing"), QStringLiteral("0"), file);
    WriteIni(section, QStringLiteral("Start_Time"), QString(), file);
    WriteIni(section, QStringLiteral("Finished_Time"), QString(), file);
    WriteIni(section, QStringLiteral("Currently_Testing_Project"), QString(), file);
    WriteIni(section, QStringLiteral("Currently_Testing_Project_Finished"), QStringLiteral("0"), file);
    WriteIni(section, QStringLiteral("TotalAxles"), QStringLiteral("0"), file);
    // Returns 0 whatever the writes did.
    return 0;
}

}  // namespace pellorin
