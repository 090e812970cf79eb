#pragma once
// The one clock of the program. Every wait, tick count and time stamp goes through it, so a
// simulated clock can run a whole vehicle test at once and the same way every time.
#include <QDateTime>
#include <functional>
#include <memory>
#include <vector>

namespace pellorin {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock started (monotonic).
    virtual qint64 nowMs() const = 0;
    // The same time with fractions of a millisecond (the high-resolution counter).
    virtual double preciseMs() const;
    // Wall-clock date and time, for logs, file names and test numbers.
    virtual QDateTime currentDateTime() const = 0;
    // Waits ms, returning early when stop() turns true. The real clock lets events run; the
    // simulated clock advances time at once, running scheduled callbacks due on the way.
    virtual void wait(qint64 ms, const std::function<bool()>& stop) = 0;
    // A callback at nowMs() + delayMs on this clock's timeline (simulated hardware, timers that
    // must follow simulated time). Returns an id for cancel().
    virtual int schedule(qint64 delayMs, std::function<void()> callback) = 0;
    virtual void cancel(int id) = 0;
    virtual bool isSimulated() const = 0;

    // Observers called at every wait (a test can check the lane's outputs there).
    int addWaitObserver(std::function<void(qint64 nowMs)> observer);
    void removeWaitObserver(int id);

protected:
    void notifyWait();

private:
    std::vector<std::pair<int, std::function<void(qint64)>>> observers_;
    int nextObserver_ = 1;
};

// The installed clock (the real one unless a test or the demo installed another).
Clock& TheClock();
void InstallClock(std::unique_ptr<Clock> clock);
std::unique_ptr<Clock> MakeRealClock();

class SimulatedClock : public Clock {
public:
    explicit SimulatedClock(QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(8, 0)));
    ~SimulatedClock() override;
    qint64 nowMs() const override;
    QDateTime currentDateTime() const override;
    void wait(qint64 ms, const std::function<bool()>& stop) override;
    int schedule(qint64 delayMs, std::function<void()> callback) override;
    void cancel(int id) override;
    bool isSimulated() const override { return true; }
    // Moves time on, running callbacks due on the way, in time order.
    void advance(qint64 ms);
    // Granularity of a simulated wait: stop() is checked at least this often (ms).
    void setStep(qint64 ms);

private:
    struct Pending;
    QDateTime start_;
    qint64 now_ = 0;
    qint64 step_ = 10;
    int nextId_ = 1;
    std::vector<std::unique_ptr<Pending>> pending_;
};

// Windows-style tick count (ms) and a high-resolution counter (ms, fractional).
quint32 GetTickCount();
double PreciseMs();

}  // namespace pellorin
