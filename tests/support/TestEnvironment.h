#pragma once
// Test support: a temporary program folder per test, the simulated clock, scripted message answers.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>

namespace pellorin {
class SimulatedClock;
}

namespace pellorin::test {

class GlobalEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
};

// Where the build laid out the default program folder, and the repo's data/ sources.
QString DefaultProgramDir();
QString SourceDir();

// Answers ShowMessage from a script and records every message shown.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    void answer(int code) { answers_.push_back(code); }
    struct Shown { QString text; int style; QString title; };
    const std::vector<Shown>& shown() const { return shown_; }
    bool any(const QString& fragment) const;

private:
    std::deque<int> answers_;
    std::vector<Shown> shown_;
};

// A fixture with a fresh shared state, the simulated clock and an empty temporary program folder
// (AppPath). copyDefaultProgram() fills it with the default program folder.
class LaneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void copyDefaultProgram();
    // Writes a file under the program folder ("\setup\setup.ini"), folders made as needed; the
    // settings engine drops its parsed copy of it.
    void writeFile(const QString& lanePath, const QByteArray& content);
    QByteArray readFile(const QString& lanePath) const;
    QString programDir() const { return dir_.path(); }
    // The simulated clock SetUp installed (fails the test when another clock was installed).
    SimulatedClock& simulatedClock();
    ScriptedMessages messages;

private:
    QTemporaryDir dir_;
};

}  // namespace pellorin::test
