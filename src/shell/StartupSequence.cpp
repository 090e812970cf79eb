/*
 * Stores named steps in the order they are added and runs them one by one, logging each. The order
 * of the catch clauses decides what happens to a step that throws. ProgramEnd goes on to the
 * caller. RestartSequence starts again from the first step, up to maxRestarts times. Any other
 * exception is recorded in failures_, and the next step runs.
 */
#include "shell/StartupSequence.h"

#include <exception>

#include "common/ProgramEnd.h"
#include "platform/Logs.h"

namespace pellorin {

void StartupSequence::add(const QString& name, Step step) { steps_.push_back({name, std::move(step)}); }

QStringList StartupSequence::names() const {
    QStringList n;
    for (const auto& e : steps_) n << e.name;
    return n;
}

void StartupSequence::run(const std::function<void(int, int)>& progress, int maxRestarts) {
    failures_.clear();
    const int total = size();
    int restarts = 0;
    for (int i = 0; i < total; ++i) {
        const Entry& e = steps_[size_t(i)];
        WriteAppLog(QStringLiteral("Start-up: %1").arg(e.name));
        try {
            e.step();
        } catch (const ProgramEnd& end) {
            WriteAppLog(QStringLiteral("Start-up: %1 ended the program: %2")
                            .arg(e.name, QString::fromStdString(end.what())));
            throw;
        } catch (const RestartSequence&) {
            if (restarts < maxRestarts) {
                ++restarts;
                WriteAppLog(QStringLiteral("Start-up: %1 closed, the sequence runs again").arg(e.name));
                // The loop's ++i turns -1 into 0, so the next pass begins at the first step. The
                // restarting step reports no progress, and failures from the earlier pass stay in
                // failures_. With maxRestarts 3, a fourth RestartSequence is only logged, and the
                // sequence goes on to the next step.
                i = -1;
                continue;
            }
            WriteAppLog(QStringLiteral("Start-up: %1 asked again for a restart, going on").arg(e.name));
        } catch (const std::exception& ex) {
            const QString why = QString::fromStdString(ex.what());
            failures_ << e.name + QStringLiteral(": ") + why;
            WriteAppLog(QStringLiteral("Start-up: %1 failed: %2").arg(e.name, why));
            WriteDayLog(QStringLiteral("Start-up step %1 failed: %2").arg(e.name, why));
        } catch (...) {
            failures_ << e.name + QStringLiteral(": unknown error");
            WriteAppLog(QStringLiteral("Start-up: %1 failed").arg(e.name));
            WriteDayLog(QStringLiteral("Start-up step %1 failed").arg(e.name));
        }
        // Progress is also reported after a failed step and after a refused restart, so done
        // reaches total unless ProgramEnd escapes.
        if (progress) progress(i + 1, total);
    }
    WriteAppLog(QStringLiteral("Start-up: done"));
}

// Example: 1280x1024 is not in the list and is not 1360x768, so it gives "1440x900".
QString ReduceScreenResolution(int width, int height) {
    const QString r = QStringLiteral("%1x%2").arg(width).arg(height);
    static const QStringList known = {QStringLiteral("1600x900"), QStringLiteral("1440x900"),
                                      QStringLiteral("1366x768"), QStringLiteral("1920x1080")};
    if (known.contains(r)) return r;
    if (r == QLatin1String("1360x768")) return QStringLiteral("1366x768");
    return QStringLiteral("1440x900");
}

}  // namespace pellorin
