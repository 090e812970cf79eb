/*
 * One Board and one PedalMeter are installed at a time in a function-local static. Until a real
 * one is installed, or after nullptr, the calls go to unconnected objects that answer 0.
 * InstallBoard and InstallPedalMeter take ownership; the Ref forms only point at the caller's
 * object. The free functions forward to the installed objects and return 0 without calling them
 * for any negative channel.
 */
#include "hardware/Board.h"

namespace pellorin {

namespace {

// The board when none is fitted: not connected, nothing on.
class UnconnectedBoard final : public Board {
public:
    // Every read answers 0 and every command does nothing.
    int16_t IO_Input(int32_t) override { return 0; }
    int32_t Sampling_(int32_t) override { return 0; }
    void AutoSampling(int32_t, int32_t) override {}
    void Start_Motor(int32_t) override {}
    int32_t Stop_Motor(int32_t) override { return 0; }
    void Stop_All_Motor() override {}
    int32_t ReadBrakeMaxADLR(int32_t) override { return 0; }
    int16_t Connect_State() override { return 0; }
    int16_t EnabledBoardTwo() override { return 0; }
    void EnabledSlipRate(int32_t) override {}
    void RemoveSlipRate(int32_t) override {}
    int32_t GetSpeed(int32_t) override { return 0; }
    int32_t ReadDO(int32_t) override { return 0; }
    int32_t GetAllRoller() override { return 0; }
    void SetRoller(int32_t, int16_t, int16_t) override {}
    int16_t ReadRollerDia(int32_t) override { return 0; }
    int16_t ReadRollerPulse(int32_t) override { return 0; }
};

class UnconnectedMeter final : public PedalMeter {
public:
    bool Com_Init(const char*, int32_t) override { return false; }
    void Com_Close() override {}
    int32_t Pedal_ReadCom(int32_t, int32_t) override { return 0; }
};

// The unconnected objects are declared before the owned pointers, so they are destroyed after them
// and stay valid while the owned board and meter go.
struct Installed {
    // At exit the owned board goes last and must find itself no longer installed.
    ~Installed() {
        board = &unconnectedBoard;
        meter = &unconnectedMeter;
    }
    UnconnectedBoard unconnectedBoard;
    UnconnectedMeter unconnectedMeter;
    std::unique_ptr<Board> ownedBoard;
    std::unique_ptr<PedalMeter> ownedMeter;
    Board* board = &unconnectedBoard;
    PedalMeter* meter = &unconnectedMeter;
};

// Made on first use; every install and call goes through it.
Installed& Slot() {
    static Installed installed;
    return installed;
}

}  // namespace

Board& TheBoard() { return *Slot().board; }

// The old board is uninstalled before it is destroyed, so its destructor never sees itself in
// place (a board may uninstall itself there).
void InstallBoard(std::unique_ptr<Board> board) {
    auto& s = Slot();
    // The owned board is moved out first so it is not reachable through ownedBoard while being
    // destroyed.
    std::unique_ptr<Board> old = std::move(s.ownedBoard);
    s.board = &s.unconnectedBoard;
    old.reset();
    s.ownedBoard = std::move(board);
    // A null board leaves the unconnected one in place.
    s.board = s.ownedBoard ? s.ownedBoard.get() : &s.unconnectedBoard;
}

void InstallBoardRef(Board* board) {
    auto& s = Slot();
    // The pointer is changed first; a previously owned board is destroyed at the end of this call
    // unless it is the board passed in.
    s.board = board ? board : &s.unconnectedBoard;
    std::unique_ptr<Board> old = std::move(s.ownedBoard);
    // Passing the owned board itself keeps its ownership, so it is not destroyed under its own
    // pointer.
    if (old.get() == board) s.ownedBoard = std::move(old);  // the same board, kept
}

PedalMeter& ThePedalMeter() { return *Slot().meter; }

void InstallPedalMeter(std::unique_ptr<PedalMeter> meter) {
    auto& s = Slot();
    // Same order as InstallBoard: uninstall, destroy the old meter, then install.
    std::unique_ptr<PedalMeter> old = std::move(s.ownedMeter);
    s.meter = &s.unconnectedMeter;
    old.reset();
    s.ownedMeter = std::move(meter);
    s.meter = s.ownedMeter ? s.ownedMeter.get() : &s.unconnectedMeter;
}

void InstallPedalMeterRef(PedalMeter* meter) {
    auto& s = Slot();
    s.meter = meter ? meter : &s.unconnectedMeter;
    std::unique_ptr<PedalMeter> old = std::move(s.ownedMeter);
    // The same meter passed again stays owned; any other owned meter is destroyed on return.
    if (old.get() == meter) s.ownedMeter = std::move(old);
}

// A channel of -1 is an input or output that is not fitted.
int16_t IO_Input(int32_t channel) { return channel >= 0 && TheBoard().IO_Input(channel) != 0 ? 1 : 0; }
// Any negative channel, not only -1, reads 0 without asking the board.
int32_t Sampling_(int32_t channel) { return channel >= 0 ? TheBoard().Sampling_(channel) : 0; }
// Not channel-guarded: the arguments go to the board unchanged.
void AutoSampling(int32_t start, int32_t board) { TheBoard().AutoSampling(start, board); }
void Start_Motor(int32_t channel) {
    if (channel >= 0) TheBoard().Start_Motor(channel);
}
int32_t Stop_Motor(int32_t channel) { return channel >= 0 ? TheBoard().Stop_Motor(channel) : 0; }
void Stop_All_Motor() { TheBoard().Stop_All_Motor(); }
int32_t ReadBrakeMaxADLR(int32_t channel) {
    return channel >= 0 ? TheBoard().ReadBrakeMaxADLR(channel) : 0;
}
int16_t Connect_State() { return TheBoard().Connect_State(); }
int16_t EnabledBoardTwo() { return TheBoard().EnabledBoardTwo(); }
// Roller numbers are passed unchecked.
void EnabledSlipRate(int32_t roller) { TheBoard().EnabledSlipRate(roller); }
void RemoveSlipRate(int32_t roller) { TheBoard().RemoveSlipRate(roller); }
int32_t GetSpeed(int32_t channel) { return channel >= 0 ? TheBoard().GetSpeed(channel) : 0; }
int32_t ReadDO(int32_t channel) { return channel >= 0 ? TheBoard().ReadDO(channel) : 0; }
int32_t GetAllRoller() { return TheBoard().GetAllRoller(); }
void SetRoller(int32_t channel, int16_t diameterMm, int16_t pulsesPerTurn) {
    if (channel >= 0) TheBoard().SetRoller(channel, diameterMm, pulsesPerTurn);
}
int16_t ReadRollerDia(int32_t channel) { return channel >= 0 ? TheBoard().ReadRollerDia(channel) : 0; }
int16_t ReadRollerPulse(int32_t channel) {
    return channel >= 0 ? TheBoard().ReadRollerPulse(channel) : 0;
}
// The port and model go to the meter unchanged; 0 and false answers come from the unconnected
// meter.
bool Com_Init(const char* port, int32_t model) { return ThePedalMeter().Com_Init(port, model); }
void Com_Close() { ThePedalMeter().Com_Close(); }
int32_t Pedal_ReadCom(int32_t model, int32_t mode) { return ThePedalMeter().Pedal_ReadCom(model, mode); }

}  // namespace pellorin
