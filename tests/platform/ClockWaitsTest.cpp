// Waits on both clocks: abort ends them early, events run, simulated callbacks fire in order.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/SharedState.h"
#include "common/Waits.h"
#include "platform/Clock.h"
#include "Printers.h"
#include "support/TestEnvironment.h"

namespace pellorin {
namespace {

// The base setup leaves the simulated clock in place, as the first assertion below checks.
class SimulatedWaitTest : public test::LaneTest {};

TEST_F(SimulatedWaitTest, DelayAdvancesTimeAtOnceAndAbortEndsIt) {
    ASSERT_TRUE(TheClock().isSimulated());
    const qint64 t0 = TheClock().nowMs();
    // On the simulated clock, Delay moves time forward by exactly the delay without sleeping.
    Delay(1500);
    EXPECT_EQ(TheClock().nowMs() - t0, 1500);
    EXPECT_EQ(simulatedClock().currentDateTime(), QDateTime(QDate(2026, 1, 5), QTime(8, 0, 1, 500)));

    // The callback fires at 300 ms inside the 60000 ms wait. Delay then ends within 10 ms and
    // returns normally instead of throwing.
    TheClock().schedule(300, [] { State().results.AbortTest = true; });
    const qint64 t1 = TheClock().nowMs();
    Delay(60000);
    EXPECT_TRUE(State().results.AbortTest);  // set, and Delay returned normally
    EXPECT_GE(TheClock().nowMs() - t1, 300);
    EXPECT_LE(TheClock().nowMs() - t1, 310);  // within one step of the abort

    const qint64 t2 = TheClock().nowMs();
    // Once AbortTest is set, both waits return at once. CheckAbort is the call that throws
    // Error119, and it stops throwing when the flag is cleared.
    Delay(1000);
    DelayPrecise(1000);
    EXPECT_EQ(TheClock().nowMs(), t2);  // already aborted: no time passes
    EXPECT_THROW(CheckAbort(), Error119);
    State().results.AbortTest = false;
    EXPECT_NO_THROW(CheckAbort());
}

// Callbacks run at their due times in time order, with ties in the order they were scheduled (b
// before c at 50). A callback scheduled by another runs within the same wait, a cancelled one
// never runs, and one due after the wait waits for a later Delay.
TEST_F(SimulatedWaitTest, ScheduledCallbacksFireInTimeOrder) {
    std::vector<std::string> fired;
    TheClock().schedule(50, [&] { fired.push_back("b@" + std::to_string(TheClock().nowMs())); });
    TheClock().schedule(20, [&] {
        fired.push_back("a@" + std::to_string(TheClock().nowMs()));
        // A callback may schedule more, due inside the same wait.
        TheClock().schedule(5, [&] { fired.push_back("a2@" + std::to_string(TheClock().nowMs())); });
    });
    TheClock().schedule(50, [&] { fired.push_back("c@" + std::to_string(TheClock().nowMs())); });
    const int dropped = TheClock().schedule(30, [&] { fired.push_back("dropped"); });
    TheClock().schedule(500, [&] { fired.push_back("late"); });
    TheClock().cancel(dropped);
    Delay(100);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@20", "a2@25", "b@50", "c@50"}));
    Delay(400);
    EXPECT_EQ(fired.back(), "late");
}

// While registered, the observer receives the time at which each wait begins: 0 for Delay(10) and
// 10 for DelayPrecise. Qt events queued before a simulated wait are processed during it.
TEST_F(SimulatedWaitTest, ObserversSeeEveryWaitAndQueuedEventsRun) {
    std::vector<qint64> seen;
    const int id = TheClock().addWaitObserver([&](qint64 now) { seen.push_back(now); });
    bool queued = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { queued = true; }, Qt::QueuedConnection);
    Delay(10);
    EXPECT_TRUE(queued);
    DelayPrecise(2.5);
    // 10 ms plus 2.5 ms rounds up to 13.
    EXPECT_EQ(TheClock().nowMs(), 13);  // a fraction rounds up on the simulated clock
    TheClock().removeWaitObserver(id);
    Delay(10);
    EXPECT_EQ(seen, (std::vector<qint64>{0, 10}));
}

// Swaps in the real clock after the base setup, so these waits really sleep.
class RealWaitTest : public test::LaneTest {
protected:
    void SetUp() override {
        LaneTest::SetUp();
        InstallClock(MakeRealClock());
    }
};

// A real Delay runs the Qt event loop, so a 5 ms timer fires inside a 60 ms wait. An abort set
// from a timer ends a 20 s Delay or DelayPrecise far earlier.
TEST_F(RealWaitTest, DelayRunsEventsAndEndsEarlyOnAbort) {
    ASSERT_FALSE(TheClock().isSimulated());
    bool timerRan = false;
    QTimer::singleShot(5, [&] { timerRan = true; });
    Delay(60);
    EXPECT_TRUE(timerRan);

    // A real timer sets the abort during a long wait; the wait must end long before its time.
    QTimer::singleShot(20, [] { State().results.AbortTest = true; });
    QElapsedTimer elapsed;
    elapsed.start();
    Delay(20000);
    EXPECT_TRUE(State().results.AbortTest);
    EXPECT_LT(elapsed.elapsed(), 10000);

    State().results.AbortTest = false;
    QTimer::singleShot(20, [] { State().results.AbortTest = true; });
    elapsed.restart();
    DelayPrecise(20000.5);
    EXPECT_LT(elapsed.elapsed(), 10000);
}

// schedule and cancel work on the real clock too. PreciseMs gives fractional milliseconds, and a
// real Delay(2) lasts at least 2 ms.
TEST_F(RealWaitTest, ScheduleAndCancelOnTheRealClock) {
    int fired = 0;
    TheClock().schedule(5, [&] { fired += 1; });
    const int dropped = TheClock().schedule(5, [&] { fired += 10; });
    TheClock().cancel(dropped);
    Delay(50);
    EXPECT_EQ(fired, 1);
    const double before = PreciseMs();
    Delay(2);
    EXPECT_GE(PreciseMs() - before, 2.0);
}

}  // namespace
}  // namespace pellorin
