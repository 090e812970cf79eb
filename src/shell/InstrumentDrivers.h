#pragma once
// The instrument driver objects of the main screen: HeadLightDriver (item 5), ExhaustGasDriver
// (6), SmokeDriver (7) and SoundLevelDriver (9). A driver family plugs in here with one factory
// per item, registered once at program start (RegisterDriverFactory, called from the entry).
// On each activation the main screen calls syncDrivers: a station newly in use gets its driver
// (the factory sets maker, model, ports and limits from the settings), a station no longer in
// use loses it, and an existing driver is left as it is.
#include <QObject>
#include <array>
#include <functional>
#include <memory>

namespace pellorin {

// Items that have an instrument driver.
constexpr std::array<int, 4> kDriverItems = {5, 6, 7, 9};

using DriverFactory = std::function<std::unique_ptr<QObject>()>;
void RegisterDriverFactory(int item, DriverFactory factory);
void ClearDriverFactories();
bool HasDriverFactory(int item);

class InstrumentDrivers {
public:
    // inUse(item): the station is enabled in UseEquipment.
    void syncDrivers(const std::function<bool(int item)>& inUse);
    QObject* driver(int item) const;
    void dropAll();

    QObject* HeadLightDriver() const { return driver(5); }
    QObject* ExhaustGasDriver() const { return driver(6); }
    QObject* SmokeDriver() const { return driver(7); }
    QObject* SoundLevelDriver() const { return driver(9); }

private:
    std::array<std::unique_ptr<QObject>, 10> drivers_;
};

}  // namespace pellorin
