// Start-up reads hundreds of settings one key at a time. Reads 300 keys of a 300-key file with
// the cached engine and with a reader that opens and parses the file for every key, in one run,
// and prints how many times faster the cached engine is.
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/AppPath.h"
#include "platform/IniFile.h"

namespace {

constexpr int kSections = 10;
constexpr int kKeysPerSection = 30;

QString SectionName(int s) { return QStringLiteral("SECTION %1").arg(s); }
QString KeyName(int k) { return QStringLiteral("Setting number %1").arg(k); }

struct Fixture {
    QTemporaryDir dir;
    QString file;
    Fixture() {
        pellorin::SetAppPath(dir.path());
        file = dir.path() + QStringLiteral("/setup.ini");
        QByteArray text = "; settings of the lane\r\n";
        for (int s = 0; s < kSections; ++s) {
            text += "[" + SectionName(s).toLatin1() + "]\r\n";
            for (int k = 0; k < kKeysPerSection; ++k)
                text += KeyName(s * kKeysPerSection + k).toLatin1() + "=" + QByteArray::number(k * 7 + s) + "\r\n";
            text += "\r\n";
        }
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
};

Fixture& TheFixture() {
    static Fixture f;
    return f;
}

// The file opened and parsed for every key: what a reader without a parsed copy does.
QString ParsePerKey(const QString& section, const QString& key, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    bool inSection = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            inSection = line.mid(1, line.indexOf(']') - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (inSection && eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return raw.mid(raw.indexOf('=') + 1);
    }
    return {};
}

// The lane code reads settings by literal names, so the names are made once.
const std::vector<std::pair<QString, QString>>& Names() {
    static const auto names = [] {
        std::vector<std::pair<QString, QString>> n;
        for (int s = 0; s < kSections; ++s)
            for (int k = 0; k < kKeysPerSection; ++k) n.emplace_back(SectionName(s), KeyName(s * kKeysPerSection + k));
        return n;
    }();
    return names;
}

template <typename Reader>
void ReadAll(benchmark::State& state, Reader read) {
    const QString file = TheFixture().file;
    const auto& names = Names();
    for (auto _ : state)
        for (const auto& [section, key] : names) benchmark::DoNotOptimize(read(section, key, file));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}

void BM_CachedEngine(benchmark::State& state) {
    pellorin::IniDropCache();
    if (pellorin::ReadIni(SectionName(3), KeyName(95), 10, TheFixture().file) != "38") state.SkipWithError("wrong value");
    ReadAll(state, [](const QString& s, const QString& k, const QString& f) { return pellorin::ReadIni(s, k, 255, f); });
}
BENCHMARK(BM_CachedEngine);

void BM_ParsePerKey(benchmark::State& state) {
    if (ParsePerKey(SectionName(3), KeyName(95), TheFixture().file) != "38") state.SkipWithError("wrong value");
    ReadAll(state, ParsePerKey);
}
BENCHMARK(BM_ParsePerKey);

// Console output as usual, and the ratio of the two at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0) perRead_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto cached = perRead_.find("BM_CachedEngine");
        const auto parsed = perRead_.find("BM_ParsePerKey");
        if (cached == perRead_.end() || parsed == perRead_.end() || cached->second <= 0) return;
        const double ratio = parsed->second / cached->second;
        std::printf("cached engine is %.0fx faster than parsing per key (goal: at least 50x) %s\n", ratio,
                    ratio >= 50 ? "OK" : "TOO SLOW");
    }

private:
    std::map<std::string, double> perRead_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
