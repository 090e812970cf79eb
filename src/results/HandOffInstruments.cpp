// The instrument sections of the hand-off file: headlight, exhaust gas, smoke, sound level.
#include "common/SharedState.h"
#include "platform/Numbers.h"
#include "results/HandOffSections.h"
#include "results/InstrumentJudge.h"
#include "results/ValueTexts.h"

namespace pellorin::handoff {

namespace {

// Returns the registered driver, or throws SectionError naming the instrument, so the calling
// section stops at the point of the call; WriteSmoke calls it only after its first two keys are
// written.
template <class Judge>
Judge& Driver(Judge* driver, const char* what) {
    if (!driver) throw SectionError(std::string("no ") + what + " to judge with");
    return *driver;
}

}  // namespace

void WriteHeadlight(Pass& pass) {
    const ResultState& r = State().results;
    HeadlightJudge& judge = Driver(Instruments().HeadLight, "headlight tester");
    const LampResult& l1 = r.LampResults[1];
    const LampResult& l2 = r.LampResults[2];
    // The intensity is written multiplied by this unit, while the judge is given the unscaled
    // record value.
    const qint64 unit = r.HeadlightVehicleInfo.intensityUnit();
    const QString sec = QStringLiteral("HeadlightResultData");
    // Both lamps are written; only a lamp the test covered decides the status (a one-lamp test
    // leaves the other record empty).
    const bool left = r.tLightMethod != 1, right = r.tLightMethod != 0;
    // tLightMethod 0 counts lamp 1 only, 1 counts lamp 2 only, any other value both. HeadlightSts
    // reflects only the intensity verdicts; the offset and ratio verdicts are written but neither
    // clear it nor fail the vehicle.
    bool status = true;
    // An uncounted lamp still gets its judged key, but its failure is not recorded.
    auto intensity = [&](const char* key, const LampResult& l, bool counts) {
        const bool ok = judge.HeadLight_If(1, l.FarIntensity);
        if (!ok && counts) status = false, pass.fail();
        pass.key(sec, key, Judged(Int(unit * l.FarIntensity), ok));
    };
    intensity("LeftIntensity", l1, left);
    intensity("RightIntensity", l2, right);
    // Lamp 1's height is used whenever lamp 1 is counted, so a both-lamp test writes lamp 1's.
    pass.key(sec, "LampHeight", Num(left ? l1.LampHeight : l2.LampHeight));  // of a lamp measured
    // Far horizontal offsets use item 3 for the left lamp and 4 for the right; the near ones below
    // share item 6.
    pass.key(sec, "Left_Far_HorizontalOffset",
             Judged(Num(l1.FarHorizontal), judge.HeadLight_If(3, l1.FarHorizontal)));
    pass.key(sec, "Right_Far_HorizontalOffset",
             Judged(Num(l2.FarHorizontal), judge.HeadLight_If(4, l2.FarHorizontal)));
    // The vertical verdict is taken on the beam height ratio, not on the offset, and the same
    // verdict goes on both keys; kind and item are 2 for the far beam and 5 for the near beam.
    auto vertical = [&](const char* offsetKey, const char* ratioKey, float offset, int16_t kind, int lamp,
                        int16_t item) {
        const float ratio = BeamHeightRatio(kind, lamp);
        const bool ok = judge.HeadLight_If(item, ratio);
        pass.key(sec, offsetKey, Judged(Num(offset), ok));
        pass.key(sec, ratioKey, Judged(Dec2(ratio), ok));
    };
    vertical("Left_Far_VerticalOffset", "Left_Far_RatioLightHeight_Vertical", l1.FarVertical, 2, 1, 2);
    vertical("Right_Far_VerticalOffset", "Right_Far_RatioLightHeight_Vertical", l2.FarVertical, 2, 2, 2);
    pass.key(sec, "Left_Near_HorizontalOffset",
             Judged(Num(l1.NearHorizontal), judge.HeadLight_If(6, l1.NearHorizontal)));
    pass.key(sec, "Right_Near_HorizontalOffset",
             Judged(Num(l2.NearHorizontal), judge.HeadLight_If(6, l2.NearHorizontal)));
    vertical("Left_Near_VerticalOffset", "Left_Near_RatioLightHeight_Vertical", l1.NearVertical, 5, 1, 5);
    vertical("Right_Near_VerticalOffset", "Right_Near_RatioLightHeight_Vertical", l2.NearVertical, 5, 2, 5);
    pass.key(sec, "HeadlightSts", VerdictText(status));
    pass.key(sec, "HeadlampType", QString(r.TestOptionString.at(TestOptions::TwoLamp)));
    pass.key(sec, "HighBeamOnly", QString(r.TestOptionString.at(TestOptions::FarOnly)));
}

namespace {

// One phase of the exhaust test, keys named with its prefix ("HighIdle" or "Idle").
void GasPhase(Pass& pass, ExhaustJudge& judge, const ExhaustModeResult& rec, bool highIdle, bool& status) {
    const QString sec = QStringLiteral("GasResultData");
    const QString p = highIdle ? QStringLiteral("HighIdle") : QStringLiteral("Idle");
    // Every key in a phase is the prefix plus the name, e.g. "Idle" with "HC_Min" gives
    // "IdleHC_Min".
    auto key = [&](const char* name, const QString& value) { pass.key(sec, p + QLatin1String(name), value); };
    // Records a failure in both the section status and the vehicle verdict, then hands the verdict
    // on so it can be used inline.
    auto counts = [&](bool ok) {
        if (!ok) status = false, pass.fail();
        return ok;
    };
    key("HC_Min", Int(rec.HcMin));
    key("HC_Max", Int(rec.HcMax));
    // Min and max are added in 64 bits before halving, so two large 32-bit readings cannot
    // overflow; e.g. 101 and 104 give 102.5 before RoundHalfEven.
    const double hc = RoundHalfEven((qint64(rec.HcMin) + rec.HcMax) / 2.0);
    key("HCAverage", Judged(Num(hc), counts(judge.ExGas_If(highIdle ? 3 : 0, hc))));
    key("CO_Min", Num(rec.CoMin));
    key("CO_Max", Num(rec.CoMax));
    // CO is averaged in float and rounded to two places, lambda below to three.
    const double co = RoundHalfEven(float((rec.CoMin + rec.CoMax) / 2.0f), 2);
    key("COAverage", Judged(Num(co), counts(judge.ExGas_If(highIdle ? 4 : 1, co))));
    key("Rambada_Min", Num(rec.LambdaMin));
    key("Rambada_Max", Num(rec.LambdaMax));
    const double lambda = RoundHalfEven(float((rec.LambdaMin + rec.LambdaMax) / 2.0f), 3);
    // The lambda verdict is written but not passed through counts, so a lambda failure changes
    // neither GasSts nor the vehicle verdict.
    key("RambadaAverage", Judged(Num(lambda), judge.ExGas_If(2, lambda)));
    key("T", Int(rec.OilTemp));
    key("CO2_Min", Int(rec.Co2Min));
    key("CO2_Max", Int(rec.Co2Max));
    // The CO2, O2, NO and engine-speed averages are not judged; each gets a fixed "*True" marker.
    key("CO2Average", Num(RoundHalfEven((qint64(rec.Co2Min) + rec.Co2Max) / 2.0, 2)) + "*True");
    if (highIdle) {  // the high-idle O2 pair goes maximum first
        key("O2_Max", Num(rec.O2Max));
        key("O2_Min", Num(rec.O2Min));
    } else {
        key("O2_Min", Num(rec.O2Min));
        key("O2_Max", Num(rec.O2Max));
    }
    key("O2Average", Num(RoundHalfEven(float((rec.O2Min + rec.O2Max) / 2.0f), 2)) + "*True");
    if (highIdle)
        pass.key(sec, "HihgIdleNO_Min", Int(rec.NoMin));  // the reader expects this spelling
    else
        key("NO_Min", Int(rec.NoMin));
    key("NO_Max", Int(rec.NoMax));
    key("NOAverage", Num(RoundHalfEven((qint64(rec.NoMin) + rec.NoMax) / 2.0, 2)) + "*True");
    key("N_Min", Int(rec.EngineSpeedMin));
    key("N_Max", Int(rec.EngineSpeedMax));
    key("NAverage", Num(RoundHalfEven((qint64(rec.EngineSpeedMin) + rec.EngineSpeedMax) / 2.0)) + "*True");
}

}  // namespace

void WriteGas(Pass& pass) {
    const ResultState& r = State().results;
    ExhaustJudge& judge = Driver(Instruments().ExhaustGas, "exhaust-gas analyser");
    const QString sec = QStringLiteral("GasResultData");
    bool status = true;
    pass.key(sec, "TestMethod", QString(r.TestOptionString.at(TestOptions::ExhaustMethod)));
    const int method = r.ExhaustVehicleInfo.TestMethod;
    // Method 3 writes the high-idle phase from record 3 before the idle phase; the idle phase
    // reads record 1 when the method is 1 and record 2 otherwise, so method 3 uses records 3 and
    // 2. GasSts covers both phases.
    if (method == 3) GasPhase(pass, judge, r.ExhaustData[3], true, status);
    GasPhase(pass, judge, r.ExhaustData[method == 1 ? 1 : 2], false, status);
    pass.key(sec, "GasSts", VerdictText(status));
}

void WriteSmoke(Pass& pass) {
    const ResultState& r = State().results;
    const SmokeResult& d = r.SmokeData;
    const QString sec = QStringLiteral("SmokeResultData");
    const int count = r.SmokeVehicleInfo.AccelerationCount;
    pass.key(sec, "SmokeTestTimes", Int(count));
    pass.key(sec, "SmokeT", Int(d.OilTemp));
    AxleList n, k, rpm;
    // Acceleration j is stored at index j-1; a count above AccelN's size throws, and a count of 0
    // or less leaves all three lists empty.
    for (int j = 1; j <= count; ++j) {
        if (j > int(d.AccelN.size()))
            throw SectionError("more smoke accelerations than the smoke record holds");
        n.add(Dec2(d.AccelN[size_t(j - 1)]));
        k.add(Dec2(d.AccelK[size_t(j - 1)]));
        rpm.add(Int(d.AccelEngineSpeed[size_t(j - 1)]));
    }
    // Only the average K is judged (item 0); the same verdict gives SmokeSts, and N is written
    // unjudged.
    const bool ok = Driver(Instruments().Smoke, "smoke meter").Smoke_If(0, d.K);
    if (!ok) pass.fail();
    pass.key(sec, "SmokeN", n.text());
    pass.key(sec, "SmokeK", k.text());
    pass.key(sec, "SmokeRpm", rpm.text());
    pass.key(sec, "SmokeAverageK", Judged(Dec2(d.K), ok));
    pass.key(sec, "SmokeAverageRpm", Int(d.EngineSpeed));
    pass.key(sec, "SmokeAverageN", Dec2(d.N));
    pass.key(sec, "SmokeSts", VerdictText(ok));
}

void WriteSound(Pass& pass) {
    const float level = State().results.SoundLevelResult;
    const Limits& limits = State().limits;
    // Both bounds are inclusive, so a level equal to SoundMin or SoundMax passes; a NaN level
    // fails both comparisons.
    const bool ok = limits.SoundMin <= level && level <= limits.SoundMax;
    if (!ok) pass.fail();
    pass.key(QStringLiteral("SoundResultData"), "Sound", Judged(Num(level), ok));
}

}  // namespace pellorin::handoff
