#pragma once
// The acquisition board and the pedal meter, as the lane program calls them. The calls keep the
// names and argument forms of the board's own library; a real board driver implements Board and
// is installed with InstallBoard, the simulated lane stands in for it in tests and demo runs.
//
// Channels are 0-based board numbers; a channel of -1 (not fitted) reads 0 and switches nothing.
// No call reports a failure to its caller: a board that is not connected answers 0.
#include <cstdint>
#include <memory>

namespace pellorin {

class Board {
public:
    virtual ~Board() = default;

    // 1 while the digital input is on, 0 while it is off (the free function makes it 0 or 1).
    virtual int16_t IO_Input(int32_t channel) = 0;
    // One immediate raw AD sample of an analog channel.
    virtual int32_t Sampling_(int32_t channel) = 0;
    // (start non-zero, board 0) starts the first board's continuous sampling, (start, board
    // non-zero) both boards, (0, 0) stops it. Starting clears the held peaks.
    virtual void AutoSampling(int32_t start, int32_t board) = 0;
    // The output is switched on at once and stays on until Stop_Motor or Stop_All_Motor.
    virtual void Start_Motor(int32_t channel) = 0;
    // The output is switched off; harmless for an output that is already off. Result unused.
    virtual int32_t Stop_Motor(int32_t channel) = 0;
    // Every output of every board off.
    virtual void Stop_All_Motor() = 0;
    // The highest raw AD value of the channel since sampling was last started.
    virtual int32_t ReadBrakeMaxADLR(int32_t channel) = 0;
    // Non-zero while the board is connected and answers.
    virtual int16_t Connect_State() = 0;
    // Non-zero when the board reports a second board behind it.
    virtual int16_t EnabledBoardTwo() = 0;
    // The board's own slip supervision of a roller (0 left, 1 right, 20 and 21 two-wheeler).
    virtual void EnabledSlipRate(int32_t roller) = 0;
    virtual void RemoveSlipRate(int32_t roller) = 0;
    // The board's speed of a speed channel in hundredths of km/h (network boards).
    virtual int32_t GetSpeed(int32_t channel) = 0;
    // Non-zero while the output is on as the board sees it; 0 once the board has switched it
    // off by itself (slip supervision).
    virtual int32_t ReadDO(int32_t channel) = 0;
    // Asks the board for the roller data of every speed channel; the number of rollers it holds.
    virtual int32_t GetAllRoller() = 0;
    // Roller data the board keeps per speed channel and measures the speed from.
    virtual void SetRoller(int32_t channel, int16_t diameterMm, int16_t pulsesPerTurn) = 0;
    virtual int16_t ReadRollerDia(int32_t channel) = 0;
    virtual int16_t ReadRollerPulse(int32_t channel) = 0;
};

class PedalMeter {
public:
    virtual ~PedalMeter() = default;
    // Opens the meter's serial port; false when it cannot.
    virtual bool Com_Init(const char* port, int32_t model) = 0;
    virtual void Com_Close() = 0;
    // mode -1: the meter's current raw reading; mode 0 releases the meter. 0 when not open.
    virtual int32_t Pedal_ReadCom(int32_t model, int32_t mode) = 0;
};

// The installed board and pedal meter. Until one is installed they are a board and a meter that
// are not connected (every input and sample 0, no output ever on).
Board& TheBoard();
void InstallBoard(std::unique_ptr<Board> board);
// Installs a board the caller keeps (tests); pass nullptr to go back to the unconnected one.
void InstallBoardRef(Board* board);
PedalMeter& ThePedalMeter();
void InstallPedalMeter(std::unique_ptr<PedalMeter> meter);
void InstallPedalMeterRef(PedalMeter* meter);

// The board library's calls on the installed board.
int16_t IO_Input(int32_t channel);  // exactly 0 or 1
int32_t Sampling_(int32_t channel);
void AutoSampling(int32_t start, int32_t board);
void Start_Motor(int32_t channel);
int32_t Stop_Motor(int32_t channel);
void Stop_All_Motor();
int32_t ReadBrakeMaxADLR(int32_t channel);
int16_t Connect_State();
int16_t EnabledBoardTwo();
void EnabledSlipRate(int32_t roller);
void RemoveSlipRate(int32_t roller);
int32_t GetSpeed(int32_t channel);
int32_t ReadDO(int32_t channel);
int32_t GetAllRoller();
void SetRoller(int32_t channel, int16_t diameterMm, int16_t pulsesPerTurn);
int16_t ReadRollerDia(int32_t channel);
int16_t ReadRollerPulse(int32_t channel);
// The pedal meter's calls on the installed meter.
bool Com_Init(const char* port, int32_t model);
void Com_Close();
int32_t Pedal_ReadCom(int32_t model, int32_t mode);

}  // namespace pellorin
