#pragma once
// The start-up sequence: named steps run in order, each guarded and written to the start-up
// log. A step that leaves the program unusable shows its numbered message and throws
// ProgramEnd, which ends the run. The first-run wizard's step throws RestartSequence once the
// wizard has closed, and the sequence then runs again from its first step.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace pellorin {

class RestartSequence {};

class StartupSequence {
public:
    using Step = std::function<void()>;
    void add(const QString& name, Step step);

    // Runs the steps; progress(done, total) after each. ProgramEnd is rethrown after its log
    // line. Any other failure is logged (start-up and day log) and the next step runs.
    // At most maxRestarts restarts, then the sequence carries on from the step after.
    void run(const std::function<void(int done, int total)>& progress = {}, int maxRestarts = 3);

    int size() const { return int(steps_.size()); }
    QStringList names() const;
    // Steps that failed without ending the program, as "name: reason".
    const QStringList& failures() const { return failures_; }

private:
    struct Entry {
        QString name;
        Step step;
    };
    std::vector<Entry> steps_;
    QStringList failures_;
};

// ScreenResolution: "WxH" of the screen reduced to the picture sets' sizes "1600x900",
// "1440x900", "1366x768" or "1920x1080"; 1360x768 gives "1366x768", anything else "1440x900".
QString ReduceScreenResolution(int width, int height);

}  // namespace pellorin
