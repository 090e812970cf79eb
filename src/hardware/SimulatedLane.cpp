/*
 * Simulates the lane's board and serial pedal meter from a scripted vehicle, so the hardware code
 * can run without a lane. Each public call first advances the model in fixed kStepMs steps of the
 * shared clock. A step spins the rollers up or down, applies slip supervision, moves the speed
 * pulse phase, tracks suspension run-down and records board-held peaks. Script calls set the
 * vehicle, where its axles stand and the ramps of brake demand and indicated speed; analog
 * channels are derived from these on demand and turned into raw values through per-channel
 * sensors. Output switches are kept in a history that test queries read, and LaneWaitRecorder
 * snapshots the outputs at each clock wait.
 */
#include "hardware/SimulatedLane.h"

#include <algorithm>
#include <cmath>

#include "common/SharedState.h"
#include "platform/Clock.h"

namespace pellorin {

namespace {
constexpr double kSpinUpMs = 300;      // rollers reach test speed
constexpr double kCoastMs = 400;       // rollers run down after the motor stops
constexpr double kRollerPulseMs = 60;  // a level change of a roller's pulse input at test speed
constexpr qint64 kSlipStartMs = 100;   // start input of the sideslip plate
constexpr qint64 kSlipStopMs = 200;    // stop input as the axle leaves the plate
constexpr double kGravity = 9.81;

// Linear ramp clamped at both ends. Example: from 0 to 1 with t0 1000, rampMs 200 and now 1050
// gives 0.25. A rampMs of 0 or less jumps straight to the target.
double Ramp(double from, double to, qint64 t0, qint64 rampMs, qint64 now) {
    if (rampMs <= 0 || now >= t0 + rampMs) return to;
    if (now <= t0) return from;
    return from + (to - from) * double(now - t0) / double(rampMs);
}
}  // namespace

SimulatedLane::SimulatedLane() : SimulatedLane(Wiring{}) {}

SimulatedLane::SimulatedLane(const Wiring& wiring) : wiring_(wiring), clock_(&TheClock()) {
    // Aligns the step grid down to a multiple of kStepMs, so advance always steps on the same grid
    // whatever the start time.
    steppedTo_ = clock_->nowMs() - clock_->nowMs() % kStepMs;
    rollers_[0] = Roller{wiring_.leftBrakeMotor, wiring_.leftRollerReverse, 0, true};
    rollers_[1] = Roller{wiring_.rightBrakeMotor, wiring_.rightRollerReverse, 1, false};
    // The third roller is the two-wheeler bench; it has no reverse output (-1).
    rollers_[2] = Roller{wiring_.motorcycleMotor, -1, 20, true};
    // Plausible sensors: brakes in N, loads in kg, pedal in N, sideslip in m/km around mid-range.
    for (int ch : {wiring_.leftBrake, wiring_.rightBrake, wiring_.leftRearBrake, wiring_.rightRearBrake,
                   wiring_.motorcycleBrake})
        sensors_[ch] = Sensor{200, 5};
    for (int ch : {wiring_.leftWeight, wiring_.rightWeight, wiring_.leftRearWeight,
                   wiring_.rightRearWeight, wiring_.motorcycleWeight})
        sensors_[ch] = Sensor{150, 2};
    sensors_[wiring_.pedal] = Sensor{100, 0.5};
    sensors_[wiring_.sideslip] = Sensor{2048, 0.01};
    sensors_[wiring_.tricycleSideslip] = Sensor{2048, 0.01};
    // Every unwired channel landed on key -1; dropping it keeps step from tracking a peak for it.
    sensors_.erase(-1);
}

// Field-by-field mirror of ToChannels; a channel added to one must be added to the other.
SimulatedLane::Wiring SimulatedLane::FromChannels(const ChannelMap& c) {
    Wiring w;
    w.leftBrake = c.LeftBrakeCH;
    w.rightBrake = c.RightBrakeCH;
    w.leftRearBrake = c.LeftRearBrakeCH;
    w.rightRearBrake = c.RightRearBrakeCH;
    w.motorcycleBrake = c.MotorcycleBrakeCH;
    w.pedal = c.PedalForceCH;
    w.leftWeight = c.LeftWeightCH;
    w.rightWeight = c.RightWeightCH;
    w.leftRearWeight = c.LeftRearWeightCH;
    w.rightRearWeight = c.RightRearWeightCH;
    w.motorcycleWeight = c.MotorcycleWeightCH;
    w.sideslip = c.SideslipCH;
    w.tricycleSideslip = c.TricycleSideslipCH;
    w.leftWheelIn = c.LeftWheelInCH;
    w.rightWheelIn = c.RightWheelInCH;
    w.leftRollerPulse = c.LeftRollerPulseCH;
    w.rightRollerPulse = c.RightRollerPulseCH;
    w.rollerStopIn = c.RollerStopInCH;
    w.speedPulse = c.SpeedCH;
    w.sideslipStart = c.SideslipStartChannel1;
    w.sideslipStop = c.SideslipStopChannel1;
    w.motorcyclePressDown = c.IndiaMTFPressDownCH;
    w.leftBrakeMotor = c.LeftBrakeMotorCH;
    w.rightBrakeMotor = c.RightBrakeMotorCH;
    w.leftRollerReverse = c.LeftRollerReverseCH;
    w.rightRollerReverse = c.RightRollerReverseCH;
    w.liftUp = c.LiftUpCH;
    w.liftDown = c.LiftDownCH;
    w.leftSuspensionMotor = c.LeftSuspensionMotorCH;
    w.rightSuspensionMotor = c.RightSuspensionMotorCH;
    w.motorcycleMotor = c.IndiaMTFMotorCH;
    return w;
}

void SimulatedLane::ToChannels(const Wiring& w, ChannelMap& c) {
    c.LeftBrakeCH = w.leftBrake;
    c.RightBrakeCH = w.rightBrake;
    c.LeftRearBrakeCH = w.leftRearBrake;
    c.RightRearBrakeCH = w.rightRearBrake;
    c.MotorcycleBrakeCH = w.motorcycleBrake;
    c.PedalForceCH = w.pedal;
    c.LeftWeightCH = w.leftWeight;
    c.RightWeightCH = w.rightWeight;
    c.LeftRearWeightCH = w.leftRearWeight;
    c.RightRearWeightCH = w.rightRearWeight;
    c.MotorcycleWeightCH = w.motorcycleWeight;
    c.SideslipCH = w.sideslip;
    c.TricycleSideslipCH = w.tricycleSideslip;
    c.LeftWheelInCH = w.leftWheelIn;
    c.RightWheelInCH = w.rightWheelIn;
    c.LeftRollerPulseCH = w.leftRollerPulse;
    c.RightRollerPulseCH = w.rightRollerPulse;
    c.RollerStopInCH = w.rollerStopIn;
    c.SpeedCH = w.speedPulse;
    c.SideslipStartChannel1 = w.sideslipStart;
    c.SideslipStopChannel1 = w.sideslipStop;
    c.IndiaMTFPressDownCH = w.motorcyclePressDown;
    c.LeftBrakeMotorCH = w.leftBrakeMotor;
    c.RightBrakeMotorCH = w.rightBrakeMotor;
    c.LeftRollerReverseCH = w.leftRollerReverse;
    c.RightRollerReverseCH = w.rightRollerReverse;
    c.LiftUpCH = w.liftUp;
    c.LiftDownCH = w.liftDown;
    c.LeftSuspensionMotorCH = w.leftSuspensionMotor;
    c.RightSuspensionMotorCH = w.rightSuspensionMotor;
    c.IndiaMTFMotorCH = w.motorcycleMotor;
}

// Takes each table's point-1 factor as the sensor's units per raw, so a reading calibrated in
// Channels comes back close to the simulated value. Zero raws are kept. Unwired channels, empty
// tables and zero factors are skipped.
void SimulatedLane::alignSensors(const Calibration& cal) {
    const std::pair<int, const CalibrationTable*> tables[] = {
        {wiring_.leftBrake, &cal.LeftBrakeCofe}, {wiring_.rightBrake, &cal.RightBrakeCofe},
        {wiring_.leftRearBrake, &cal.LeftRearBrakeCofe}, {wiring_.rightRearBrake, &cal.RightRearBrakeCofe},
        {wiring_.motorcycleBrake, &cal.LeftMTBrakeCofe}, {wiring_.pedal, &cal.PedalCofe},
        {wiring_.leftWeight, &cal.LeftWeightCofe}, {wiring_.rightWeight, &cal.RightWeightCofe},
        {wiring_.leftRearWeight, &cal.LeftRearWeightCofe}, {wiring_.rightRearWeight, &cal.RightRearWeightCofe},
        {wiring_.motorcycleWeight, &cal.LeftMTLoadCofe}, {wiring_.sideslip, &cal.SideslipCofe},
        {wiring_.tricycleSideslip, &cal.Sideslip2Cofe},
    };
    for (const auto& [ch, table] : tables) {
        if (ch < 0 || table->Count < 1 || table->point(1).Cofe == 0) continue;
        Sensor s = sensor(ch);
        s.unitsPerRaw = table->point(1).Cofe;
        sensors_[ch] = s;
    }
    // A nonpositive SpeedFB leaves the present pulse length in place.
    if (cal.SpeedFB > 0) setSpeedPulseMm(cal.SpeedFB);
}

SimulatedLane::~SimulatedLane() {
    // Scheduled actions are cancelled only while the clock is still the one they were scheduled
    // on.
    if (!scheduled_.empty() && clock_ == &TheClock())
        for (int id : scheduled_) clock_->cancel(id);
    // Clears the global board and pedal meter references only when they still point at this
    // object.
    if (&TheBoard() == this) InstallBoardRef(nullptr);
    if (&ThePedalMeter() == this) InstallPedalMeterRef(nullptr);
}

void SimulatedLane::setSensor(int analogChannel, Sensor s) { sensors_[analogChannel] = s; }

SimulatedLane::Sensor SimulatedLane::sensor(int analogChannel) const {
    const auto it = sensors_.find(analogChannel);
    return it == sensors_.end() ? Sensor{} : it->second;
}

// --- script ---

void SimulatedLane::setVehicle(const Vehicle& vehicle) {
    // Advancing first lets the steps up to now run with the old vehicle; the later script and
    // query calls follow the same rule.
    advance();
    vehicle_ = vehicle;
}

void SimulatedLane::placeAxle(Place place, int axleNumber) {
    advance();
    // An axle number of 0 or below empties the place.
    if (axleNumber <= 0) places_.erase(place);
    else places_[place] = axleNumber;
}

int SimulatedLane::axleAt(Place place) const {
    const auto it = places_.find(place);
    return it == places_.end() ? 0 : it->second;
}

// Also ends any sideslip pass; the vehicle, brake demand and speed ramp are kept.
void SimulatedLane::clearLane() {
    advance();
    places_.clear();
    slipAxle_ = 0;
    slipT0_ = -1;
}

void SimulatedLane::pressBrake(double fraction, int rampMs, bool handbrake) {
    advance();
    const qint64 now = clock_->nowMs();
    // A new press starts from the demand the running ramp has reached, so changing the target
    // mid-ramp causes no jump.
    demandFrom_ = brakeDemand();
    // Example: pressBrake(1.5, 200) ramps to full demand 1.0 over 200 ms.
    demandTo_ = std::clamp(fraction, 0.0, 1.0);
    demandT0_ = now;
    demandRamp_ = rampMs;
    handbrake_ = handbrake;
}

// Keeps the present handbrake choice so the release ramps down the same brake.
void SimulatedLane::releaseBrake(int rampMs) { pressBrake(0, rampMs, handbrake_); }

double SimulatedLane::brakeDemand() {
    return Ramp(demandFrom_, demandTo_, demandT0_, demandRamp_, clock_->nowMs());
}

void SimulatedLane::driveOverSideslip(int axleNumber, int durationMs) {
    advance();
    slipAxle_ = axleNumber;
    slipT0_ = clock_->nowMs();
    // Durations under 10 ms are raised to 10.
    slipDuration_ = std::max(durationMs, 10);
}

void SimulatedLane::driveAtIndicated(double indicatedKmh, int rampMs) {
    advance();
    const qint64 now = clock_->nowMs();
    // As with the brake, the new ramp starts from the speed reached so far; negative targets
    // become 0.
    speedFrom_ = Ramp(speedFrom_, speedTo_, speedT0_, speedRamp_, now);
    speedTo_ = std::max(0.0, indicatedKmh);
    speedT0_ = now;
    speedRamp_ = rampMs;
}

double SimulatedLane::rollerSpeedKmh() {
    const double indicated = Ramp(speedFrom_, speedTo_, speedT0_, speedRamp_, clock_->nowMs());
    if (axleAt(Place::SpeedRollers) == 0) return 0;
    // The rollers turn at the true speed: indicated 40 km/h with a 5 % speedometer error gives 40
    // / 1.05, about 38.1 km/h. No axle on the speed rollers gives 0.
    return indicated / (1 + vehicle_.speedometerErrorPct / 100);
}

void SimulatedLane::at(qint64 delayMs, std::function<void(SimulatedLane&)> action) {
    // The id is kept so the destructor can cancel the action; the model is advanced before the
    // action runs.
    scheduled_.push_back(clock_->schedule(delayMs, [this, action = std::move(action)] {
        advance();
        action(*this);
    }));
}

// --- direct control ---

void SimulatedLane::setInput(int channel, bool on) { inputOverride_[channel] = on; }
void SimulatedLane::clearInput(int channel) { inputOverride_.erase(channel); }
// Sampling_ checks queued samples first, then this override, then the model; step's peak tracking
// also uses the override.
void SimulatedLane::setRaw(int analogChannel, int32_t raw) { rawOverride_[analogChannel] = raw; }
void SimulatedLane::clearRaw(int analogChannel) { rawOverride_.erase(analogChannel); }

void SimulatedLane::queueSamples(int analogChannel, const std::vector<int32_t>& raws) {
    auto& q = queued_[analogChannel];
    // Queued samples are consumed one per Sampling_ call, oldest first.
    q.insert(q.end(), raws.begin(), raws.end());
}

// --- record of outputs ---

bool SimulatedLane::outputOn(int channel) {
    advance();
    return on_.count(channel) != 0;
}

std::vector<int> SimulatedLane::outputsOn() {
    advance();
    return {on_.begin(), on_.end()};
}

const std::vector<SimulatedLane::OutputEvent>& SimulatedLane::outputHistory() {
    advance();
    return history_;
}

std::vector<SimulatedLane::OutputEvent> SimulatedLane::outputEvents(int channel) {
    advance();
    std::vector<OutputEvent> out;
    for (const auto& e : history_)
        if (e.channel == channel) out.push_back(e);
    return out;
}

qint64 SimulatedLane::outputOnMs(int channel) {
    advance();
    // Sums the on intervals of the history, counting an open interval up to now. Example: on at
    // 1000, off at 1400, on at 2000, now 2100 gives 400 + 100 = 500.
    qint64 total = 0, since = -1;
    for (const auto& e : history_) {
        if (e.channel != channel) continue;
        if (e.on && since < 0) since = e.atMs;
        if (!e.on && since >= 0) {
            total += e.atMs - since;
            since = -1;
        }
    }
    if (since >= 0) total += clock_->nowMs() - since;
    return total;
}

bool SimulatedLane::liftIsUp() {
    advance();
    // The last switch-on of either lift output decides; switch-offs are ignored and the lift
    // counts as down until lift-up is switched on.
    bool up = false;
    for (const auto& e : history_) {
        if (e.on && e.channel == wiring_.liftUp) up = true;
        if (e.on && e.channel == wiring_.liftDown) up = false;
    }
    return up;
}

void SimulatedLane::switchOutput(int channel, bool on, Source source, qint64 t) {
    if (channel < 0) return;
    const bool was = on_.count(channel) != 0;
    // Unwired channels and repeated states are dropped, so the history holds only real
    // transitions.
    if (was == on) return;
    if (on) on_.insert(channel);
    else on_.erase(channel);
    history_.push_back({t, channel, on, source});
}

// --- the lane model ---

void SimulatedLane::advance() {
    const qint64 now = clock_->nowMs();
    // Runs every whole step due up to now. Example: steppedTo_ 2.5 steps behind runs two steps;
    // pulsePhaseNow extrapolates over the remaining half step.
    while (steppedTo_ + kStepMs <= now) {
        steppedTo_ += kStepMs;
        step(steppedTo_);
    }
}

const SimulatedLane::Axle* SimulatedLane::axle(int number) const {
    // Axle numbers are 1-based; any other number has no axle.
    if (number < 1 || number > int(vehicle_.axles.size())) return nullptr;
    return &vehicle_.axles[size_t(number - 1)];
}

void SimulatedLane::step(qint64 t) {
    const double demand = Ramp(demandFrom_, demandTo_, demandT0_, demandRamp_, t);
    for (Roller& r : rollers_) {
        const bool driven = on_.count(r.motorOutput) || (r.reverseOutput >= 0 && on_.count(r.reverseOutput));
        // Spin rises or falls linearly between 0 and 1: from rest, a full spin-up takes kSpinUpMs
        // of driven steps.
        r.spin = driven ? std::min(1.0, r.spin + kStepMs / kSpinUpMs)
                        : std::max(0.0, r.spin - kStepMs / kCoastMs);
        r.phase += r.spin * kStepMs / kRollerPulseMs;
        // The board's slip supervision stops a roller whose wheel locks.
        const Axle* a = axle(axleAt(&r == &rollers_[2] ? Place::MotorcycleBench : Place::BrakeRollers));
        // Supervision acts only on a driven roller whose slip roller was enabled by
        // EnabledSlipRate. Example: 500 kg on the wheel at tyre grip 0.8 locks at 0.8 x 500 x
        // 9.81, about 3924 N, and both the motor and reverse outputs go off as a board action.
        if (driven && a && slipRollers_.count(r.slipRoller)) {
            const bool two = &r == &rollers_[2];
            const double load = two ? a->leftLoadKg + a->rightLoadKg : (r.left ? a->leftLoadKg : a->rightLoadKg);
            const double full = handbrake_ ? (r.left ? a->leftHandBrakeN : a->rightHandBrakeN)
                                           : (r.left ? a->leftBrakeN : a->rightBrakeN);
            if (load > 0 && a->dragN + demand * full >= vehicle_.tyreGrip * load * kGravity) {
                switchOutput(r.motorOutput, false, Source::Board, t);
                switchOutput(r.reverseOutput, false, Source::Board, t);
            }
        }
    }
    const double trueKmh = [&] {
        if (axleAt(Place::SpeedRollers) == 0) return 0.0;
        return Ramp(speedFrom_, speedTo_, speedT0_, speedRamp_, t) / (1 + vehicle_.speedometerErrorPct / 100);
    }();
    // km/h / 3.6 = mm per ms; two level changes per pulse.
    speedPhase_ += 2 * (trueKmh / 3.6) * kStepMs / speedPulseMm_;
    for (int i = 0; i < 2; ++i) {
        const int motor = i == 0 ? wiring_.leftSuspensionMotor : wiring_.rightSuspensionMotor;
        // -2 marks a running motor; the step it stops at is stored, and suspensionLoad dips the
        // load as the time since then passes. Any negative value means no run-down.
        if (on_.count(motor)) suspOff_[i] = -2;  // running
        else if (suspOff_[i] == -2) suspOff_[i] = t;
    }
    // Peaks are held only while sampling runs. Queued samples are not consumed here, so Sampling_
    // still gets them in order.
    if (sampling_) {
        for (const auto& [ch, s] : sensors_) {
            (void)s;
            const int32_t raw = rawOverride_.count(ch) ? rawOverride_[ch] : rawOf(ch, analogValue(ch));
            auto it = peaks_.find(ch);
            if (it == peaks_.end() || raw > it->second) peaks_[ch] = raw;
        }
    }
}

double SimulatedLane::wheelForce(const Roller& r) {
    const bool two = &r == &rollers_[2];
    const Axle* a = axle(axleAt(two ? Place::MotorcycleBench : Place::BrakeRollers));
    if (!a || r.spin <= 0) return 0;
    const double demand = brakeDemand();
    const double full = handbrake_ ? (r.left ? a->leftHandBrakeN : a->rightHandBrakeN)
                                   : (r.left ? a->leftBrakeN : a->rightBrakeN);
    // Drag plus braked force, scaled by spin and capped by tyre grip. Example: drag 100 N, demand
    // 0.5 of 3000 N at full spin gives 1600 N, below the grip limit of a 400 kg wheel at grip 0.8
    // (about 3139 N).
    double force = (a->dragN + demand * full) * r.spin;
    const double load = two ? a->leftLoadKg + a->rightLoadKg : (r.left ? a->leftLoadKg : a->rightLoadKg);
    if (load > 0) force = std::min(force, vehicle_.tyreGrip * load * kGravity);
    return force;
}

double SimulatedLane::suspensionLoad(bool left) {
    const Axle* a = axle(axleAt(Place::SuspensionPlates));
    if (!a) return 0;
    const double load = left ? a->leftLoadKg : a->rightLoadKg;
    const qint64 off = suspOff_[left ? 0 : 1];
    if (off < 0) return load;
    // Running down, the plate passes the wheel's resonance 1 s after the motor stopped: the load
    // dips to the wheel's lowest dynamic load and comes back.
    const double tau = double(clock_->nowMs() - off);
    const double depth = 1 - (left ? a->leftSuspensionPct : a->rightSuspensionPct) / 100;
    double share = 0;
    // Share rises from 0 at 500 ms to 1 at 1000 ms and falls back to 0 at 1500 ms. Example: load
    // 400 kg, 60 % suspension gives depth 0.4; at 750 ms the load reads 400 x (1 - 0.2) = 320, and
    // at 1000 ms 240.
    if (tau >= 500 && tau <= 1000) share = (tau - 500) / 500;
    else if (tau > 1000 && tau <= 1500) share = (1500 - tau) / 500;
    return load * (1 - depth * share);
}

double SimulatedLane::analogValue(int ch) {
    const qint64 now = clock_->nowMs();
    const double demand = brakeDemand();
    auto plateForce = [&](Place place, bool left) {
        const Axle* a = axle(axleAt(place));
        if (!a) return 0.0;
        const double full = handbrake_ ? (left ? a->leftHandBrakeN : a->rightHandBrakeN)
                                       : (left ? a->leftBrakeN : a->rightBrakeN);
        const double load = left ? a->leftLoadKg : a->rightLoadKg;
        // Plate forces have no drag and no roller spin: only demand, capped by grip.
        return std::min(demand * full, vehicle_.tyreGrip * load * kGravity);
    };
    auto staticLoad = [&](Place place, bool left) {
        const Axle* a = axle(axleAt(place));
        return a ? (left ? a->leftLoadKg : a->rightLoadKg) : 0.0;
    };
    auto frontLoad = [&](bool left) {
        // Front loads come from the scales first, then the suspension plates, then the brake
        // rollers.
        if (axleAt(Place::Scales)) return staticLoad(Place::Scales, left);
        if (axleAt(Place::SuspensionPlates)) return suspensionLoad(left);
        return staticLoad(Place::BrakeRollers, left);
    };
    auto rearLoad = [&](bool left) {
        if (axleAt(Place::RearPlates)) return staticLoad(Place::RearPlates, left);
        return suspensionLoad(left);
    };
    auto slipValue = [&] {
        const Axle* a = axle(slipAxle_);
        if (!a || slipT0_ < 0) return 0.0;
        const double tau = double(now - slipT0_);
        const double rise = 0.3 * double(slipDuration_);
        if (tau < 0 || tau > double(slipDuration_)) return 0.0;
        // Rises linearly over the first 30 % of the pass and then holds. Example: a 1000 ms pass
        // of an axle with sideslip 3 reads 1.5 at 150 ms, 3 from 300 ms on, and 0 after 1000 ms.
        return a->sideslip * std::min(1.0, tau / rise);
    };
    // With an axle on the rear plates the lane is a plate tester, and the front brake channels
    // read the plate forces of the axle on the scales instead of the rollers.
    const bool plates = axleAt(Place::RearPlates) != 0;
    if (ch == wiring_.leftBrake) return plates ? plateForce(Place::Scales, true) : wheelForce(rollers_[0]);
    if (ch == wiring_.rightBrake) return plates ? plateForce(Place::Scales, false) : wheelForce(rollers_[1]);
    if (ch == wiring_.leftRearBrake) return plateForce(Place::RearPlates, true);
    if (ch == wiring_.rightRearBrake) return plateForce(Place::RearPlates, false);
    if (ch == wiring_.motorcycleBrake) return wheelForce(rollers_[2]);
    if (ch == wiring_.pedal) return demand * vehicle_.pedalMaxN;
    if (ch == wiring_.leftWeight) return frontLoad(true);
    if (ch == wiring_.rightWeight) return frontLoad(false);
    if (ch == wiring_.leftRearWeight) return rearLoad(true);
    if (ch == wiring_.rightRearWeight) return rearLoad(false);
    if (ch == wiring_.motorcycleWeight)
        return staticLoad(Place::MotorcycleBench, true) + staticLoad(Place::MotorcycleBench, false);
    // Both sideslip channels read the same value.
    if (ch == wiring_.sideslip || ch == wiring_.tricycleSideslip) return slipValue();
    return 0;
}

int32_t SimulatedLane::rawOf(int channel, double value) const {
    const Sensor s = sensor(channel);
    // Rounded and clamped to 0..4095; a sensor with 0 units per raw always reads its zero raw.
    const double raw = s.zeroRaw + (s.unitsPerRaw != 0 ? value / s.unitsPerRaw : 0);
    return int32_t(std::lround(std::clamp(raw, 0.0, 4095.0)));
}

double SimulatedLane::pulsePhaseNow(const Roller& r, double ratePerMs) const {
    // Extrapolates the phase past the last step so pulse inputs change between step boundaries
    // too.
    return r.phase + ratePerMs * double(clock_->nowMs() - steppedTo_);
}

// --- Board ---

int16_t SimulatedLane::IO_Input(int32_t ch) {
    advance();
    // A disconnected board reads 0 on every input, overrides included.
    if (!connected_) return 0;
    if (const auto it = inputOverride_.find(ch); it != inputOverride_.end()) return it->second ? 1 : 0;
    const qint64 now = clock_->nowMs();
    // The level is the parity of the whole phase count, so each whole unit of phase is one level
    // change.
    auto level = [](double phase) { return int16_t(qint64(std::floor(phase)) % 2); };
    if (ch == wiring_.leftWheelIn || ch == wiring_.rightWheelIn) return axleAt(Place::BrakeRollers) ? 1 : 0;
    // At full spin the input changes level every kRollerPulseMs; at half spin every 120 ms.
    if (ch == wiring_.leftRollerPulse) return level(pulsePhaseNow(rollers_[0], rollers_[0].spin / kRollerPulseMs));
    if (ch == wiring_.rightRollerPulse) return level(pulsePhaseNow(rollers_[1], rollers_[1].spin / kRollerPulseMs));
    if (ch == wiring_.rollerStopIn) return rollers_[0].spin > 0 || rollers_[1].spin > 0 ? 1 : 0;
    if (ch == wiring_.speedPulse) {
        const double rate = 2 * (rollerSpeedKmh() / 3.6) / speedPulseMm_;
        return level(speedPhase_ + rate * double(now - steppedTo_));
    }
    // The start input is on for kSlipStartMs from the start of the pass, and the stop input for
    // kSlipStopMs from its end.
    if (ch == wiring_.sideslipStart) return slipT0_ >= 0 && now >= slipT0_ && now < slipT0_ + kSlipStartMs ? 1 : 0;
    if (ch == wiring_.sideslipStop) {
        const qint64 end = slipT0_ + slipDuration_;
        return slipT0_ >= 0 && now >= end && now < end + kSlipStopMs ? 1 : 0;
    }
    if (ch == wiring_.motorcyclePressDown) return axleAt(Place::MotorcycleBench) ? 1 : 0;
    return 0;
}

int32_t SimulatedLane::Sampling_(int32_t ch) {
    advance();
    if (!connected_) return 0;
    if (auto it = queued_.find(ch); it != queued_.end() && !it->second.empty()) {
        const int32_t raw = it->second.front();
        it->second.erase(it->second.begin());
        return raw;
    }
    if (const auto it = rawOverride_.find(ch); it != rawOverride_.end()) return it->second;
    return rawOf(ch, analogValue(ch));
}

void SimulatedLane::AutoSampling(int32_t start, int32_t) {
    advance();
    sampling_ = start != 0;
    // Starting clears the peaks; stopping keeps them readable through ReadBrakeMaxADLR.
    if (sampling_) peaks_.clear();
}

void SimulatedLane::Start_Motor(int32_t ch) {
    advance();
    // Switch-ons are ignored while disconnected; switch-offs in Stop_Motor and Stop_All_Motor are
    // recorded either way.
    if (connected_) switchOutput(ch, true, Source::Program, clock_->nowMs());
}

int32_t SimulatedLane::Stop_Motor(int32_t ch) {
    advance();
    switchOutput(ch, false, Source::Program, clock_->nowMs());
    return 0;
}

void SimulatedLane::Stop_All_Motor() {
    advance();
    // Iterates over a copy because switchOutput erases from on_.
    const std::set<int> was = on_;
    for (int ch : was) switchOutput(ch, false, Source::Program, clock_->nowMs());
}

int32_t SimulatedLane::ReadBrakeMaxADLR(int32_t ch) {
    advance();
    if (!connected_) return 0;
    const auto it = peaks_.find(ch);
    return it == peaks_.end() ? 0 : it->second;
}

int16_t SimulatedLane::Connect_State() { return connected_ ? 1 : 0; }
int16_t SimulatedLane::EnabledBoardTwo() { return connected_ && secondBoard_ ? 1 : 0; }

void SimulatedLane::EnabledSlipRate(int32_t roller) {
    advance();
    slipRollers_.insert(roller);
}

void SimulatedLane::RemoveSlipRate(int32_t roller) {
    advance();
    slipRollers_.erase(roller);
}

int32_t SimulatedLane::GetSpeed(int32_t ch) {
    advance();
    if (!connected_ || ch != wiring_.speedPulse) return 0;
    // Hundredths of km/h: 38.1 km/h gives 3810. Only the speed pulse channel reports a speed.
    return int32_t(std::lround(rollerSpeedKmh() * 100));
}

int32_t SimulatedLane::ReadDO(int32_t ch) {
    advance();
    return connected_ && on_.count(ch) ? 1 : 0;
}

int32_t SimulatedLane::GetAllRoller() { return connected_ ? int32_t(rollerData_.size()) : 0; }

void SimulatedLane::SetRoller(int32_t ch, int16_t diameterMm, int16_t pulsesPerTurn) {
    // Stored even while disconnected; GetAllRoller and the read-backs report 0 until the board is
    // connected.
    rollerData_[ch] = {diameterMm, pulsesPerTurn};
}

int16_t SimulatedLane::ReadRollerDia(int32_t ch) {
    const auto it = rollerData_.find(ch);
    return connected_ && it != rollerData_.end() ? it->second.first : 0;
}

int16_t SimulatedLane::ReadRollerPulse(int32_t ch) {
    const auto it = rollerData_.find(ch);
    return connected_ && it != rollerData_.end() ? it->second.second : 0;
}

// --- PedalMeter ---

bool SimulatedLane::Com_Init(const char*, int32_t) {
    pedalOpen_ = true;
    return true;
}

void SimulatedLane::Com_Close() { pedalOpen_ = false; }

int32_t SimulatedLane::Pedal_ReadCom(int32_t, int32_t mode) {
    advance();
    // Mode 0 is counted as a release and returns 0 whether or not the port was opened.
    if (mode == 0) {
        ++pedalReleases_;
        return 0;
    }
    if (!pedalOpen_) return 0;
    // Read through the pedal channel's sensor, so it matches what the analog pedal channel would
    // give.
    return rawOf(wiring_.pedal, brakeDemand() * vehicle_.pedalMaxN);
}

SimulatedLane& InstallSimulatedLane() {
    auto lane = std::make_unique<SimulatedLane>(SimulatedLane::FromChannels(State().channels));
    // Aligning needs the wiring from the channel map, so the lane is built before the calibration
    // is applied.
    lane->alignSensors(State().calibration);
    SimulatedLane& ref = *lane;
    // The pedal meter is the same object: install it by reference, the board owns it.
    InstallPedalMeterRef(&ref);
    InstallBoard(std::move(lane));
    return ref;
}

// --- LaneWaitRecorder ---

LaneWaitRecorder::LaneWaitRecorder(SimulatedLane& lane) : lane_(lane), clock_(&TheClock()) {
    // Each clock wait adds one snapshot of the outputs on at that moment.
    observer_ = clock_->addWaitObserver([this](qint64 now) { snapshots_.push_back({now, lane_.outputsOn()}); });
}

LaneWaitRecorder::~LaneWaitRecorder() {
    // Removes the observer only while the clock is still the one it was added to.
    if (clock_ == &TheClock()) clock_->removeWaitObserver(observer_);
}

bool LaneWaitRecorder::everOn(int channel) const {
    for (const auto& s : snapshots_)
        if (std::find(s.on.begin(), s.on.end(), channel) != s.on.end()) return true;
    return false;
}

std::vector<LaneWaitRecorder::Snapshot> LaneWaitRecorder::violations(
    const std::function<bool(const std::vector<int>&)>& ok) const {
    std::vector<Snapshot> out;
    // Returns, in wait order, every snapshot whose outputs the predicate rejects.
    for (const auto& s : snapshots_)
        if (!ok(s.on)) out.push_back(s);
    return out;
}

}  // namespace pellorin
