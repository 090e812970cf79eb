// Time from the start of the process to the main screen shown, on a copy of the default program
// folder in demo mode, less the splash timer's own waiting (the timer is set to 0 here, so what
// is measured is the work: the start-up sequence, the splash and the main screen).
// Run: build/bench/startup_bench (offscreen unless a display is set).
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "common/ClientDatabase.h"
#include "common/ClsReg.h"
#include "common/SharedState.h"
#include "hardware/Board.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"
#include "shell/StartupSteps.h"
#include "shell/ui/ShellApp.h"

namespace {

using namespace pellorin;

void CopyProgram(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + QLatin1Char('/') + QDir(from).relativeFilePath(src);
        if (it.fileInfo().isDir()) {
            QDir().mkpath(dst);
        } else if (it.fileInfo().fileName() != QLatin1String("pellorin")) {
            QDir().mkpath(QFileInfo(dst).path());
            QFile::copy(src, dst);
        }
    }
}

// Milliseconds from the process start until now (the start time of /proc/self/stat).
double MsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22; ++i) rest >> field;  // field 22 is the start time
    unsigned long long startTicks = 0;
    rest >> startTicks;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// One start to the main screen; the milliseconds it took.
double StartToMainScreen(const QString& folder) {
    ResetSharedState();
    SetAppPath(folder);
    IniDropCache();
    QElapsedTimer t;
    t.start();
    ShellApp app;
    app.setSplashMs(0);
    app.setWindowSize(QSize(1440, 900));
    bool shown = false;
    QObject::connect(&app, &ShellApp::mainShown, [&] { shown = true; });
    app.start();
    while (!shown && !app.ended()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    CloseClientDatabase();
    DropDemoLane();
    return ms;
}

QString gFolder;

void BM_StartToMainScreen(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = StartToMainScreen(gFolder);
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_StartToMainScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gFolder = dir.path() + QStringLiteral("/program");
    QElapsedTimer copying;
    copying.start();
    CopyProgram(QStringLiteral(PELLORIN_PROGRAM_DIR), gFolder);
    const double copyMs = double(copying.nsecsElapsed()) / 1e6;
    SetRegistryFile(dir.path() + QStringLiteral("/registry.ini"));
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/xdg")).toUtf8());

    // The first start, counted from the start of the process (the copy of the folder excluded).
    const double before = MsSinceProcessStart() - copyMs;
    const double first = StartToMainScreen(gFolder);
    std::printf("first start: process start to main screen %.1f ms (%.1f ms loading the program and Qt, "
                "%.1f ms start-up sequence, splash and main screen)\n",
                before + first, before, first);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
