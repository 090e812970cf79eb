#pragma once
// A whole inspection lane in software, behind the board and pedal-meter calls. It follows the
// installed clock, so under the simulated clock a test script runs the same way every time:
// a vehicle with its axle loads, brake forces, sideslip and speedometer error is driven onto the
// scales, rollers and plates, the driver presses the pedal, the rollers turn while their motors
// run, and every output switch is recorded with its time.
//
// The lane is stepped in fixed 5 ms steps of clock time when any call looks at it, so values
// depend only on the clock and the script, never on how often the program reads.
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "common/Calibration.h"
#include "common/ChannelMap.h"
#include "hardware/Board.h"

namespace pellorin {

class Clock;

class SimulatedLane : public Board, public PedalMeter {
public:
    // Which board channel is which part of the lane (0-based; -1 not fitted). Analog channels,
    // digital inputs and outputs are separate number ranges on the board.
    struct Wiring {
        // analog
        int leftBrake = 0, rightBrake = 1, leftRearBrake = 2, rightRearBrake = 3;
        int motorcycleBrake = 4, pedal = 5;
        int leftWeight = 6, rightWeight = 7, leftRearWeight = 8, rightRearWeight = 9;
        int motorcycleWeight = 10, sideslip = 11, tricycleSideslip = 12;
        // digital inputs
        int leftWheelIn = 0, rightWheelIn = 1, leftRollerPulse = 2, rightRollerPulse = 3;
        int rollerStopIn = 4, speedPulse = 5, sideslipStart = 6, sideslipStop = 7;
        int motorcyclePressDown = 8;
        // outputs
        int leftBrakeMotor = 0, rightBrakeMotor = 1, leftRollerReverse = 3, rightRollerReverse = 4;
        int liftUp = 5, liftDown = 6, leftSuspensionMotor = 7, rightSuspensionMotor = 8;
        int motorcycleMotor = 9;
    };

    // How an analog sensor answers: raw = zeroRaw + value / unitsPerRaw, held within 0..4095.
    struct Sensor {
        double zeroRaw = 200;
        double unitsPerRaw = 1;
    };

    struct Axle {
        double leftLoadKg = 0, rightLoadKg = 0;
        double leftBrakeN = 0, rightBrakeN = 0;        // at full pedal
        double leftHandBrakeN = 0, rightHandBrakeN = 0;  // at full lever
        double dragN = 0;                               // per wheel while the rollers turn
        double sideslip = 0;                            // m/km, signed
        double leftSuspensionPct = 0, rightSuspensionPct = 0;  // lowest dynamic load in % of static
    };
    struct Vehicle {
        std::vector<Axle> axles;          // axle 1 first
        double speedometerErrorPct = 0;   // indicated = true x (1 + error / 100)
        double pedalMaxN = 400;           // pedal force at full pedal
        double tyreGrip = 0.8;            // wheel locks (rollers slip) above grip x load x 9.81 N
    };

    // Where an axle stands; each place holds at most one axle.
    enum class Place { Scales, BrakeRollers, SideslipPlate, SpeedRollers, SuspensionPlates,
                       RearPlates, MotorcycleBench };

    // Who switched an output.
    enum class Source { Program, Board };
    struct OutputEvent {
        qint64 atMs;
        int channel;
        bool on;
        Source source;
    };

    SimulatedLane();
    explicit SimulatedLane(const Wiring& wiring);
    // The lane wired as the channel map says, and the other way round (tests write the
    // simulated wiring into State().channels).
    static Wiring FromChannels(const ChannelMap& channels);
    static void ToChannels(const Wiring& wiring, ChannelMap& channels);
    // Sensors that answer the way the calibration reads them: units per raw step = the factor
    // of each table's point 1 (where the table has one), zero raw kept.
    void alignSensors(const Calibration& calibration);
    ~SimulatedLane() override;

    const Wiring& wiring() const { return wiring_; }
    void setSensor(int analogChannel, Sensor sensor);
    Sensor sensor(int analogChannel) const;

    // --- the vehicle and what the driver and operator do ---
    void setVehicle(const Vehicle& vehicle);
    const Vehicle& vehicle() const { return vehicle_; }
    // Puts an axle (1-based) on a place at once; 0 clears the place.
    void placeAxle(Place place, int axle);
    int axleAt(Place place) const;
    void clearLane();
    // The driver presses the pedal to fraction (0..1) of full over rampMs; handbrake uses the
    // lever forces instead.
    void pressBrake(double fraction, int rampMs = 1000, bool handbrake = false);
    void releaseBrake(int rampMs = 0);
    double brakeDemand();
    // The axle rolls over the sideslip plate in durationMs: start input at once (100 ms), the
    // plate follows the axle's sideslip, the stop input comes on as the axle leaves (200 ms).
    void driveOverSideslip(int axle, int durationMs = 1500);
    // The driver holds the speedometer at indicatedKmh (reached over rampMs); 0 stops.
    void driveAtIndicated(double indicatedKmh, int rampMs = 2000);
    double rollerSpeedKmh();  // true speed of the speed rollers
    // An action of the script at clock time now + delayMs.
    void at(qint64 delayMs, std::function<void(SimulatedLane&)> action);

    // --- direct control of single channels (overrides the lane model until cleared) ---
    void setInput(int channel, bool on);
    void clearInput(int channel);
    void setRaw(int analogChannel, int32_t raw);
    void clearRaw(int analogChannel);
    // The next Sampling_ calls of the channel answer these values first, in order.
    void queueSamples(int analogChannel, const std::vector<int32_t>& raws);
    void setConnected(bool connected) { connected_ = connected; }
    void setSecondBoard(bool present) { secondBoard_ = present; }
    bool sampling() const { return sampling_; }
    bool slipSupervised(int roller) const { return slipRollers_.count(roller) != 0; }
    // Pedal meter on its serial port.
    bool pedalMeterOpen() const { return pedalOpen_; }
    int pedalReleases() const { return pedalReleases_; }

    // --- the record of outputs ---
    bool outputOn(int channel);
    std::vector<int> outputsOn();  // ascending
    const std::vector<OutputEvent>& outputHistory();
    std::vector<OutputEvent> outputEvents(int channel);
    // Milliseconds the output has been on in total up to now.
    qint64 outputOnMs(int channel);
    // Lift and clamps as their outputs left them.
    bool liftIsUp();

    // --- Board ---
    int16_t IO_Input(int32_t channel) override;
    int32_t Sampling_(int32_t channel) override;
    void AutoSampling(int32_t start, int32_t board) override;
    void Start_Motor(int32_t channel) override;
    int32_t Stop_Motor(int32_t channel) override;
    void Stop_All_Motor() override;
    int32_t ReadBrakeMaxADLR(int32_t channel) override;
    int16_t Connect_State() override;
    int16_t EnabledBoardTwo() override;
    void EnabledSlipRate(int32_t roller) override;
    void RemoveSlipRate(int32_t roller) override;
    int32_t GetSpeed(int32_t channel) override;
    int32_t ReadDO(int32_t channel) override;
    int32_t GetAllRoller() override;
    void SetRoller(int32_t channel, int16_t diameterMm, int16_t pulsesPerTurn) override;
    int16_t ReadRollerDia(int32_t channel) override;
    int16_t ReadRollerPulse(int32_t channel) override;
    // --- PedalMeter ---
    bool Com_Init(const char* port, int32_t model) override;
    void Com_Close() override;
    int32_t Pedal_ReadCom(int32_t model, int32_t mode) override;

    // Millimetres of speed-roller circumference per pulse of the speed input (as the calibration's
    // "Speed FB"); level changes come at twice the pulse rate. Under the simulated clock the speed
    // readers poll once a millisecond, so keep changes slower than that: km/h below 1.8 x mm.
    void setSpeedPulseMm(double mm) { speedPulseMm_ = mm > 0 ? mm : 1; }
    static constexpr qint64 kStepMs = 5;

private:
    struct Roller {
        int motorOutput = -1, reverseOutput = -1;
        int slipRoller = 0;
        bool left = true;
        double spin = 0;    // 0 standing .. 1 full test speed
        double phase = 0;   // pulse phase (level changes)
    };
    void advance();
    void step(qint64 t);
    void switchOutput(int channel, bool on, Source source, qint64 t);
    double analogValue(int channel);
    int32_t rawOf(int channel, double value) const;
    double pulsePhaseNow(const Roller& r, double ratePerMs) const;
    const Axle* axle(int number) const;
    double wheelForce(const Roller& r);
    double suspensionLoad(bool left);

    Wiring wiring_;
    Vehicle vehicle_;
    Clock* clock_;
    qint64 steppedTo_ = 0;
    std::map<int, Sensor> sensors_;
    std::map<Place, int> places_;
    std::map<int, bool> inputOverride_;
    std::map<int, int32_t> rawOverride_;
    std::map<int, std::vector<int32_t>> queued_;
    std::set<int> on_;
    std::vector<OutputEvent> history_;
    std::map<int, int32_t> peaks_;
    std::set<int> slipRollers_;
    std::map<int, std::pair<int16_t, int16_t>> rollerData_;
    std::vector<int> scheduled_;
    bool connected_ = true;
    bool secondBoard_ = false;
    bool sampling_ = false;
    bool pedalOpen_ = false;
    int pedalReleases_ = 0;
    // pedal ramp
    double demandFrom_ = 0, demandTo_ = 0;
    qint64 demandT0_ = 0, demandRamp_ = 0;
    bool handbrake_ = false;
    // sideslip pass
    int slipAxle_ = 0;
    qint64 slipT0_ = -1, slipDuration_ = 0;
    // speed rollers
    double speedFrom_ = 0, speedTo_ = 0;
    qint64 speedT0_ = 0, speedRamp_ = 0;
    double speedPhase_ = 0;
    double speedPulseMm_ = 10;
    // brake rollers (left, right) and the two-wheeler roller
    Roller rollers_[3];
    // suspension: time the plate motor last went off (-1 never), per side
    qint64 suspOff_[2] = {-1, -1};
};

// A lane wired as State().channels, its sensors read back through State().calibration, installed
// as the board and the pedal meter (demo runs). It stays installed until replaced.
SimulatedLane& InstallSimulatedLane();

// Records the outputs that are on at every wait of the clock: tests check that a procedure
// never waits with a motor on where it must not, and ends with everything off.
class LaneWaitRecorder {
public:
    explicit LaneWaitRecorder(SimulatedLane& lane);
    ~LaneWaitRecorder();
    struct Snapshot {
        qint64 atMs;
        std::vector<int> on;
    };
    const std::vector<Snapshot>& snapshots() const { return snapshots_; }
    // True when the output was on at any recorded wait.
    bool everOn(int channel) const;
    // Waits at which the predicate on the outputs then on was false.
    std::vector<Snapshot> violations(const std::function<bool(const std::vector<int>&)>& ok) const;

private:
    SimulatedLane& lane_;
    Clock* clock_;
    int observer_;
    std::vector<Snapshot> snapshots_;
};

}  // namespace pellorin
