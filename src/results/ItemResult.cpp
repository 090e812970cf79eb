/*
 * Answers the lane's per-item result requests: WriteItemResult sets the command flag to "Lock",
 * turns the axle text into a number and lets an ItemWriter write that item's coded keys for that
 * axle or lamp into the given file. When the item's request string asks for a later axle the flag
 * becomes "2"; otherwise the item is finished (brake totals read back from the file, suspension
 * load sums) and the flag becomes "3". ItemWriter reads the shared results through State(), and
 * its per-axle methods check the number against their record range first. An exception from a
 * writer is caught and shown, leaving the flag at "Lock".
 */
#include "results/ItemResult.h"

#include <algorithm>
#include <stdexcept>

#include "common/Messages.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "results/InstrumentJudge.h"
#include "results/Judge.h"
#include "results/LaneCommand.h"
#include "results/ResultCodeFile.h"
#include "common/LanguageTexts.h"
#include "common/SharedState.h"
#include "results/ValueTexts.h"

namespace pellorin {

QString LaneResultFilePath() {
    return AppFile(QStringLiteral("\\TestData\\Result\\QuorvelResult.zrd"));
}

namespace {

// Thrown by the writers here; WriteItemResult and WriteBrakeTotals catch it and show its text.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Value forms of the coded result file.
QString Num(double v) {
    // A double is narrowed to float first, so values are written with single precision.
    return ResultForm::Number(float(v));
}
QString Num(int64_t v) {
    return ResultForm::Number(v);
}
QString Num(int32_t v) {
    return ResultForm::Number(int64_t(v));
}
QString F2(double v) {
    return ResultForm::F2(v);
}
QString Verdict(const QString& value, bool pass) {
    return ResultForm::Verdict(value, pass);
}

// One writer call: the file, the item's section and key stem, and the axle or lamp number.
class ItemWriter {
public:
    // r_ refers to the shared results, not a copy, so the writer sees whatever State() holds at
    // each call.
    ItemWriter(const QString& file, int n) : file_(file), n_(n), r_(State().results) {}

    void key(const QString& section, const QString& key, const QString& value) {
        WriteIni(section, key, value, file_);
    }
    // A per-axle key: stem followed by the number text of n.
    void axleKey(const QString& section, const QString& stem, const QString& value) {
        // e.g. stem "200600" with axle 3 gives "2006003".
        key(section, stem + QString::number(n_), value);
    }

    void sideslip();
    void brake();
    void weight();
    void suspension();
    void speedometer();
    void headlight();
    void exhaust();
    void smoke();
    void sound();

private:
    void exhaustBlock(bool highIdle, const ExhaustModeResult& rec, ExhaustJudge& judge);
    void requireAxle(int last) const {
        // The number must lie in 1..last; headlight and suspension pass 2, the other axle items
        // kMaxAxles.
        if (n_ < 1 || n_ > last) throw WriteError("axle " + std::to_string(n_) + " is outside the records");
    }

    QString file_;
    int n_;
    ResultState& r_;
};

// The percentage comes back as the result and the verdict through pass, as JudgeBrake sets them.
int16_t BrakePercent(int axle, int side, int phase, bool& pass) {
    int16_t value = 0;
    pass = JudgeBrake(axle, side, phase, value, false);
    return value;
}

void ItemWriter::sideslip() {
    requireAxle(kMaxAxles);
    axleKey("2005", "200500", Verdict(Num(double(r_.CurrentResults.AxleSideslip[n_])), JudgeSideslip(n_)));
}

void ItemWriter::brake() {
    requireAxle(kMaxAxles);
    const RollerResults& c = r_.CurrentResults;
    const Settings& s = State().settings;
    const int kind = r_.CurrentVehicle.CarKind;
    // Car kind 2 has no unbalance keys on any axle and kind 3 none on axle 1; this skips 200606,
    // 200610 and 200613.
    const bool noUnbalance = kind == 2 || (kind == 3 && n_ == 1);
    const bool handBrake = r_.AxleTestStates[n_].HandBrake;
    bool pass = false;
    int16_t v = 0;
    const QString sec = QStringLiteral("2006");

    axleKey(sec, "200600", Num(c.LeftDrag[n_]));
    v = BrakePercent(n_, 1, PhaseDrag, pass);
    axleKey(sec, "200601", Verdict(Num(int32_t(v)), pass));
    axleKey(sec, "200602", Num(c.RightDrag[n_]));
    v = BrakePercent(n_, 2, PhaseDrag, pass);
    axleKey(sec, "200603", Verdict(Num(int32_t(v)), pass));
    axleKey(sec, "200604", Num(c.LeftBrakeForce[n_]));
    axleKey(sec, "200605", Num(c.RightBrakeForce[n_]));
    if (!noUnbalance) {
        v = BrakePercent(n_, 1, PhaseUnbalance, pass);
        axleKey(sec, "200606", Verdict(Num(int32_t(v)), pass));
    }
    v = BrakePercent(n_, 0, PhaseEfficiency, pass);
    axleKey(sec, "200607", Verdict(Num(int32_t(v)), pass));
    axleKey(sec, "200608", Num(c.LeftForceAtMaxDiff[n_]));
    axleKey(sec, "200609", Num(c.RightForceAtMaxDiff[n_]));
    if (!noUnbalance) {
        // The unbalance phase is judged again for 200610, which can carry it as a decimal: 1250
        // becomes 12.5 with PercentToDecimal.
        v = BrakePercent(n_, 1, PhaseUnbalance, pass);
        const QString text = s.PercentToDecimal ? Num(RoundHalfEven(v / 100.0, 2)) : Num(int32_t(v));
        axleKey(sec, "200610", Verdict(text, pass));
    }
    // Parking keys are written only for axles flagged for a hand brake test.
    if (handBrake) {
        axleKey(sec, "200611", Num(c.LeftHandBrakeForce[n_]));
        axleKey(sec, "200612", Num(c.RightHandBrakeForce[n_]));
        if (!noUnbalance) {
            v = BrakePercent(n_, 1, PhaseHandUnbalance, pass);
            axleKey(sec, "200613", Verdict(Num(int32_t(v)), pass));
        }
        v = BrakePercent(n_, 0, PhaseHandEfficiency, pass);
        axleKey(sec, "200614", Verdict(Num(int32_t(v)), pass));
    }
    if (s.WithPedalMeter) {
        // The pedal key takes its verdict from the pedal-force phase but writes the recorded
        // force, not the percentage.
        BrakePercent(n_, 1, PhasePedalForce, pass);
        axleKey(sec, "200615", Verdict(Num(c.AxlePedalForce[n_]), pass));
    }
}

void ItemWriter::weight() {
    requireAxle(kMaxAxles);
    const RollerResults& c = r_.CurrentResults;
    axleKey("2007", "200700", Num(c.LeftWheelWeight[n_]));
    axleKey("2007", "200701", Num(c.RightWheelWeight[n_]));
    // The axle load adds both wheels in 64 bits.
    axleKey("2007", "200702", Num(int64_t(c.LeftWheelWeight[n_]) + c.RightWheelWeight[n_]));
}

void ItemWriter::suspension() {
    requireAxle(2);
    const RollerResults& c = r_.CurrentResults;
    const QString sec = QStringLiteral("2007");
    // Side and mode pairs: left efficiency (1,1), right efficiency (2,1), difference (2,2).
    axleKey(sec, "200704", Verdict(Num(int32_t(c.SuspensionEff[n_][1])), JudgeSuspension(n_, 1, 1)));
    axleKey(sec, "200705", Verdict(Num(int32_t(c.SuspensionEff[n_][2])), JudgeSuspension(n_, 2, 1)));
    axleKey(sec, "200706", Verdict(Num(int32_t(c.SuspensionDiff[n_])), JudgeSuspension(n_, 2, 2)));
    axleKey(sec, "200707", Num(c.SuspensionLeftLoad[n_]));
    axleKey(sec, "200708", Num(c.SuspensionRightLoad[n_]));
    axleKey(sec, "200709", Num(int64_t(c.SuspensionLeftLoad[n_]) + c.SuspensionRightLoad[n_]));
}

void ItemWriter::speedometer() {
    const Settings& s = State().settings;
    // Without multipoint testing only point 1 is written; with it the loop still stops at 4. Slot
    // 0 of the tables is empty so p indexes them directly: point 3 writes "20080012" and
    // "20080022" with SpeedTestDot3.
    const int points = s.EnableMultipointTest ? s.TestingPoints : 1;
    static const char* valueKeys[] = {"", "2008001", "20080011", "20080012", "20080013"};
    static const char* dotKeys[] = {"", "2008002", "20080021", "20080022", "20080023"};
    const int dots[] = {0, s.SpeedTestDot, s.SpeedTestDot2, s.SpeedTestDot3, s.SpeedTestDot4};
    for (int p = 1; p <= points && p <= 4; ++p) {
        key("2008", valueKeys[p],
            Verdict(Num(double(r_.CurrentResults.SpeedPoint[size_t(p)])), JudgeSpeedPoint(p)));
        key("2008", dotKeys[p], Num(int32_t(dots[p])));
    }
}

HeadlightJudge& Headlights() {
    // Throws when no headlight tester is registered, before any headlight key is written.
    if (!Instruments().HeadLight) throw WriteError("no headlight tester to judge with");
    return *Instruments().HeadLight;
}

void ItemWriter::headlight() {
    requireAxle(2);
    HeadlightJudge& judge = Headlights();
    const int lamp = n_;
    const LampResult& l = r_.LampResults[size_t(lamp)];
    // The intensity is held divided by the unit the tester reported in; the file carries it back.
    const int32_t unit = r_.HeadlightVehicleInfo.intensityUnit();
    const QString sec = QStringLiteral("2009");
    // The code is "2009" plus base + lamp - 1 in three digits: base 7 for lamp 2 gives "2009008",
    // so each lamp has its own key.
    auto code = [](int base, int lampNo) {
        return QStringLiteral("2009%1").arg(base + lampNo - 1, 3, 10, QLatin1Char('0'));
    };

    // The file gets the intensity times the unit, in 64 bits; the verdict is on the stored value.
    key(sec, code(1, lamp),
        Verdict(Num(int64_t(l.FarIntensity) * unit), judge.HeadLight_If(1, l.FarIntensity)));
    key(sec, code(3, lamp), Num(double(l.LampHeight)));
    // Lamp 1's far horizontal offset is judged as item 3, lamp 2's as item 4.
    key(sec, code(5, lamp),
        Verdict(Num(double(l.FarHorizontal)), judge.HeadLight_If(lamp == 1 ? 3 : 4, l.FarHorizontal)));
    const float farRatio = BeamHeightRatio(2, lamp);
    // One verdict on the ratio serves both the offset key and the ratio key.
    const bool farPass = judge.HeadLight_If(2, farRatio);
    key(sec, code(7, lamp), Verdict(Num(double(l.FarVertical)), farPass));
    key(sec, code(13, lamp), Verdict(F2(farRatio), farPass));
    key(sec, code(9, lamp), Verdict(Num(double(l.NearHorizontal)), judge.HeadLight_If(6, l.NearHorizontal)));
    const float nearRatio = BeamHeightRatio(5, lamp);
    const bool nearPass = judge.HeadLight_If(5, nearRatio);
    key(sec, code(11, lamp), Verdict(Num(double(l.NearVertical)), nearPass));
    key(sec, code(15, lamp), Verdict(F2(nearRatio), nearPass));

    const HeadlightStandard& limits = State().limits.HeadlightLimits;
    // The lamps the test measures: a one-lamp test leaves the other record empty.
    const bool tested[] = {false, r_.tLightMethod != 1, r_.tLightMethod != 0};
    // The offset-is-angle flag comes from lamp 1 when it is tested, else lamp 2; keys 2009017 to
    // 2009020 are rewritten with the same values on each lamp's call.
    key(sec, "2009017", Num(int32_t(r_.LampResults[tested[1] ? 1 : 2].OffsetIsAngle)));
    key(sec, "2009018",
        r_.HeadlightVehicleInfo.UpIsPositive ? QStringLiteral("True") : QStringLiteral("False"));
    key(sec, "2009019", Num(int32_t(limits.DisplayRatio)));
    key(sec, "2009020", Num(int32_t(limits.DistanceOfTest)));
    // With LowIntensity set, each call writes the near intensity of every tested lamp, not only
    // lamp n, as 2009021 for lamp 1 and 2009022 for lamp 2.
    if (State().settings.LowIntensity) {
        for (int i = 1; i <= 2; ++i) {
            if (!tested[i]) continue;
            const int32_t nearIntensity = r_.LampResults[size_t(i)].NearIntensity;
            key(sec, code(21, i),
                Verdict(Num(int64_t(nearIntensity) * unit), judge.HeadLight_If(7, nearIntensity)));
        }
    }
}

void ItemWriter::exhaustBlock(bool highIdle, const ExhaustModeResult& rec, ExhaustJudge& judge) {
    const QString sec = QStringLiteral("2010");
    // High-idle codes run 001..063 and idle codes 101..163: the idle HC mean, code 3, is key
    // "2010103".
    const int base = highIdle ? 0 : 100;
    auto k = [&](int code) { return QStringLiteral("2010%1").arg(base + code, 3, 10, QLatin1Char('0')); };
    // Means over the record's lowest and highest reading; sums are wide so large readings cannot overflow.
    const double hcMean = RoundHalfEven((int64_t(rec.HcMin) + rec.HcMax) / 2.0);
    key(sec, k(1), Num(int32_t(rec.HcMin)));
    key(sec, k(2), Num(int32_t(rec.HcMax)));
    key(sec, k(3), Verdict(Num(hcMean), judge.ExGas_If(highIdle ? 3 : 0, hcMean)));

    const float coHalf = (rec.CoMin + rec.CoMax) / 2.0f;
    // The high-idle CO mean is rounded to two places and the idle one to three.
    const double coMean = highIdle ? RoundHalfEven(coHalf, 2) : RoundHalfEven(coHalf, 3);
    key(sec, k(11), F2(rec.CoMin));
    key(sec, k(12), F2(rec.CoMax));
    key(sec, k(13), Verdict(F2(coMean), judge.ExGas_If(highIdle ? 4 : 1, coMean)));

    const double lambdaMean = RoundHalfEven(float((rec.LambdaMin + rec.LambdaMax) / 2.0f), 3);
    const bool lambdaPass = judge.ExGas_If(2, lambdaMean);
    key(sec, k(21), F2(rec.LambdaMin));
    key(sec, k(22), F2(rec.LambdaMax));
    key(sec, k(23), Verdict(F2(lambdaMean), lambdaPass));
    // High idle gets an extra key holding the fixed number 3 with the lambda verdict.
    if (highIdle) key(sec, k(24), Verdict(Num(int32_t(3)), lambdaPass));
    key(sec, k(25), Num(int32_t(rec.OilTemp)));

    key(sec, k(31), Num(int32_t(rec.Co2Min)));
    key(sec, k(32), Num(int32_t(rec.Co2Max)));
    // CO2, O2, NO and engine-speed means are always written as passing.
    key(sec, k(33), Verdict(Num(RoundHalfEven((int64_t(rec.Co2Min) + rec.Co2Max) / 2.0, 2)), true));
    key(sec, k(41), F2(rec.O2Min));
    key(sec, k(42), F2(rec.O2Max));
    key(sec, k(43), Verdict(F2(RoundHalfEven(float((rec.O2Min + rec.O2Max) / 2.0f), 2)), true));
    key(sec, k(51), Num(int32_t(rec.NoMin)));
    key(sec, k(52), Num(int32_t(rec.NoMax)));
    key(sec, k(53), Verdict(Num(RoundHalfEven((int64_t(rec.NoMin) + rec.NoMax) / 2.0, 2)), true));
    key(sec, k(61), Num(int32_t(rec.EngineSpeedMin)));
    key(sec, k(62), Num(int32_t(rec.EngineSpeedMax)));
    key(sec, k(63),
        Verdict(Num(RoundHalfEven((int64_t(rec.EngineSpeedMin) + rec.EngineSpeedMax) / 2.0)), true));
}

void ItemWriter::exhaust() {
    if (!Instruments().ExhaustGas) throw WriteError("no exhaust-gas analyser to judge with");
    ExhaustJudge& judge = *Instruments().ExhaustGas;
    const int method = r_.ExhaustVehicleInfo.TestMethod;
    // Method 3 writes high idle from record 3, then idle from record 2; method 1 writes idle from
    // record 1, any other method idle from record 2.
    if (method == 3) exhaustBlock(true, r_.ExhaustData[3], judge);
    exhaustBlock(false, r_.ExhaustData[method == 1 ? 1 : 2], judge);
}

void ItemWriter::smoke() {
    if (!Instruments().Smoke) throw WriteError("no smoke meter to judge with");
    SmokeJudge& judge = *Instruments().Smoke;
    const SmokeResult& d = r_.SmokeData;
    const SmokeCarInfo& info = r_.SmokeVehicleInfo;
    const SmokeStandard& limits = State().limits.SmokeStandards;
    const int count = info.AccelerationCount;
    const QString sec = QStringLiteral("2011");
    key(sec, "2011001", Num(int32_t(count)));
    key(sec, "2011002", Num(int32_t(d.OilTemp)));
    // The K limit the vehicle is judged against: the operator's own, else its standard's.
    const int standard = std::clamp<int>(info.StandardIndex, 0, int(limits.KLimit.size()) - 1);
    key(sec, "2011003", Num(double(info.ManualKLimit.value_or(limits.KLimit[size_t(standard)]))));
    // A negative count throws, but only after keys 2011001 to 2011003 are written; acceleration i
    // reads entry i-1.
    if (count < 0) throw WriteError("smoke acceleration count below 0");
    for (int i = 1; i <= count; ++i) {
        if (i > int(d.AccelK.size()))
            throw WriteError("more smoke accelerations than the smoke record holds");
        // Acceleration 2 writes "2011012", "2011022" and "2011032".
        key(sec, "201101" + QString::number(i), F2(d.AccelK[size_t(i - 1)]));
        key(sec, "201102" + QString::number(i), Num(int32_t(d.AccelEngineSpeed[size_t(i - 1)])));
        key(sec, "201103" + QString::number(i), F2(d.AccelN[size_t(i - 1)]));
    }
    // Only the average K is judged (item 0); N is written without a verdict.
    key(sec, "2011041", Verdict(F2(d.K), judge.Smoke_If(0, d.K)));
    key(sec, "2011042", Num(d.EngineSpeed));
    key(sec, "2011043", F2(d.N));
}

void ItemWriter::sound() {
    const float level = r_.SoundLevelResult;
    const Limits& limits = State().limits;
    // Both sound bounds are inclusive.
    key("2012", "2012001", Verdict(Num(double(level)), limits.SoundMin <= level && level <= limits.SoundMax));
}

void WriteFlag(const QString& value) {
    // The flag goes to the command file: "Lock" while writing, "2" when more axles follow, "3"
    // when the item is complete.
    WriteIni(CommandKey::Section, CommandKey::Flag, value, CommandFilePath());
}

// The number text of the call as a whole number 0..255.
int AxleNumber(const QString& text) {
    bool ok = false;
    // Surrounding spaces are trimmed; text that does not parse, or lies outside 0..255, throws. 0
    // passes here, though the per-axle writers reject it.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || v < 0 || v > 255)
        throw WriteError("axle text \"" + text.toStdString() + "\" is not a number 0..255");
    return int(RoundHalfEven(v));
}

}  // namespace

bool MoreAxlesRequested(const QString& request, int axle) {
    // The request holds one character per axle, position p for axle p, '1' meaning asked for; only
    // positions after the axle are searched. "1101" with axle 2 finds position 4 and returns true,
    // with axle 4 false; a negative axle starts the search at position 1.
    for (int pos = std::max(axle + 1, 1); pos <= request.size(); ++pos)
        if (request.at(pos - 1) == QLatin1Char('1')) return true;
    return false;
}

void WriteItemResult(const QString& file, const QString& item, const QString& axle) {
    // The flag is locked before anything is written; it stays "Lock" if an exception ends the
    // call.
    WriteFlag(QStringLiteral("Lock"));
    ResultState& r = State().results;
    try {
        const int n = AxleNumber(axle);
        ItemWriter w(file, n);
        // An item name not listed writes nothing and leaves request empty, so the flag goes
        // straight to "3".
        QString request;
        if (item == QLatin1String("SIDESLIP")) {
            w.sideslip();
            request = r.LaneItemRequests[Sideslip];
        } else if (item == QLatin1String("BRAKE")) {
            w.brake();
            request = r.LaneItemRequests[Brake];
        } else if (item == QLatin1String("WEIGHT")) {
            w.weight();
            return;  // the weight keys are read back by the brake totals; the flag stays "Lock"
        } else if (item == QLatin1String("SUSPENSION")) {
            w.suspension();
            request = r.LaneItemRequests[Suspension];
        } else if (item == QLatin1String("SPEEDOMETER")) {
            w.speedometer();
            request = r.LaneItemRequests[Speedometer];
        } else if (item == QLatin1String("HEADLIGHT")) {
            w.headlight();
            request = r.LaneItemRequests[Headlight];
        } else if (item == QLatin1String("EXHAUSTGAS")) {
            w.exhaust();
            request = r.LaneItemRequests[Exhaust];
        } else if (item == QLatin1String("SMOKE")) {
            w.smoke();
            request = r.LaneItemRequests[Smoke];
        } else if (item == QLatin1String("SOUNDLEVEL")) {
            w.sound();
            request = r.LaneItemRequests[SoundLevel];
        }

        // Completion. The axle just written was asked for; the item is complete unless the order
        // asks for a later axle, so an order for some axles only still ends with "3".
        if (MoreAxlesRequested(request, n)) {
            WriteFlag(QStringLiteral("2"));
            return;
        }
        // The totals count every position of the request, asked for or not; WriteBrakeTotals
        // handles its own errors, so the flag still becomes "3" after its message.
        if (item == QLatin1String("BRAKE")) WriteBrakeTotals(int16_t(request.size()), file);
        if (item == QLatin1String("SUSPENSION")) {
            // The loads of axles 1 and 2 go to both 2007101 and 2007030; 2007030 also receives the
            // wheel-weight total from WriteBrakeTotals, and whichever runs last remains.
            const RollerResults& c = r.CurrentResults;
            const int64_t sum = int64_t(c.SuspensionLeftLoad[1]) + c.SuspensionRightLoad[1] +
                                c.SuspensionLeftLoad[2] + c.SuspensionRightLoad[2];
            WriteIni("2007", "2007101", Num(sum), file);
            WriteIni("2007", "2007030", Num(sum), file);
        }
        WriteFlag(QStringLiteral("3"));
    } catch (const std::exception& e) {
        ShowMessage(QString::fromStdString(e.what()), MbOk, QStringLiteral("Send Result error"));
    }
}

void WriteBrakeTotals(int16_t count, const QString& file) {
    try {
        if (count > kMaxAxles) throw WriteError("more than 9 axles asked for");
        // The sums come from the file, so every axle the file holds counts with both wheels;
        // the current results are not touched.
        int64_t service = 0, parking = 0, weight = 0;
        // Each key is read from the file and converted with NumericTextToLong, so an empty or
        // unparsable value adds 0.
        auto read = [&](const char* section, const char* stem, int i) {
            return int64_t(NumericTextToLong(ReadIni(section, stem + QString::number(i), 20, file)));
        };
        for (int i = 1; i <= count; ++i) {
            service += read("2006", "200604", i) + read("2006", "200605", i);
            parking += read("2006", "200611", i) + read("2006", "200612", i);
            weight += read("2007", "200700", i) + read("2007", "200701", i);
        }
        const RollerResults& c = State().results.CurrentResults;
        // Both stay -1 when the weight read back is 0 or less, and are then written and judged as
        // -1.
        int32_t serviceEff = -1, parkingEff = -1;
        if (weight > 0) {
            // A flag of 1 gives factor 10, 0 gives 1. Efficiency is factor × force / (weight ×
            // 9.8) × 100: service 4000 over weight 800 with factor 1 gives about 51.
            const int factor = c.ForceUnitIsKgf * 9 + 1;
            serviceEff = CInt16(double(factor * service) / (double(weight) * 9.8) * 100.0);
            parkingEff = CInt16(double(factor * parking) / (double(weight) * 9.8) * 100.0);
        }
        const BrakeStandard* standard = State().limits.chosenBrakeStandard();
        // A missing standard throws before either total is written.
        if (!standard) throw WriteError("the brake standard chosen is not loaded");
        WriteIni("2006", "2006201", Verdict(Num(serviceEff), serviceEff >= standard->TotalEfficiency), file);
        // Car kind 2 gets no parking total.
        if (State().results.CurrentVehicle.CarKind != 2)
            WriteIni("2006", "2006202",
                     Verdict(Num(parkingEff), parkingEff >= standard->HandBrakeTotalEfficiency), file);
        WriteIni("2007", "2007030", Num(weight), file);
    } catch (const std::exception& e) {
        ShowMessage(QString::fromStdString(e.what()), MbCritical, QStringLiteral("Send total brake result"));
    }
}

int32_t NumericTextToLong(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Empty or unparsable text gives 0; spaces around a number are trimmed before parsing.
    if (text.isEmpty() || !ok) return 0;
    return CInt32(v);  // a number beyond 32 bits is an error for the caller, not a silent 0
}

}  // namespace pellorin
