#include "hardware/HardwareStartUp.h"

#include <memory>

#include "common/SharedState.h"
#include "hardware/Board.h"
#include "hardware/Channels.h"
#include "hardware/ClsDEMO.h"
#include "hardware/TwoDirection.h"
#include "platform/Clock.h"

namespace pellorin {

bool ZeroAndStartSampling() {
    // In demo mode the simulated lane is the board, and its channels have zeros like a real one.
    const bool zeroed = ZeroAllChannels();
    RestartAutoSampling(false);
    return zeroed;
}

bool LoadTwoDirectionDevice() {
    SetTwoDirectionDevice(nullptr);
    if (!State().settings.TwoDirection) return false;
    auto device = std::make_unique<Cls_TwoDirection>();
    const bool read = device->Init();
    if (read) device->ReadOrderREV();
    // Without its files the bench stays unwired (every channel -1), so nothing on the lane's own
    // channels moves in its place.
    SetTwoDirectionDevice(std::move(device));
    return read;
}

bool LoadDemoData() {
    SetDemoData(nullptr);
    State().settings.DemoFilesPresent = ClsDEMO::DemoFilesPresent();
    if (State().settings.Demo == 0 || !State().settings.DemoFilesPresent) return false;
    auto demo = std::make_unique<ClsDEMO>(quint32(TheClock().currentDateTime().toMSecsSinceEpoch()));
    if (!demo->Init()) return false;
    SetDemoData(std::move(demo));
    return true;
}

}  // namespace pellorin
