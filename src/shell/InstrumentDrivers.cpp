/*
 * Creates driver objects on demand from factories kept in a process-wide map by item. Registration
 * accepts only items listed in kDriverItems. syncDrivers fills, keeps or empties each slot
 * according to inUse, and driver() reads the slots.
 */
#include "shell/InstrumentDrivers.h"

#include <QMap>
#include <exception>

#include "platform/Logs.h"

namespace pellorin {

namespace {
QMap<int, DriverFactory>& Factories() {
    static QMap<int, DriverFactory> factories;
    return factories;
}
bool IsDriverItem(int item) {
    for (int i : kDriverItems)
        if (i == item) return true;
    return false;
}
}  // namespace

void RegisterDriverFactory(int item, DriverFactory factory) {
    // Other items are silently ignored. Registering an item again replaces its factory.
    if (IsDriverItem(item)) Factories().insert(item, std::move(factory));
}

void ClearDriverFactories() { Factories().clear(); }

bool HasDriverFactory(int item) { return Factories().contains(item); }

void InstrumentDrivers::syncDrivers(const std::function<bool(int)>& inUse) {
    for (int item : kDriverItems) {
        auto& slot = drivers_[size_t(item)];
        if (!inUse(item)) {
            slot.reset();
            continue;
        }
        // A driver that already exists is kept, so settings changes don't rebuild it.
        if (slot) continue;
        const auto f = Factories().constFind(item);
        // With no factory the slot stays empty and driver() returns null.
        if (f == Factories().cend()) continue;
        // A throwing factory is logged and its slot stays empty, so the next sync tries again.
        try {
            slot = (*f)();
        } catch (const std::exception& e) {
            WriteDayLog(QStringLiteral("Driver of item %1 not made: %2").arg(item).arg(QString::fromStdString(e.what())));
        }
    }
}

QObject* InstrumentDrivers::driver(int item) const {
    // Items outside 0..9 and items without a driver both give null.
    return item >= 0 && item < int(drivers_.size()) ? drivers_[size_t(item)].get() : nullptr;
}

void InstrumentDrivers::dropAll() {
    for (auto& d : drivers_) d.reset();
}

}  // namespace pellorin
