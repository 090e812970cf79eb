// The whole start-up load of the default program folder: settings and limits, language texts,
// channel file, calibration and browser columns, from a cold settings-file cache each time.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "common/ClsInit.h"
#include "common/InterfaceColumns.h"
#include "common/LanguageTexts.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"

using namespace pellorin;

static void CopyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + "/" + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(dst).path());
        QFile::copy(src, dst);
    }
}

static void StartupLoad(benchmark::State& state) {
    QTemporaryDir dir;
    CopyTree(QStringLiteral(PELLORIN_PROGRAM_DIR), dir.path());
    SetAppPath(dir.path());
    for (auto _ : state) {
        IniDropCache();
        ResetSharedState();
        Cls_Init::Get_Setup();
        LoadLanguage();
        Cls_Init::Get_Channel();
        Cls_Init::Get_Cofe();
        LoadInterfaceColumns();
        benchmark::DoNotOptimize(State().texts.LangTexts.size());
    }
}
BENCHMARK(StartupLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
