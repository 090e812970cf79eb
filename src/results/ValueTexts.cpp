/*
 * Turns stored results into display texts and verdicts: force-unit decimals and fixed-point force
 * text, headlamp beam ratios and offset texts with direction letters, and the pass/fail a station
 * screen shows for its item. The verdict code reads the shared state's limits and results and asks
 * the instrument judges; smoke, gas and light fail with a day-log line when their judge is absent.
 * ShowItemVerdict chains ItemVerdict and ItemVerdictCaption, then blocks in Delay.
 */
#include "results/ValueTexts.h"

#include "common/SharedState.h"
#include "common/Waits.h"
#include "platform/Logs.h"
#include "platform/Numbers.h"
#include "results/InstrumentJudge.h"
#include "common/LanguageTexts.h"
#include "common/SharedState.h"

#include <cmath>
#include <cstdlib>

namespace pellorin {

uint8_t ForceUnitDecimals(const QString& unit) {
    const QString u = unit.toUpper();
    if (u == QLatin1String("DAN")) return 1;
    if (u == QLatin1String("KN")) return 3;
    return 0;  // "N", "KGF" and anything else
}

uint8_t ForceUnitDecimals() { return ForceUnitDecimals(State().settings.BrakeUnit); }

int16_t ForceUnitIsKgf(const QString& unit) { return unit.compare(QLatin1String("KGF"), Qt::CaseInsensitive) == 0 ? 1 : 0; }

int16_t ForceUnitIsKgf() { return ForceUnitIsKgf(State().settings.BrakeUnit); }

// The sign is written apart from the magnitude, so values between -1 and 0 keep it: -1234 with 3
// gives "-1.234", -5 with 2 gives "-0.05". Widening to int64 before llabs keeps the most negative
// int32 from overflowing.
QString FormatForce(int32_t value, int decimals) {
    if (decimals == 0) return QString::number(value);
    if (decimals < 1 || decimals > 4) return QString();
    int64_t div = 1;
    for (int i = 0; i < decimals; ++i) div *= 10;
    const int64_t v = value;
    const int64_t a = std::llabs(v);
    return QStringLiteral("%1%2.%3")
        .arg(v < 0 ? QStringLiteral("-") : QString())
        .arg(a / div)
        .arg(a % div, decimals, 10, QLatin1Char('0'));
}

namespace {

// Only lamps 1 and 2 exist in LampResults; any other number gives nullptr, which callers turn into
// 0 or "".
const LampResult* Lamp(int lamp) {
    if (lamp != 1 && lamp != 2) return nullptr;
    return &State().results.LampResults[size_t(lamp)];
}

// The lamps the headlight test measured: 0 left only, 1 right only, 2 both.
bool LampTested(int lamp) {
    const int method = State().results.tLightMethod;
    if (method == 0) return lamp == 1;
    if (method == 1) return lamp == 2;
    return lamp == 1 || lamp == 2;
}

}  // namespace

float BeamHeightRatio(int16_t kind, int lamp) {
    const LampResult* l = Lamp(lamp);
    if (!l) return 0;
    const SharedState& st = State();
    float offset = kind == 2 ? l->FarVertical : l->NearVertical;
    // With the display ratio off, the raw offset is returned and no angle conversion is done.
    if (st.limits.HeadlightLimits.DisplayRatio == 0) return offset;
    // Angle offsets are first converted through the headlight judge's ScaleValue, or without a
    // judge through ScaleHeadlightValue at the configured test distance.
    if (l->OffsetIsAngle != 0) {
        HeadlightJudge* driver = Instruments().HeadLight;
        offset = driver ? driver->ScaleValue(1, offset)
                        : ScaleHeadlightValue(1, offset, st.limits.HeadlightLimits.DistanceOfTest);
    }
    // Checked after scaling so the division below never has a zero height.
    if (l->LampHeight == 0) return 0;
    // Example: UpIsPositive, offset 10, height 100 gives 1.0 + 0.1 = 1.1; with down positive the
    // same offset gives 0.9.
    const double ratio = st.results.HeadlightVehicleInfo.UpIsPositive ? 1.0 + double(offset) / l->LampHeight
                                                                        : 1.0 - double(offset) / l->LampHeight;
    return float(RoundHalfEven(ratio, 1));
}

QString HeadlightOffsetText(int16_t kind, int lamp) {
    const LampResult* l = Lamp(lamp);
    if (!l) return QString();
    const HeadlightCarInfo& info = State().results.HeadlightVehicleInfo;
    // Characters 6..9 of text 341 give the letters; letter() returns "" when the text is shorter,
    // so a short text drops the letter, not the number.
    const QString letters = LangText(341, QString()).mid(5, 4);
    auto letter = [&letters](int i) { return i < letters.size() ? QString(letters.at(i)) : QString(); };
    float v;
    bool vertical;
    switch (kind) {
    case 2: v = l->FarVertical; vertical = true; break;
    case 3:
    case 4: v = l->FarHorizontal; vertical = false; break;
    case 5: v = l->NearVertical; vertical = true; break;
    case 6: v = l->NearHorizontal; vertical = false; break;
    default: return QString();
    }
    const bool positive = vertical ? info.UpIsPositive : info.LeftIsPositive;
    const int plusLetter = vertical ? 0 : 2;   // U or L
    const int minusLetter = vertical ? 1 : 3;  // D or R
    const QString number = NumText(v);
    if (v > 0) return number + letter(positive ? plusLetter : minusLetter);
    // For a negative value the first character (the minus sign) is dropped and the opposite letter
    // used: vertical -2.5 with UpIsPositive gives "2.5" plus the D letter.
    return number.mid(1) + letter(positive ? minusLetter : plusLetter);
}

bool ItemVerdict(const QString& item, bool result) {
    if (item == QLatin1String("Sideslip") || item == QLatin1String("Brake") || item == QLatin1String("Suspension"))
        return result;
    const SharedState& st = State();
    const ResultState& rs = st.results;
    if (item == QLatin1String("Speed")) {
        const float v = rs.CurrentResults.SpeedPoint[1];
        return st.limits.SpeedLowerLimit <= v && v <= st.limits.SpeedUpperLimit;
    }
    if (item == QLatin1String("sound"))
        return st.limits.SoundMin <= rs.SoundLevelResult && rs.SoundLevelResult <= st.limits.SoundMax;
    if (item == QLatin1String("smoke")) {
        SmokeJudge* smoke = Instruments().Smoke;
        if (!smoke) {
            WriteDayLog(QStringLiteral("Smoke verdict: no smoke driver; judged as failed"));
            return false;
        }
        // Judge index 0 checks K and 1 checks N; both must pass.
        const bool k = smoke->Smoke_If(0, rs.SmokeData.K);
        const bool n = smoke->Smoke_If(1, rs.SmokeData.N);
        return k && n;
    }
    if (item == QLatin1String("gas")) {
        ExhaustJudge* gas = Instruments().ExhaustGas;
        const int method = rs.ExhaustVehicleInfo.TestMethod;
        if (!gas || method < 1 || method > 3) {
            WriteDayLog(QStringLiteral("Exhaust verdict: no exhaust driver or test method %1; judged as failed").arg(method));
            return false;
        }
        // The test method indexes ExhaustData 1..3; the midpoint of each min/max pair is judged
        // for CO, HC and lambda.
        const ExhaustModeResult& m = rs.ExhaustData[size_t(method)];
        const bool co = gas->ExGas_If(1, (double(m.CoMin) + m.CoMax) / 2);
        const bool hc = gas->ExGas_If(0, (double(m.HcMin) + m.HcMax) / 2);
        const bool lambda = gas->ExGas_If(2, (double(m.LambdaMin) + m.LambdaMax) / 2);
        return co && hc && lambda;
    }
    if (item == QLatin1String("light")) {
        HeadlightJudge* light = Instruments().HeadLight;
        if (!light) {
            WriteDayLog(QStringLiteral("Headlight verdict: no headlight driver; judged as failed"));
            return false;
        }
        // Only the lamps the test measured are judged.
        bool pass = true;
        for (int lamp = 1; lamp <= 2; ++lamp) {
            if (!LampTested(lamp)) continue;
            const LampResult& l = rs.LampResults[size_t(lamp)];
            // The judge call comes before "&& pass" so every check still runs after an earlier
            // failure.
            pass = light->HeadLight_If(1, l.FarIntensity) && pass;
            pass = light->HeadLight_If(2, BeamHeightRatio(2, lamp)) && pass;
            pass = light->HeadLight_If(lamp == 1 ? 3 : 4, l.FarHorizontal) && pass;
            // Near-beam checks run only when the FarOnly option character is '0'.
            if (rs.TestOptionString.at(TestOptions::FarOnly) == QLatin1Char('0')) {
                pass = light->HeadLight_If(6, l.NearHorizontal) && pass;
                pass = light->HeadLight_If(5, BeamHeightRatio(5, lamp)) && pass;
            }
        }
        return pass;
    }
    // Item texts not matched above, including case variants such as "Smoke", pass.
    return true;
}

QString ItemVerdictCaption(bool pass) {
    if (State().settings.Language == QLatin1String("Portuguese"))
        return pass ? QStringLiteral("Resultados dos ensaios: Qualificado") : QStringLiteral("Resultados dos ensaios: Falha");
    return pass ? QStringLiteral("Test Result: PASSED") : QStringLiteral("Test Result: FAILED");
}

void ShowItemVerdict(const std::function<void(const QString&)>& setCaption, const QString& item, bool result) {
    // With the display setting off, nothing is shown and no delay happens.
    if (!State().settings.DisplayPassOrFail) return;
    const QString caption = ItemVerdictCaption(ItemVerdict(item, result));
    // An empty setCaption skips the caption but the 1500 ms wait still runs.
    if (setCaption) setCaption(caption);
    Delay(1500);
}

}  // namespace pellorin
