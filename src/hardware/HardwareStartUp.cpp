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
    const bool zeroed = State().settings.Demo != 0 || ZeroAllChannels();
    RestartAutoSampling(false);
    return zeroed;
}

bool LoadTwoDirectionDevice() {
    SetTwoDirectionDevice(nullptr);
    if (!State().settings.TwoDirection) return false;
    auto device = std::make_unique<Cls_TwoDirection>();
    if (!device->Init()) return false;
    device->ReadOrderREV();
    SetTwoDirectionDevice(std::move(device));
    return true;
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
