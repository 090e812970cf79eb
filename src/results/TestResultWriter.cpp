/*
 * Writes the judged results of the current test into a coded result file and, when a tablet is
 * connected, sends the same results to it as one table text. WriteTestResult builds a ResultPass.
 * Its run() calls a section writer for each item marked done; each writer puts keys into its
 * ResultCodeFile and adds cells to a TabletTable, and counts() folds the verdicts it wraps into
 * one overall flag. run() then writes the overall verdict, flushes, makes the upload copy and last
 * records the tablet text. Any exception during the pass drops the keys not yet flushed and is
 * logged and shown.
 */
#include "results/TestResultWriter.h"

#include "common/Messages.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/Logs.h"
#include "platform/Numbers.h"
#include "results/InstrumentJudge.h"
#include "results/Judge.h"
#include "results/ResultCodeFile.h"
#include "common/LanguageTexts.h"
#include "common/SharedState.h"
#include "results/ValueTexts.h"

#include <QFileInfo>
#include <QStringList>
#include <array>
#include <stdexcept>

namespace pellorin {

using namespace ResultForm;

// Gives the 1/0 code of a tablet cell; cells with no verdict use code 2.
int16_t VerdictDigit(bool verdict) { return verdict ? 1 : 0; }

namespace {

// True only when the setting is on, a tablet driver exists and it reports a connection; the null
// check comes before isConnected.
bool TabletInUse() {
    TabletOutput* tablet = Instruments().Tablet;
    return State().settings.UseTablet && tablet && tablet->isConnected();
}

// A fault that ends the pass.
struct PassError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Appends the number with no padding, e.g. AxleKey("200500", 3) gives 2005003. axleCount caps axle
// counts at kMaxAxles.
QString AxleKey(const char* prefix, int axle) { return QLatin1String(prefix) + QString::number(axle); }

// The rows of the tablet table, in their order.
enum Row { RowDrag, RowServiceForces, RowParkingForces, RowWheelWeights, RowSuspension, RowAxleEfficiency,
           // This is the order the rows take in the tablet text, not the order in which the
           // writers open them.
           RowAxleWeights, RowSideslip, RowSpeed, RowTotalWeight, RowTotalService, RowTotalParking, RowCount };

// Collects the tablet rows as text: open() starts a row with its label cell and marks it present,
// and group() appends '#'-joined cells. Opening a row again replaces all its text.
class TabletTable {
public:
    void open(Row row, const QString& label) {
        present_[row] = true;
        rows_[row] = cell(label, 2);
    }
    // One group of cells of a per-axle row (or the row's only group).
    void group(Row row, const QStringList& cells) { rows_[row] += QLatin1Char('#') + cells.join(QLatin1Char('#')); }
    // A cell is the text, a comma and a code: 1 pass, 0 fail, 2 no verdict.
    static QString cell(const QString& text, int code) { return text + QLatin1Char(',') + QString::number(code); }
    static QString cell(const QString& text, bool pass) { return cell(text, int(VerdictDigit(pass))); }

    // Two header rows come first, then each present row in enum order, with rows separated by '|'.
    // The leading number counts the two header rows plus the present rows, so a test with only
    // sideslip and speed starts with 4,7|.
    QString text() const {
        auto lang = [](int n) { return LangText(n, QString()); };
        QString body = cell(QString(), 2) + QLatin1Char('#') + cell(lang(63), 2) + QLatin1Char('#') + cell(lang(64), 2) +
                       QLatin1Char('|');
        QStringList second{cell(QString(), 2)};
        // The second header row has seven cells: an empty one, then language texts 66, 127 and 67
        // twice.
        for (int n : {66, 127, 67, 66, 127, 67}) second << cell(lang(n), 2);
        body += second.join(QLatin1Char('#')) + QLatin1Char('|');
        int count = 2;
        for (int r = 0; r < RowCount; ++r) {
            if (!present_[size_t(r)]) continue;
            ++count;
            body += rows_[size_t(r)];
            // No separator is added after the total-parking row, the last row in enum order.
            if (r != RowTotalParking) body += QLatin1Char('|');
        }
        return QString::number(count) + QStringLiteral(",7|") + body;
    }

private:
    std::array<QString, RowCount> rows_;
    // Starts all false, so text() skips every row that was never opened.
    std::array<bool, RowCount> present_{};
};

// Binds references into the shared state for one write. The verdict flags change as the sections
// run, so one ResultPass serves one run().
class ResultPass {
public:
    explicit ResultPass(const QString& file)
        : f_(file), st_(State()), rs_(st_.results), r_(rs_.CurrentResults), s_(st_.settings) {}

    void run() {
        const PerItem<bool>& done = rs_.ItemDoneFlags;
        // A done Plate item writes the sideslip, brake and weight sections even when those items
        // are not marked done themselves.
        if (done[Sideslip] || done[Plate]) sideslip();
        if (done[Brake] || done[Plate]) brake();
        if (done[Weight] || done[Plate]) weight();
        if (done[Speedometer]) speedometer();
        if (done[Headlight]) headlight();
        if (done[Exhaust]) exhaust();
        if (done[Smoke]) smoke();
        if (done[SoundLevel]) sound();
        // A test in which nothing was judged has not passed.
        f_.put(QStringLiteral("2004009"), Digit(overall_ && anyResult_));
        // 1 unless the test was broken off.
        f_.put(QStringLiteral("2004011"), Digit(!rs_.TestBroken));
        // A failed section write is only logged; the pass still goes on to the copy and the
        // tablet.
        if (!f_.flush()) WriteDayLog(QStringLiteral("Write test result: %1 not fully written").arg(f_.path()));
        // Runs after the first flush, so the copy holds the results but not the [TABLET] key
        // written below.
        uploadCopy();
        QString table;
        if (TabletInUse()) {
            table = table_.text();
            Instruments().Tablet->sendText(table);
        }
        // The [TABLET] key is always written, empty when no tablet is in use.
        f_.put(QStringLiteral("TABLET"), QStringLiteral("SendString"), table);
        f_.flush();
    }

    // Drops only the keys not yet flushed; sections already on disk stay.
    void discard() { f_.discard(); }

private:
    // A judgement that counts towards the overall verdict.
    bool counts(bool pass) {
        // overall_ starts true, and only this clears it; judgements made without counts() leave it
        // as it is.
        if (!pass) overall_ = false;
        return pass;
    }

    // Takes the axle count from slot 0 of a result array. A count above kMaxAxles ends the pass, a
    // negative count means no axles, and a fraction is truncated, e.g. 2.7 gives 2.
    static int axleCount(double n, const char* what) {
        if (n > kMaxAxles) throw PassError(QStringLiteral("%1 count %2 is above 9").arg(QLatin1String(what)).arg(n).toStdString());
        return n < 0 ? 0 : int(n);
    }

    void sideslip() {
        anyResult_ = true;
        // The sideslip count is rounded half-even before the check, so 2.5 becomes 2.
        const int n = axleCount(RoundHalfEven(r_.AxleSideslip[0]), "sideslip axle");
        table_.open(RowSideslip, LangText(77, QString()));
        for (int a = 1; a <= n; ++a) {
            const bool pass = counts(JudgeSideslip(a));
            const QString v = Number(r_.AxleSideslip[a]);
            f_.put(AxleKey("200500", a), Verdict(v, pass));
            table_.group(RowSideslip, {TabletTable::cell(v, pass)});
        }
    }

    void brake() {
        anyResult_ = true;
        // Unlike the sideslip count, the brake count in slot 0 is truncated, not rounded.
        const int n = axleCount(r_.LeftBrakeForce[0], "brake axle");
        // Service sums take every axle; parking sums take only axles with a hand-brake test.
        int64_t serviceLeft = 0, serviceRight = 0, parkingLeft = 0, parkingRight = 0;  // wide sums
        const QString unit = QLatin1Char('(') + s_.BrakeUnit + QLatin1Char(')');
        table_.open(RowDrag, LangText(70, QString()));
        table_.open(RowServiceForces, LangText(68, QString()) + unit);
        table_.open(RowAxleEfficiency, LangText(74, QString()));
        for (int a = 1; a <= n; ++a) {
            serviceLeft += r_.LeftBrakeForce[a];
            serviceRight += r_.RightBrakeForce[a];
            int16_t leftDrag = 0, rightDrag = 0;
            // JudgeBrake returns the verdict and writes the judged figure into the int16_t passed
            // in. Both the raw drag and the judged figure are written, the latter with its
            // verdict.
            const bool leftPass = counts(JudgeBrake(a, 1, PhaseDrag, leftDrag, false));
            const bool rightPass = counts(JudgeBrake(a, 2, PhaseDrag, rightDrag, false));
            f_.put(AxleKey("200600", a), Number(int64_t(r_.LeftDrag[a])));
            f_.put(AxleKey("200601", a), Verdict(Number(int64_t(leftDrag)), leftPass));
            f_.put(AxleKey("200602", a), Number(int64_t(r_.RightDrag[a])));
            f_.put(AxleKey("200603", a), Verdict(Number(int64_t(rightDrag)), rightPass));
            // An empty middle cell with code 2 keeps three cells per axle, like the force rows.
            table_.group(RowDrag, {TabletTable::cell(Number(int64_t(leftDrag)), leftPass), TabletTable::cell(QString(), 2),
                                   TabletTable::cell(Number(int64_t(rightDrag)), rightPass)});

            const QString left = Number(int64_t(r_.LeftBrakeForce[a]));
            const QString right = Number(int64_t(r_.RightBrakeForce[a]));
            f_.put(AxleKey("200604", a), left);
            f_.put(AxleKey("200605", a), right);
            int16_t unbalance = 0;
            const bool unbalancePass = counts(JudgeBrake(a, 1, PhaseUnbalance, unbalance, false));
            table_.group(RowServiceForces, {TabletTable::cell(left, 2), TabletTable::cell(Number(int64_t(unbalance)), unbalancePass),
                                            TabletTable::cell(right, 2)});
            f_.put(AxleKey("200606", a), Verdict(Number(int64_t(unbalance)), unbalancePass));

            int16_t efficiency = 0;
            const bool efficiencyPass = counts(JudgeBrake(a, 0, PhaseEfficiency, efficiency, false));
            f_.put(AxleKey("200607", a), Verdict(Number(int64_t(efficiency)), efficiencyPass));
            table_.group(RowAxleEfficiency, {TabletTable::cell(Number(int64_t(efficiency)), efficiencyPass)});
            f_.put(AxleKey("200608", a), Number(int64_t(r_.LeftForceAtMaxDiff[a])));
            f_.put(AxleKey("200609", a), Number(int64_t(r_.RightForceAtMaxDiff[a])));

            int16_t unbalance2 = 0;
            // A second PhaseUnbalance judgement feeds 200610.
            const bool unbalance2Pass = counts(JudgeBrake(a, 1, PhaseUnbalance, unbalance2, false));
            // With PercentToDecimal a judged 12 becomes 0.12 (divided by 100, then rounded to two
            // places); without it the integer goes in as it is.
            const QString u2 = s_.PercentToDecimal ? Rounded(unbalance2 / 100.0, 2) : Number(int64_t(unbalance2));
            f_.put(AxleKey("200610", a), Verdict(u2, unbalance2Pass));

            // Parking keys and cells exist only for axles whose test state has a hand brake.
            if (rs_.AxleTestStates[a].HandBrake) {
                parkingLeft += r_.LeftHandBrakeForce[a];
                parkingRight += r_.RightHandBrakeForce[a];
                const QString hl = Number(int64_t(r_.LeftHandBrakeForce[a]));
                const QString hr = Number(int64_t(r_.RightHandBrakeForce[a]));
                f_.put(AxleKey("200611", a), hl);
                f_.put(AxleKey("200612", a), hr);
                int16_t handUnbalance = 0;
                const bool handUnbalancePass = counts(JudgeBrake(a, 1, PhaseHandUnbalance, handUnbalance, false));
                f_.put(AxleKey("200613", a), Verdict(Number(int64_t(handUnbalance)), handUnbalancePass));
                // The parking row is opened on the first such axle only, because opening it again
                // would wipe the groups of earlier axles.
                if (!parkingRowOpen_) {
                    table_.open(RowParkingForces, LangText(65, QString()) + unit);
                    parkingRowOpen_ = true;
                }
                table_.group(RowParkingForces, {TabletTable::cell(hl, 2),
                                                TabletTable::cell(Number(int64_t(handUnbalance)), handUnbalancePass),
                                                TabletTable::cell(hr, 2)});
                int16_t handEfficiency = 0;
                const bool handEfficiencyPass = counts(JudgeBrake(a, 0, PhaseHandEfficiency, handEfficiency, false));
                f_.put(AxleKey("200614", a), Verdict(Number(int64_t(handEfficiency)), handEfficiencyPass));
            }
            // The judged figure goes unused; the key carries the measured pedal force together
            // with the verdict.
            if (s_.WithPedalMeter) {
                int16_t unused = 0;
                const bool pedalPass = counts(JudgeBrake(a, 1, PhasePedalForce, unused, false));
                f_.put(AxleKey("200615", a), Verdict(Number(int64_t(r_.AxlePedalForce[a])), pedalPass));
            }
        }
        int16_t total = 0, handTotal = 0;
        // The totals are judged after the loop, and their rows are opened even when the axle count
        // was zero.
        const bool totalPass = counts(JudgeBrake(1, 0, PhaseTotal, total, false));
        f_.put(QStringLiteral("2006201"), Verdict(Number(int64_t(total)), totalPass));
        table_.open(RowTotalService, LangText(76, QString()));
        table_.group(RowTotalService, {TabletTable::cell(Number(int64_t(total)), totalPass)});
        const bool handTotalPass = counts(JudgeBrake(1, 0, PhaseHandTotal, handTotal, false));
        f_.put(QStringLiteral("2006202"), Verdict(Number(int64_t(handTotal)), handTotalPass));
        table_.open(RowTotalParking, LangText(165, QString()));
        table_.group(RowTotalParking, {TabletTable::cell(Number(int64_t(handTotal)), handTotalPass)});
        // 2006203 is the service total of both sides; 2006207 and 2006208 give each side on its
        // own.
        f_.put(QStringLiteral("2006203"), Number(serviceLeft + serviceRight));
        f_.put(QStringLiteral("2006204"), Number(parkingLeft));
        f_.put(QStringLiteral("2006205"), Number(parkingRight));
        f_.put(QStringLiteral("2006206"), Number(parkingLeft + parkingRight));
        f_.put(QStringLiteral("2006207"), Number(serviceLeft));
        f_.put(QStringLiteral("2006208"), Number(serviceRight));
        f_.put(QStringLiteral("2006209"), Number(int64_t(r_.ForceUnitIsKgf)));
    }

    void weight() {
        anyResult_ = true;
        const int n = axleCount(r_.LeftWheelWeight[0], "weighed axle");
        int64_t totalWeight = 0;
        table_.open(RowWheelWeights, LangText(69, QString()) + QStringLiteral("(kg)"));
        table_.open(RowAxleWeights, LangText(72, QString()));
        for (int a = 1; a <= n; ++a) {
            // Each side is widened before the sum, e.g. 3200 + 3400 gives an axle weight of 6600,
            // and the axle weights add up into totalWeight.
            const int64_t axleWeight = int64_t(r_.LeftWheelWeight[a]) + r_.RightWheelWeight[a];
            const QString left = Number(int64_t(r_.LeftWheelWeight[a]));
            const QString right = Number(int64_t(r_.RightWheelWeight[a]));
            f_.put(AxleKey("200700", a), left);
            f_.put(AxleKey("200701", a), right);
            f_.put(AxleKey("200702", a), Number(axleWeight));
            totalWeight += axleWeight;
            table_.group(RowWheelWeights, {TabletTable::cell(left, 2), TabletTable::cell(QString(), 2), TabletTable::cell(right, 2)});
            table_.group(RowAxleWeights, {TabletTable::cell(Number(axleWeight), 2)});
        }
        f_.put(QStringLiteral("2007030"), Number(totalWeight));
        table_.open(RowTotalWeight, LangText(73, QString()));
        table_.group(RowTotalWeight, {TabletTable::cell(Number(totalWeight), 2)});
        // Suspension is written only from here, so it needs a weight section, and it is handed the
        // weighed axle count.
        if (rs_.ItemDoneFlags[Suspension]) suspension(n);
    }

    // Axles 1 and 2 of the suspension bench, as far as the vehicle has them.
    void suspension(int weighedAxles) {
        // At most two axles: 3 weighed axles give 2, 1 gives 1 and 0 gives none.
        const int n = weighedAxles < 2 ? weighedAxles : 2;
        int64_t loads = 0;
        table_.open(RowSuspension, LangText(103, QString()) + QStringLiteral("(%)"));
        for (int a = 1; a <= n; ++a) {
            const QString left = Number(int64_t(r_.SuspensionEff[a][1]));
            const bool leftPass = counts(JudgeSuspension(a, 1, 1));
            // Keys go in as left, difference, right (200704, 200706, 200705), the same order as
            // the cells of the tablet row.
            f_.put(AxleKey("200704", a), Verdict(left, leftPass));
            const QString diff = Number(int64_t(r_.SuspensionDiff[a]));
            const bool diffPass = counts(JudgeSuspension(a, 2, 2));
            f_.put(AxleKey("200706", a), Verdict(diff, diffPass));
            const QString right = Number(int64_t(r_.SuspensionEff[a][2]));
            const bool rightPass = counts(JudgeSuspension(a, 2, 1));
            f_.put(AxleKey("200705", a), Verdict(right, rightPass));
            table_.group(RowSuspension, {TabletTable::cell(left, leftPass), TabletTable::cell(diff, diffPass),
                                         TabletTable::cell(right, rightPass)});
            const int64_t axleLoad = int64_t(r_.SuspensionLeftLoad[a]) + r_.SuspensionRightLoad[a];
            f_.put(AxleKey("200707", a), Number(int64_t(r_.SuspensionLeftLoad[a])));
            f_.put(AxleKey("200708", a), Number(int64_t(r_.SuspensionRightLoad[a])));
            f_.put(AxleKey("200709", a), Number(axleLoad));
            loads += axleLoad;
        }
        // 2007101 is the sum of the axle loads written above.
        f_.put(QStringLiteral("2007101"), Number(loads));
    }

    void speedometer() {
        anyResult_ = true;
        // With multipoint off there is one point. The count is clamped to 1..4 to stay inside the
        // key tables, so TestingPoints 6 gives 4 and 0 gives 1.
        int points = s_.EnableMultipointTest ? s_.TestingPoints : 1;
        points = points < 1 ? 1 : (points > 4 ? 4 : points);
        // Index 0 is unused so that a point number indexes the tables directly.
        static const char* const measured[] = {"", "2008001", "20080011", "20080012", "20080013"};
        static const char* const nominal[] = {"", "2008002", "20080021", "20080022", "20080023"};
        const int dots[] = {0, s_.SpeedTestDot, s_.SpeedTestDot2, s_.SpeedTestDot3, s_.SpeedTestDot4};
        bool firstPass = false;
        for (int p = 1; p <= points; ++p) {
            const bool pass = JudgeSpeedPoint(p);
            if (p == 1) firstPass = counts(pass);  // only point 1 counts
            f_.put(QLatin1String(measured[p]), Verdict(Number(r_.SpeedPoint[size_t(p)]), pass));
            f_.put(QLatin1String(nominal[p]), Number(int64_t(dots[p])));
        }
        table_.open(RowSpeed, LangText(79, QString()));
        // The tablet shows point 1 only, with the verdict taken in the loop; the loop always runs
        // at least once.
        table_.group(RowSpeed, {TabletTable::cell(Number(r_.SpeedPoint[1]), firstPass)});
    }

    // tLightMethod 0 tests lamp 1 only, 1 tests lamp 2 only, and any other value tests both.
    bool lampTested(int lamp) const {
        if (rs_.tLightMethod == 0) return lamp == 1;
        if (rs_.tLightMethod == 1) return lamp == 2;
        return true;
    }

    void headlight() {
        HeadlightJudge* light = Instruments().HeadLight;
        // A missing driver skips the section with a log entry and leaves anyResult_ unchanged.
        if (!light) {
            WriteDayLog(QStringLiteral("Write test result: no headlight driver, headlight section not written"));
            return;
        }
        anyResult_ = true;
        // Intensities are written multiplied by this unit factor but judged on the raw value.
        const int64_t unit = rs_.HeadlightVehicleInfo.intensityUnit();
        const LampResult& l1 = rs_.LampResults[1];
        const LampResult& l2 = rs_.LampResults[2];
        const bool t1 = lampTested(1), t2 = lampTested(2);
        // Only the lamps the test measured are written and judged.
        auto put = [this](bool tested, const char* key, const QString& value) {
            if (tested) f_.put(QLatin1String(key), value);
        };
        // t1 && ... short-circuits, so an untested lamp is never judged and never clears overall_.
        put(t1, "2009001", Verdict(Number(l1.FarIntensity * unit), t1 && counts(light->HeadLight_If(1, l1.FarIntensity))));
        put(t2, "2009002", Verdict(Number(l2.FarIntensity * unit), t2 && counts(light->HeadLight_If(1, l2.FarIntensity))));
        put(t1, "2009003", Number(l1.LampHeight));
        put(t2, "2009004", Number(l2.LampHeight));
        put(t1, "2009005", Verdict(Number(l1.FarHorizontal), t1 && light->HeadLight_If(3, l1.FarHorizontal)));
        put(t2, "2009006", Verdict(Number(l2.FarHorizontal), t2 && light->HeadLight_If(4, l2.FarHorizontal)));
        // Ratios are computed for both lamps; the tested flags gate only the judging and the
        // writing.
        const float far1 = BeamHeightRatio(2, 1), far2 = BeamHeightRatio(2, 2);
        const float near1 = BeamHeightRatio(5, 1), near2 = BeamHeightRatio(5, 2);
        const bool far1Pass = t1 && light->HeadLight_If(2, far1);
        const bool far2Pass = t2 && light->HeadLight_If(2, far2);
        put(t1, "2009007", Verdict(Number(l1.FarVertical), far1Pass));
        put(t1, "2009013", Verdict(F2(far1), far1Pass));
        put(t2, "2009008", Verdict(Number(l2.FarVertical), far2Pass));
        put(t2, "2009014", Verdict(F2(far2), far2Pass));
        put(t1, "2009009", Verdict(Number(l1.NearHorizontal), t1 && light->HeadLight_If(6, l1.NearHorizontal)));
        put(t2, "2009010", Verdict(Number(l2.NearHorizontal), t2 && light->HeadLight_If(6, l2.NearHorizontal)));
        const bool near1Pass = t1 && light->HeadLight_If(5, near1);
        const bool near2Pass = t2 && light->HeadLight_If(5, near2);
        put(t1, "2009011", Verdict(Number(l1.NearVertical), near1Pass));
        put(t1, "2009015", Verdict(F2(near1), near1Pass));
        put(t2, "2009012", Verdict(Number(l2.NearVertical), near2Pass));
        put(t2, "2009016", Verdict(F2(near2), near2Pass));
        // The offset unit of the measured lamp (lamp 1 unless only the right lamp was measured).
        f_.put(QStringLiteral("2009017"), Number(int64_t(t1 ? l1.OffsetIsAngle : l2.OffsetIsAngle)));
        f_.put(QStringLiteral("2009018"), rs_.HeadlightVehicleInfo.UpIsPositive ? QStringLiteral("True") : QStringLiteral("False"));
        f_.put(QStringLiteral("2009019"), Number(int64_t(st_.limits.HeadlightLimits.DisplayRatio)));
        f_.put(QStringLiteral("2009020"), Number(int64_t(st_.limits.HeadlightLimits.DistanceOfTest)));
        // Low-beam intensity keys are written only with the LowIntensity setting on.
        if (s_.LowIntensity) {
            put(t1, "2009021", Verdict(Number(l1.NearIntensity * unit), t1 && counts(light->HeadLight_If(7, l1.NearIntensity))));
            put(t2, "2009022", Verdict(Number(l2.NearIntensity * unit), t2 && counts(light->HeadLight_If(7, l2.NearIntensity))));
        }
    }

    // One block of [2010]: "2010" + "0" (high idle) or "1" (idle) + two digits.
    void exhaustBlock(ExhaustJudge* gas, const ExhaustModeResult& m, bool highIdle) {
        // The idle HC mean lands on 2010103 and the high-idle one on 2010003.
        const QString prefix = highIdle ? QStringLiteral("20100") : QStringLiteral("20101");
        auto key = [&prefix](const char* digits) { return prefix + QLatin1String(digits); };
        // Means of two readings of one record, in wide arithmetic.
        const double hcMean = RoundHalfEven((double(m.HcMin) + m.HcMax) / 2.0);
        const float coMean = float(RoundHalfEven((double(m.CoMin) + m.CoMax) / 2.0, 2));
        const float lambdaMean = float(RoundHalfEven((double(m.LambdaMin) + m.LambdaMax) / 2.0, 3));
        f_.put(key("01"), Number(int64_t(m.HcMin)));
        f_.put(key("02"), Number(int64_t(m.HcMax)));
        // HC and CO use checks 3 and 4 for high idle and 0 and 1 for idle; lambda uses check 2 in
        // both blocks.
        f_.put(key("03"), Verdict(Number(int64_t(hcMean)), counts(gas->ExGas_If(highIdle ? 3 : 0, hcMean))));
        f_.put(key("11"), Number(m.CoMin));
        f_.put(key("12"), Number(m.CoMax));
        f_.put(key("13"), Verdict(Number(coMean), counts(gas->ExGas_If(highIdle ? 4 : 1, coMean))));
        f_.put(key("21"), Number(m.LambdaMin));
        f_.put(key("22"), Number(m.LambdaMax));
        f_.put(key("23"), Verdict(Number(lambdaMean), gas->ExGas_If(2, lambdaMean)));
        // Key 24 appears only in the high-idle block and always holds 3.
        if (highIdle) f_.put(key("24"), Number(int64_t(3)));
        f_.put(key("25"), Number(int64_t(m.OilTemp)));
        f_.put(key("31"), Number(int64_t(m.Co2Min)));
        f_.put(key("32"), Number(int64_t(m.Co2Max)));
        // The CO2, O2, NO and engine-speed means always carry |True.
        f_.put(key("33"), AlwaysTrue(Rounded((double(m.Co2Min) + m.Co2Max) / 2.0, 2)));
        f_.put(key("41"), Number(m.O2Min));
        f_.put(key("42"), Number(m.O2Max));
        f_.put(key("43"), AlwaysTrue(Number(float(RoundHalfEven((double(m.O2Min) + m.O2Max) / 2.0, 2)))));
        f_.put(key("51"), Number(int64_t(m.NoMin)));
        f_.put(key("52"), Number(int64_t(m.NoMax)));
        f_.put(key("53"), AlwaysTrue(Rounded((double(m.NoMin) + m.NoMax) / 2.0, 2)));
        f_.put(key("61"), Number(int64_t(m.EngineSpeedMin)));
        f_.put(key("62"), Number(int64_t(m.EngineSpeedMax)));
        f_.put(key("63"), AlwaysTrue(Rounded((double(m.EngineSpeedMin) + m.EngineSpeedMax) / 2.0, 0)));
    }

    void exhaust() {
        ExhaustJudge* gas = Instruments().ExhaustGas;
        if (!gas) {
            WriteDayLog(QStringLiteral("Write test result: no exhaust-gas driver, exhaust section not written"));
            return;
        }
        anyResult_ = true;
        // Method 3 writes a high-idle block from ExhaustData[3] before the idle block. The idle
        // block reads ExhaustData[1] for method 1 and ExhaustData[2] for any other method.
        const int method = rs_.ExhaustVehicleInfo.TestMethod;
        if (method == 3) exhaustBlock(gas, rs_.ExhaustData[3], true);
        exhaustBlock(gas, rs_.ExhaustData[method == 1 ? 1 : 2], false);
    }

    void smoke() {
        SmokeJudge* smoke = Instruments().Smoke;
        if (!smoke) {
            WriteDayLog(QStringLiteral("Write test result: no smoke driver, smoke section not written"));
            return;
        }
        const SmokeCarInfo& info = rs_.SmokeVehicleInfo;
        const SmokeResult& d = rs_.SmokeData;
        const int count = info.AccelerationCount;
        // The check comes before anyResult_ is set, so more than six accelerations end the pass
        // with an exception; the loop below reads indexes 0..count-1.
        if (count > 6) throw PassError(QStringLiteral("acceleration count %1 is above 6").arg(count).toStdString());
        anyResult_ = true;
        // The K limit the vehicle is judged against: the typed one, else its standard's.
        const int index = info.StandardIndex;
        // With no typed limit, an index outside 0..10 writes 0 as the limit.
        const float kLimit = info.ManualKLimit ? *info.ManualKLimit
                             : (index >= 0 && index <= 10 ? st_.limits.SmokeStandards.KLimit[size_t(index)] : 0.0f);
        f_.put(QStringLiteral("2011001"), Number(int64_t(count)));
        f_.put(QStringLiteral("2011002"), Number(int64_t(d.OilTemp)));
        f_.put(QStringLiteral("2011003"), Number(kLimit));
        // Acceleration 1 goes to 2011011, 2011021 and 2011031.
        for (int i = 1; i <= count; ++i) {
            f_.put(AxleKey("201101", i), F2(d.AccelK[size_t(i - 1)]));
            f_.put(AxleKey("201102", i), Number(int64_t(d.AccelEngineSpeed[size_t(i - 1)])));
            f_.put(AxleKey("201103", i), F2(d.AccelN[size_t(i - 1)]));
        }
        f_.put(QStringLiteral("2011041"), Verdict(F2(d.K), counts(smoke->Smoke_If(0, d.K))));
        f_.put(QStringLiteral("2011042"), Number(int64_t(d.EngineSpeed)));
        f_.put(QStringLiteral("2011043"), F2(d.N));
    }

    void sound() {
        anyResult_ = true;
        const float level = rs_.SoundLevelResult;
        // Passes when the level lies in SoundMin..SoundMax, both ends included.
        const bool pass = counts(st_.limits.SoundMin <= level && level <= st_.limits.SoundMax);
        f_.put(QStringLiteral("2012001"), Verdict(Number(level), pass));
    }

    void uploadCopy() {
        // Files written by the database side get no upload copy. The flag is read from disk, so it
        // depends on the flush run() makes before this call.
        if (f_.read(QStringLiteral("WFUN"), QStringLiteral("Flag"), 20) == QLatin1String("DATABASE")) return;
        const QString folder = AppFile(QStringLiteral("\\TestData\\Result\\UpLoad"));
        // A missing upload folder skips the copy without a log entry.
        if (!FolderExists(folder)) return;
        const QString testNo = rs_.CurrentVehicle.TestNo;
        // The test number names a file in that folder and nothing else.
        if (testNo.isEmpty() || testNo.contains(QLatin1Char('/')) || testNo.contains(QLatin1Char('\\')) ||
            testNo.startsWith(QLatin1Char('.'))) {
            WriteDayLog(QStringLiteral("Write test result: test number \"%1\" cannot name the upload copy; none made").arg(testNo));
            return;
        }
        try {
            // A copy failure becomes a PassError, which WriteTestResult logs and shows. Keys
            // flushed earlier stay on disk; only the tablet text and the [TABLET] key are lost.
            FileSystem::CopyFile(f_.path(), folder + QLatin1Char('/') + testNo + QStringLiteral(".zrd"));
        } catch (const FileSystemError& e) {
            throw PassError(std::string("upload copy: ") + e.what());
        }
    }

    // Members are initialised in declaration order, and rs_, r_ and s_ are bound through st_, so
    // st_ must stay declared before them.
    ResultCodeFile f_;
    SharedState& st_;
    ResultState& rs_;
    const RollerResults& r_;
    const Settings& s_;
    TabletTable table_;
    bool overall_ = true;
    bool anyResult_ = false;
    // Set once the parking row is open, so later hand-brake axles append to it.
    bool parkingRowOpen_ = false;
};

}  // namespace

// Returns the text unchanged only while a tablet is in use, else an empty text.
QString TabletOnlyText(const QString& text) { return TabletInUse() ? text : QString(); }

// No exception leaves this function: on any failure the unflushed keys are dropped, and the text
// goes to the day log and into a critical message.
void WriteTestResult(const QString& file) {
    ResultPass pass(file);
    try {
        pass.run();
    } catch (const std::exception& e) {
        pass.discard();
        const QString text = QString::fromUtf8(e.what());
        WriteDayLog(QStringLiteral("Write test result: ") + text);
        ShowMessage(text, MbCritical, QStringLiteral("Write test result"));
    }
}

}  // namespace pellorin
