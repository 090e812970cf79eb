/*
 * Fixture support for lane tests. LaneTest::SetUp resets shared state, installs a fresh
 * SimulatedClock, points the program path at the per-test temporary folder and sets the INI code
 * page to windows-1252 before dropping the INI cache. TearDown drops the cache again and puts a
 * real clock back. ScriptedMessages holds the global message handler for its lifetime.
 * copyDefaultProgram and writeFile change files under the folder, then make the INI layer forget
 * what it parsed so later reads see the disk.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "common/Messages.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace pellorin::test {

void GlobalEnvironment::SetUp() {}

QString DefaultProgramDir() { return QStringLiteral(PELLORIN_PROGRAM_DIR); }
QString SourceDir() { return QStringLiteral(PELLORIN_SOURCE_DIR); }

ScriptedMessages::ScriptedMessages() {
    SetMessageHandler([this](const QString& text, int style, const QString& title) {
        shown_.push_back({text, style, title});
        // With no scripted answer left, it returns 6 when the low four bits of style equal 4 and 1
        // otherwise. Queued codes are returned in answer() order, whatever the style.
        if (answers_.empty()) return (style & 0x0F) == 4 ? 6 : 1;
        const int code = answers_.front();
        answers_.pop_front();
        return code;
    });
}

// Clearing the handler keeps later messages from calling into a destroyed object.
ScriptedMessages::~ScriptedMessages() { SetMessageHandler({}); }

bool ScriptedMessages::any(const QString& fragment) const {
    for (const auto& m : shown_)
        if (m.text.contains(fragment) || m.title.contains(fragment)) return true;
    return false;
}

void LaneTest::SetUp() {
    // A fatal assertion in SetUp returns from it at once, so nothing below runs when the temporary
    // folder could not be made.
    ASSERT_TRUE(dir_.isValid());
    ResetSharedState();
    InstallClock(std::make_unique<SimulatedClock>());
    SetAppPath(dir_.path());
    SetIniEightBit(false);
    SetIniCodePage(QStringLiteral("windows-1252"));
    IniDropCache();
}

void LaneTest::TearDown() {
    IniDropCache();
    InstallClock(MakeRealClock());
}

SimulatedClock& LaneTest::simulatedClock() {
    // A different clock fails the test, but a new simulated clock is installed so the caller still
    // gets a usable reference.
    auto* clock = dynamic_cast<SimulatedClock*>(&TheClock());
    if (!clock) {
        ADD_FAILURE() << "the installed clock is not the simulated one";
        InstallClock(std::make_unique<SimulatedClock>());
        clock = static_cast<SimulatedClock*>(&TheClock());
    }
    return *clock;
}

static void CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = to + "/" + rel;
        if (it.fileInfo().isDir()) {
            QDir().mkpath(dst);
        } else if (!rel.startsWith("pellorin")) {
            QDir().mkpath(QFileInfo(dst).path());
            QFile::remove(dst);
            QFile::copy(src, dst);
            QFile(dst).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        }
    }
}

void LaneTest::copyDefaultProgram() {
    CopyTree(DefaultProgramDir(), dir_.path());
    // Drops anything the INI layer cached while the folder was still empty.
    IniDropCache();
}

void LaneTest::writeFile(const QString& lanePath, const QByteArray& content) {
    const QString path = AppFile(lanePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed open ends only writeFile with a fatal failure; the test body goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
    f.close();
    IniForget(path);  // the next read sees the new content at once
}

QByteArray LaneTest::readFile(const QString& lanePath) const {
    QFile f(AppFile(lanePath));
    // A missing or unreadable file reads as an empty array.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

}  // namespace pellorin::test
