/*
 * Provides the program's clock in two forms behind one interface: a real clock on a QElapsedTimer
 * with QTimer callbacks, and a simulated clock whose time moves only when a wait or advance pushes
 * it. TheClock creates the real one on first use. InstallClock replaces it and destroys the
 * previous clock, so a reference taken from an earlier TheClock call then dangles. Both waits
 * notify the observers first, then loop, checking stop before and after running queued Qt events.
 * The simulated clock runs scheduled callbacks in due order as it steps, so a wait also fires
 * everything that falls due inside it.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <map>

namespace pellorin {

// ---- wait observers --------------------------------------------------------------------------

int Clock::addWaitObserver(std::function<void(qint64 nowMs)> observer) {
    // Ids start at 1 and only grow, so removing one observer never changes another's id.
    const int id = nextObserver_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void Clock::removeWaitObserver(int id) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [id](const auto& o) { return o.first == id; }),
                     observers_.end());
}

void Clock::notifyWait() {
    if (observers_.empty()) return;
    const auto copy = observers_;  // an observer may remove itself
    // All observers of one notification see the same time, read once before the loop.
    const qint64 now = nowMs();
    for (const auto& o : copy)
        if (o.second) o.second(now);
}

// The base version keeps whole milliseconds; RealClock overrides it with nanosecond resolution.
double Clock::preciseMs() const { return static_cast<double>(nowMs()); }

// ---- the real clock --------------------------------------------------------------------------

namespace {

class RealClock : public Clock {
public:
    RealClock() { timer_.start(); }
    ~RealClock() override {
        // Only timers still in the map are deleted here; fired or cancelled ones were erased by
        // cancel and handed to deleteLater.
        for (auto& [id, t] : timers_) delete t;
    }
    qint64 nowMs() const override { return timer_.elapsed(); }
    double preciseMs() const override { return static_cast<double>(timer_.nsecsElapsed()) / 1e6; }
    QDateTime currentDateTime() const override { return QDateTime::currentDateTime(); }

    void wait(qint64 ms, const std::function<bool()>& stop) override {
        notifyWait();
        // A negative ms counts as zero, yet the loop still runs once, so wait(0) checks stop() and
        // processes pending events.
        const qint64 end = timer_.elapsed() + std::max<qint64>(ms, 0);
        for (;;) {
            if (stop && stop()) return;
            if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (stop && stop()) return;
            const qint64 left = end - timer_.elapsed();
            if (left <= 0) return;
            // Sleeps at most 2 ms per round, so a stop() turning true or the deadline passing is
            // seen within about 2 ms.
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 2)));
        }
    }

    int schedule(qint64 delayMs, std::function<void()> callback) override {
        const int id = nextId_++;
        auto* t = new QTimer;
        t->setSingleShot(true);
        // The timer is the connection's context, so the connection ends with it. The slot first
        // cancels its own id, dropping the fired timer from timers_ and freeing it through
        // deleteLater after the slot returns.
        QObject::connect(t, &QTimer::timeout, t, [this, id, cb = std::move(callback)] {
            cancel(id);
            if (cb) cb();
        });
        timers_[id] = t;
        // QTimer takes an int, so delays are clamped to 0..INT_MAX ms.
        t->start(static_cast<int>(std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max())));
        return id;
    }

    void cancel(int id) override {
        const auto it = timers_.find(id);
        if (it == timers_.end()) return;
        it->second->stop();
        it->second->deleteLater();
        timers_.erase(it);
    }

    bool isSimulated() const override { return false; }

private:
    QElapsedTimer timer_;
    std::map<int, QTimer*> timers_;
    int nextId_ = 1;
};

std::unique_ptr<Clock>& ClockStore() {
    static std::unique_ptr<Clock> clock;
    return clock;
}

}  // namespace

Clock& TheClock() {
    auto& c = ClockStore();
    if (!c) c = MakeRealClock();
    return *c;
}

void InstallClock(std::unique_ptr<Clock> clock) { ClockStore() = std::move(clock); }

std::unique_ptr<Clock> MakeRealClock() { return std::make_unique<RealClock>(); }

// ---- the simulated clock ---------------------------------------------------------------------

struct SimulatedClock::Pending {
    int id;
    qint64 due;
    std::function<void()> callback;
};

SimulatedClock::SimulatedClock(QDateTime start) : start_(std::move(start)) {}

SimulatedClock::~SimulatedClock() = default;

qint64 SimulatedClock::nowMs() const { return now_; }

QDateTime SimulatedClock::currentDateTime() const { return start_.addMSecs(now_); }

void SimulatedClock::wait(qint64 ms, const std::function<bool()>& stop) {
    notifyWait();
    const qint64 end = now_ + std::max<qint64>(ms, 0);
    for (;;) {
        if (stop && stop()) return;
        // Queued events (a button press, a frame delivered) run as they would in a real wait.
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (stop && stop()) return;
        if (now_ >= end) return;
        // Time moves in steps of at most step_: wait(25) with step 10 advances 10, 10, then 5,
        // checking stop() and processing events between steps.
        advance(std::min(step_, end - now_));
    }
}

int SimulatedClock::schedule(qint64 delayMs, std::function<void()> callback) {
    const int id = nextId_++;
    // A negative delay is due at once and runs on the next advance.
    pending_.push_back(std::make_unique<Pending>(Pending{id, now_ + std::max<qint64>(delayMs, 0), std::move(callback)}));
    return id;
}

void SimulatedClock::cancel(int id) {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [id](const auto& p) { return p->id == id; }),
                   pending_.end());
}

void SimulatedClock::advance(qint64 ms) {
    const qint64 target = now_ + std::max<qint64>(ms, 0);
    for (;;) {
        // The earliest due callback; among equal times the one scheduled first (lower id).
        auto best = pending_.end();
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            // Callbacks due after target stay pending for a later advance.
            if ((*it)->due > target) continue;
            if (best == pending_.end() || (*it)->due < (*best)->due ||
                ((*it)->due == (*best)->due && (*it)->id < (*best)->id))
                best = it;
        }
        if (best == pending_.end()) break;
        // Removed from pending_ before it runs, so a callback may cancel or schedule others
        // safely. The search restarts each round, so newly scheduled callbacks that fall due
        // before target also run.
        std::unique_ptr<Pending> p = std::move(*best);
        pending_.erase(best);
        // max keeps time from going backwards when a nested wait inside an earlier callback
        // already moved past this due time.
        now_ = std::max(now_, p->due);
        if (p->callback) p->callback();  // may schedule or cancel others
    }
    now_ = std::max(now_, target);  // a callback that waited itself may have gone further
}

// Steps below 1 ms become 1, so every simulated wait makes progress.
void SimulatedClock::setStep(qint64 ms) { step_ = std::max<qint64>(ms, 1); }

// ---- tick counts -----------------------------------------------------------------------------

quint32 GetTickCount() { return static_cast<quint32>(TheClock().nowMs()); }

double PreciseMs() { return TheClock().preciseMs(); }

}  // namespace pellorin
