/*
 * Loads the five demo files into line lists whose index matches the file's line number, and serves
 * whole lines and fixed-width fields from them. It also holds one random offset per slot, drawn
 * when the object is built. The single instance lives in a function-local slot shared by DemoData
 * and SetDemoData, and the first use of that slot registers a state-reset hook that empties it
 * again. Init must run before any lookup: until then every line lookup returns an empty string and
 * every count is 0.
 */
#include "common/SharedState.h"
#include "hardware/ClsDEMO.h"

#include <QFile>
#include <QRandomGenerator>

#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/Logs.h"

namespace pellorin {

namespace {
const char* const kFiles[] = {"\\demo\\demo_bt.txt", "\\demo\\demo_w.txt", "\\demo\\demo_tr.txt",
                              "\\demo\\demo_sp.txt", "\\demo\\demo_st.txt"};

bool LoadLines(const QString& lanePath, QStringList& out) {
    QFile f(AppFile(lanePath));
    if (!f.open(QIODevice::ReadOnly)) {
        WriteDayLog(QStringLiteral("Demo file not readable: %1").arg(lanePath));
        return false;
    }
    QString text = QString::fromLatin1(f.readAll());
    text.replace("\r\n", "\n");
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    lines.prepend(QString());  // index 0 is empty
    out = lines;
    return true;
}

std::unique_ptr<ClsDEMO>& Slot() {
    static std::unique_ptr<ClsDEMO> demo;
    // Evaluated only on the first call, so the reset hook is registered once however often the
    // slot is reached.
    static const bool hooked = (AddStateResetHook([] { SetDemoData(nullptr); }), true);
    (void)hooked;
    return demo;
}
}  // namespace

ClsDEMO::ClsDEMO(quint32 seed) {
    QRandomGenerator gen(seed);
    // bounded(m + 1) yields 0..m, so slot 1 with bound 50 ends up in 1..51.
    for (int i = 0; i < kSlots; ++i) rnd_[size_t(i)] = 1 + int(gen.bounded(kSlotRange[size_t(i)] + 1));
}

bool ClsDEMO::DemoFilesPresent() {
    for (const char* f : kFiles)
        if (!FileExists(AppFile(QString::fromLatin1(f)))) return false;
    return true;
}

bool ClsDEMO::Init() {
    QStringList* targets[] = {&bt_, &w_, &tr_, &sp_, &st_};
    bool ok = true;
    // LoadLines stands before the &&, so every file is still read, and each unreadable one logged,
    // after an earlier failure.
    for (int i = 0; i < 5; ++i) ok = LoadLines(QString::fromLatin1(kFiles[i]), *targets[i]) && ok;
    return ok;
}

QString ClsDEMO::Line(const QStringList& lines, int index, bool countFlag) {
    // Index 0 is padding, so the count is size - 1; an empty list (before Init) gives 0 rather
    // than -1.
    if (countFlag) return QString::number(std::max<qsizetype>(0, lines.size() - 1));
    if (index < 0 || index >= lines.size()) return QString();
    return lines[index];
}

QString ClsDEMO::Demo_BTdata(int index, bool countFlag) const { return Line(bt_, index, countFlag); }
QString ClsDEMO::Demo_WTdata(int index, bool countFlag) const { return Line(w_, index, countFlag); }
QString ClsDEMO::Demo_TRdata(int index, bool countFlag) const { return Line(tr_, index, countFlag); }
QString ClsDEMO::Demo_spdata(int index, bool countFlag) const { return Line(sp_, index, countFlag); }
QString ClsDEMO::Demo_STdata(int index, bool countFlag) const { return Line(st_, index, countFlag); }

QString ClsDEMO::Field(int index, bool countFlag, int column) const {
    const QString line = Line(st_, index, countFlag);
    if (countFlag) return line;
    // Column is 1-based: column 10 takes characters 10 to 12, mid(9, 3). A shorter line gives
    // fewer characters or an empty string.
    return line.mid(column - 1, 3);
}

QString ClsDEMO::Demo_FA_L_ST(int index, bool countFlag) const { return Field(index, countFlag, 3); }
QString ClsDEMO::Demo_FA_R_ST(int index, bool countFlag) const { return Field(index, countFlag, 10); }
QString ClsDEMO::Demo_RA_L_ST(int index, bool countFlag) const { return Field(index, countFlag, 17); }
QString ClsDEMO::Demo_RA_r_ST(int index, bool countFlag) const { return Field(index, countFlag, 24); }

int ClsDEMO::Demo_Rnd(int slot, bool countFlag) const {
    if (countFlag) return kSlots - 1;
    if (slot < 0 || slot >= kSlots) return 0;
    return rnd_[size_t(slot)];
}

ClsDEMO* DemoData() { return Slot().get(); }
void SetDemoData(std::unique_ptr<ClsDEMO> demo) { Slot() = std::move(demo); }

}  // namespace pellorin
