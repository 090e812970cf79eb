/*
 * Reads the lane's limits INI files into a Limits record in two ways. LoadStandardLimits reads
 * every brake set and every sideslip, suspension, speed, headlight, exhaust, smoke and sound limit
 * from one file. LoadStandardFile reloads only part of them (axles 1 and 2 of the brake sets,
 * sideslip axle 1, the speed windows, the headlight window and sound) from a vehicle-type file or,
 * failing that, \Setup\standard.ini. Both read into a copy and assign it to the caller's Limits
 * only after every key has been read, so a bad value leaves the limits as they were. The full load
 * returns the error text; the partial reload shows it.
 */
#include "common/StandardFile.h"

#include "common/Messages.h"
#include "common/SharedState.h"
#include "platform/AppPath.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Logs.h"
#include "platform/Numbers.h"

namespace pellorin {

namespace {

// One limits file; every read throws IniConversionError or OverflowError on a bad value.
class LimitReader {
public:
    // Each accessor passes the section, the key, the given width and the expected INI type to
    // ReadIniValue, then narrows the result to the field's type.
    explicit LimitReader(QString file) : file_(std::move(file)) {}

    uint8_t byte(const QString& section, const QString& key, int width) const {
        return uint8_t(ReadIniValue(section, key, width, file_, IniType::Byte).toUInt());
    }
    int16_t int16(const QString& section, const QString& key, int width) const {
        return int16_t(ReadIniValue(section, key, width, file_, IniType::Int16).toInt());
    }
    // Read as a 32-bit integer, kept in a 16-bit field: out of range is a bad value.
    int16_t int32As16(const QString& section, const QString& key, int width) const {
        // The value is read wide first so that something like 40000 reaches CInt16 intact instead
        // of wrapping during the conversion.
        const qint64 v = ReadIniValue(section, key, width, file_, IniType::Int32).toLongLong();
        return CInt16(double(v));
    }
    float single(const QString& section, const QString& key, int width) const {
        return ReadIniValue(section, key, width, file_, IniType::Single).toFloat();
    }
    QString text(const QString& section, const QString& key, int width) const {
        return ReadIniValue(section, key, width, file_, IniType::Text).toString();
    }

private:
    QString file_;
};

// Builds keys such as AxleKey("Brake Efficiency Axle ", 2) = "Brake Efficiency Axle 2". The
// prefixes carry their trailing space, and file spellings like "Unblance" must stay as written to
// match the keys.
QString AxleKey(const char* prefix, int n) { return QLatin1String(prefix) + QString::number(n); }

void ReadBrakeSet(const LimitReader& r, const QString& s, BrakeStandard& b) {
    for (int n = 1; n <= kMaxAxles; ++n) {
        b.BrakeEfficiency[n] = r.byte(s, AxleKey("Brake Efficiency Axle ", n), 5);
        b.DynamicBrakeEfficiency[n] = r.byte(s, AxleKey("Dynamic Brake Efficiency Axle ", n), 5);
        b.BrakeUnbalance[n] = r.byte(s, AxleKey("Brake Unblance Axle ", n), 5);
        b.HandBrakeEfficiency[n] = r.byte(s, AxleKey("HandBrake Efficiency Axle ", n), 5);
        b.DynamicHandBrakeEfficiency[n] = r.byte(s, AxleKey("Dynamic HandBrake Efficiency Axle ", n), 5);
        b.HandBrakeUnbalance[n] = r.byte(s, AxleKey("HandBrake Unblance Axle ", n), 5);
        b.FrictionEfficiency[n] = r.single(s, AxleKey("Friction Efficiency Axle ", n), 5);
        b.PedalForce[n] = r.int16(s, AxleKey("Pedal Force Axle ", n), 7);
        b.BrakeTime[n] = r.single(s, AxleKey("Brake time Axle ", n), 7);
    }
    b.Label = r.text(s, QStringLiteral("Label String"), 255);
    b.TotalEfficiency = r.byte(s, QStringLiteral("Brake Total Efficiency"), 5);
    b.HandBrakeTotalEfficiency = r.byte(s, QStringLiteral("Handbrake Total Efficiency"), 5);
    b.DynamicTotalEfficiency = r.byte(s, QStringLiteral("Dynamic Brake Total Efficiency"), 5);
    b.DynamicHandBrakeTotalEfficiency = r.byte(s, QStringLiteral("Dynamic Handbrake Total Efficiency"), 5);
    b.SubjectiveRate = r.single(s, QStringLiteral("Subjective Rate"), 5);
    b.UnbalanceOther = r.byte(s, QStringLiteral("Brake Unblance Other"), 5);
    b.UnbalanceJudgeOfEfficiency = r.byte(s, QStringLiteral("Brake Unblance Judge Of Eff"), 5);
}

// The headlight keys the partial reload and the full load share, in the reload's order.
void ReadHeadlightWindow(const LimitReader& r, HeadlightStandard& h) {
    const QString s = QStringLiteral("HEADLIGHT");
    h.TwoLampLightIntensity = r.int32As16(s, QStringLiteral("Two-lamp light intensity"), 5);
    h.PassengerFarLightUpward = r.single(s, QStringLiteral("Passenger Far light upward"), 5);
    h.PassengerFarLightDownward = r.single(s, QStringLiteral("Passenger Far light downward"), 5);
    h.OtherVehicleFarLightUpward = r.single(s, QStringLiteral("Other Vehicle Far light upward"), 5);
    h.OtherVehicleFarLightDownward = r.single(s, QStringLiteral("Other Vehicle Far light downward"), 5);
    h.PassengerNearLightUpward = r.single(s, QStringLiteral("Passenger Near light upward"), 5);
    h.PassengerNearLightDownward = r.single(s, QStringLiteral("Passenger Near light downward"), 5);
    h.OtherVehicleNearLightUpward = r.single(s, QStringLiteral("Other Vehicle Near light upward"), 5);
    h.OtherVehicleNearLightDownward = r.single(s, QStringLiteral("Other Vehicle Near light downward"), 5);
    h.LeftFarLightOffsetOfLeft = r.int16(s, QStringLiteral("Left far light offset of left"), 5);
    h.RightFarLightOffsetOfLeft = r.int16(s, QStringLiteral("Right far light offset of left"), 5);
    h.LeftFarLightOffsetOfRight = r.int16(s, QStringLiteral("Left far light offset of right"), 5);
    h.RightFarLightOffsetOfRight = r.int16(s, QStringLiteral("Right far light offset of right"), 5);
    h.NearLightOffsetOfLeft = r.int16(s, QStringLiteral("Near light offset of left"), 5);
    h.NearLightOffsetOfRight = r.int16(s, QStringLiteral("Near light offset of right"), 5);
}

void ReadSpeedWindows(const LimitReader& r, Limits& l) {
    const QString s = QStringLiteral("SPEEDOMETER");
    l.SpeedUpperLimit = r.single(s, QStringLiteral("Speed Upper Limit"), 7);
    l.SpeedLowerLimit = r.single(s, QStringLiteral("Speed Lower Limit"), 7);
    l.SpeedUpperLimit2 = r.single(s, QStringLiteral("Speed Upper Limit2"), 7);
    l.SpeedLowerLimit2 = r.single(s, QStringLiteral("Speed Lower Limit2"), 7);
    l.SpeedUpperLimit3 = r.single(s, QStringLiteral("Speed Upper Limit3"), 7);
    l.SpeedLowerLimit3 = r.single(s, QStringLiteral("Speed Lower Limit3"), 7);
    l.SpeedUpperLimit4 = r.single(s, QStringLiteral("Speed Upper Limit4"), 7);
    l.SpeedLowerLimit4 = r.single(s, QStringLiteral("Speed Lower Limit4"), 7);
}

void ReadSound(const LimitReader& r, Limits& l) {
    l.SoundMax = r.single(QStringLiteral("SOUND"), QStringLiteral("Max"), 5);
    l.SoundMin = r.single(QStringLiteral("SOUND"), QStringLiteral("Min"), 5);
}

// The message names the resolved path, section, key and raw text of the rejected value. Saying the
// limits were not changed holds because both loaders commit only after a complete read.
QString DescribeBadValue(const QString& file, const QString& section, const QString& key,
                         const QString& value) {
    return QStringLiteral("Limits file error: %1 [%2] \"%3\" = \"%4\" is not a valid value; "
                          "the limits were not changed")
        .arg(file, section, key, value);
}

}  // namespace

// The file name goes through ResolvePath. error may be null; otherwise it receives the same text
// that is written to the day log.
bool LoadStandardLimits(const QString& file, bool multiStandard, Limits& limits, QString* error) {
    const QString path = ResolvePath(file);
    const LimitReader r(path);
    Limits l = limits;  // the setup.ini fields and the chosen set carry over
    try {
        // With multiStandard the sets are BRAKE0..BRAKE10 (11 sets), otherwise BRAKE0 alone.
        // assign discards the sets held before, so a switch from 11 sets to 1 leaves exactly one.
        l.BrakeStandards.assign(multiStandard ? 11 : 1, BrakeStandard{});
        for (size_t k = 0; k < l.BrakeStandards.size(); ++k)
            ReadBrakeSet(r, QStringLiteral("BRAKE") + QString::number(k), l.BrakeStandards[k]);

        const QString ss = QStringLiteral("SIDESLIP");
        // Both arrays are cleared first so that index 0, and any axle the loop does not reach, are
        // zero rather than values from the previous load.
        l.SideslipMaxLimits = {};
        l.SideslipMinLimits = {};
        for (int n = 1; n <= kMaxAxles; ++n) {
            l.SideslipMaxLimits[n] = r.single(ss, AxleKey("Sideslip Max Value Axle ", n), 7);
            l.SideslipMinLimits[n] = r.single(ss, AxleKey("Sideslip Min Value Axle ", n), 7);
        }
        l.SideslipSubjectiveRate = r.single(ss, QStringLiteral("Subjective Rate"), 5);

        const QString su = QStringLiteral("SUSPENSION");
        // Suspension limits exist for axles 1 and 2 only; higher indices keep their earlier
        // values.
        for (int n = 1; n <= 2; ++n) {
            l.SuspensionEfficiencyLimits[n] = r.byte(su, AxleKey("Suspension Efficiency Axle ", n), 7);
            l.SuspensionUnbalanceLimits[n] = r.byte(su, AxleKey("Suspension Unblance Axle ", n), 7);
        }
        l.SuspensionSubjectiveRate = r.single(su, QStringLiteral("Subjective Rate"), 5);

        ReadSpeedWindows(r, l);
        l.SpeedSubjectiveRate = r.single(QStringLiteral("SPEEDOMETER"), QStringLiteral("Subjective Rate"), 5);

        ReadHeadlightWindow(r, l.HeadlightLimits);
        const QString hl = QStringLiteral("HEADLIGHT");
        l.HeadlightLimits.FourLampLightIntensity = r.int16(hl, QStringLiteral("Four-lamp light intensity"), 5);
        l.HeadlightLimits.SubjectiveRate = r.single(hl, QStringLiteral("Subjective Rate"), 5);

        const QString ex = QStringLiteral("EXHAUST");
        ExhaustStandard& e = l.ExhaustStandards;
        // Standards are numbered 1..10 in the file ("Standard 1", "GB1 idle CO") but stored at
        // indices 0..9.
        for (int n = 1; n <= 10; ++n) {
            const QString gb = QStringLiteral("GB") + QString::number(n);
            e.Name[n - 1] = r.text(ex, AxleKey("Standard ", n), 250);
            e.HighIdleCo[n - 1] = r.single(ex, gb + QStringLiteral(" high idle CO"), 5);
            e.HighIdleHc[n - 1] = r.int16(ex, gb + QStringLiteral(" high idle HC"), 5);
            e.IdleCo[n - 1] = r.single(ex, gb + QStringLiteral(" idle CO"), 5);
            e.IdleHc[n - 1] = r.int16(ex, gb + QStringLiteral(" idle HC"), 5);
        }
        e.RambdaUpper = r.single(ex, QStringLiteral("Rambda upper"), 5);
        e.RambdaLower = r.single(ex, QStringLiteral("Rambda lower"), 5);
        e.SubjectiveRate = r.single(ex, QStringLiteral("Subjective Rate"), 5);

        const QString sm = QStringLiteral("SMOKE");
        SmokeStandard& m = l.SmokeStandards;
        for (int n = 1; n <= 10; ++n) {
            const QString gb = QStringLiteral("GB") + QString::number(n);
            m.Name[n - 1] = r.text(sm, AxleKey("Standard ", n), 250);
            m.NLimit[n - 1] = r.single(sm, gb + QStringLiteral(" N"), 5);
            m.KLimit[n - 1] = r.single(sm, gb + QStringLiteral(" K"), 5);
        }
        m.SubjectiveRate = r.single(sm, QStringLiteral("Subjective Rate"), 5);

        ReadSound(r, l);
    } catch (const IniConversionError& e) {
        const QString text = DescribeBadValue(path, e.section, e.key, e.value);
        WriteDayLog(text);
        if (error) *error = text;
        return false;
    } catch (const OverflowError& e) {
        const QString text = QStringLiteral("Limits file error: %1: %2; the limits were not changed")
                                 .arg(path, QString::fromUtf8(e.what()));
        WriteDayLog(text);
        if (error) *error = text;
        return false;
    }
    // This is reached only after every key read cleanly, and moving the copy in is the one point
    // where the caller's limits change.
    limits = std::move(l);
    return true;
}

// Partial reload for a vehicle type: only the keys below are read, and every other field of limits
// keeps its value.
bool LoadStandardFile(const QString& file, Limits& limits) {
    QString path = ResolvePath(file);
    QString brake = QStringLiteral("BRAKE");
    // An empty name, or a path that does not exist, falls back to the lane's own
    // \Setup\standard.ini, where set 0's section is BRAKE0 rather than BRAKE.
    const bool vehicleFile = !file.isEmpty() && FileExists(path);
    if (!vehicleFile) {
        path = AppFile(QStringLiteral("\\Setup\\standard.ini"));
        brake = QStringLiteral("BRAKE0");
    }
    const LimitReader r(path);
    Limits l = limits;
    try {
        // Reads just axles 1 and 2 plus the two totals into an existing set, leaving its other
        // fields (dynamic efficiencies, pedal force, label and the rest) as they were.
        auto readReloaded = [&r](const QString& section, BrakeStandard& to) {
            for (int n = 1; n <= 2; ++n) {
                to.BrakeEfficiency[n] = r.byte(section, AxleKey("Brake Efficiency Axle ", n), 5);
                to.BrakeUnbalance[n] = r.byte(section, AxleKey("Brake Unblance Axle ", n), 5);
                to.HandBrakeEfficiency[n] = r.byte(section, AxleKey("HandBrake Efficiency Axle ", n), 5);
                to.HandBrakeUnbalance[n] = r.byte(section, AxleKey("HandBrake Unblance Axle ", n), 5);
                to.FrictionEfficiency[n] = r.single(section, AxleKey("Friction Efficiency Axle ", n), 5);
            }
            to.TotalEfficiency = r.byte(section, QStringLiteral("Brake Total Efficiency"), 5);
            to.HandBrakeTotalEfficiency = r.byte(section, QStringLiteral("Handbrake Total Efficiency"), 5);
        };
        // b starts from set 0 so that the fields readReloaded skips keep set 0's values; an empty
        // vector starts from a default set.
        BrakeStandard b = l.BrakeStandards.empty() ? BrakeStandard{} : l.BrakeStandards[0];
        readReloaded(brake, b);
        // A negative index is treated as set 0.
        const int chosen = l.BrakeStandardIndex < 0 ? 0 : l.BrakeStandardIndex;
        // Without a vehicle-type file the chosen set goes back to its own section of the lane's
        // file, not to set 0's limits nor to an earlier vehicle type's.
        BrakeStandard own;
        // Example: with no vehicle file, 11 sets and BrakeStandardIndex 3, section BRAKE3 of
        // standard.ini is read into a copy of set 3. With a vehicle file, with index 0, or with an
        // index past the last set, nothing is restored.
        const bool restoreOwn = !vehicleFile && chosen != 0 && chosen < int(l.BrakeStandards.size());
        if (restoreOwn) {
            own = l.BrakeStandards[size_t(chosen)];
            readReloaded(QStringLiteral("BRAKE") + QString::number(chosen), own);
        }

        // Only axle 1 is reloaded, as a symmetric window: a file value of 5 gives a max of 5 and a
        // min of -5.
        const float v = r.single(QStringLiteral("SIDESLIP"), QStringLiteral("Sideslip Max Value Axle 1"), 7);
        l.SideslipMaxLimits[1] = v;
        l.SideslipMinLimits[1] = -v;
        ReadSpeedWindows(r, l);
        ReadHeadlightWindow(r, l.HeadlightLimits);
        ReadSound(r, l);

        // Set 0 as before, and the set the judgement reads, so that a vehicle judged against
        // another set gets the vehicle type's limits too.
        auto copyReloaded = [&b](BrakeStandard& to) {
            for (int n = 1; n <= 2; ++n) {
                to.BrakeEfficiency[n] = b.BrakeEfficiency[n];
                to.BrakeUnbalance[n] = b.BrakeUnbalance[n];
                to.HandBrakeEfficiency[n] = b.HandBrakeEfficiency[n];
                to.HandBrakeUnbalance[n] = b.HandBrakeUnbalance[n];
                to.FrictionEfficiency[n] = b.FrictionEfficiency[n];
            }
            to.TotalEfficiency = b.TotalEfficiency;
            to.HandBrakeTotalEfficiency = b.HandBrakeTotalEfficiency;
        };
        // Makes sure set 0 exists before it is written.
        if (l.BrakeStandards.empty()) l.BrakeStandards.resize(1);
        copyReloaded(l.BrakeStandards[0]);
        // Continuing the example, set 3 becomes its own reread section. With a vehicle file and
        // index 3, the vehicle's values are copied into set 3 as well as set 0; an index past the
        // last set changes set 0 only.
        if (restoreOwn) l.BrakeStandards[size_t(chosen)] = own;
        else if (chosen < int(l.BrakeStandards.size())) copyReloaded(l.BrakeStandards[size_t(chosen)]);
    } catch (const IniConversionError& e) {
        const QString text = DescribeBadValue(path, e.section, e.key, e.value);
        WriteDayLog(text);
        // Unlike LoadStandardLimits, this reports through a critical message box as well as the
        // day log, and it has no error out-parameter.
        ShowMessage(text, MbCritical);
        return false;
    } catch (const OverflowError& e) {
        const QString text = QStringLiteral("Limits file error: %1: %2; the limits were not changed")
                                 .arg(path, QString::fromUtf8(e.what()));
        WriteDayLog(text);
        ShowMessage(text, MbCritical);
        return false;
    }
    // As in the full load, the reloaded copy replaces limits only when every read succeeded.
    limits = std::move(l);
    return true;
}

// Convenience form that reloads the shared state's limits in place.
bool LoadStandardFile(const QString& file) { return LoadStandardFile(file, State().limits); }

}  // namespace pellorin
