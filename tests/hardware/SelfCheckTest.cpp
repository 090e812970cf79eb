// The hardware self-check's numbered messages against a lane with faults.
#include <gtest/gtest.h>

#include "support/SimLane.h"
#include "common/Messages.h"
#include "hardware/SelfCheck.h"

namespace pellorin {
namespace {

class SelfCheckTest : public test::HardwareTest {
protected:
    // Gathers the titles of all messages shown so far, in the order they were shown.
    std::vector<QString> titles() const {
        std::vector<QString> t;
        for (const auto& m : messages.shown()) t.push_back(m.title);
        return t;
    }
};

TEST_F(SelfCheckTest, AHealthyLanePassesSilently) {
    // Self_Check returns the error codes it found; an empty list with no message means the lane
    // passed.
    EXPECT_TRUE(Self_Check().empty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(SelfCheckTest, EachFaultShowsItsNumberedMessage) {
    // Each case injects one fault through a lambda and expects exactly that one code back.
    struct Case { const char* name; std::function<void(test::HardwareTest&, SimulatedLane&)> fault; int code; };
    const Case cases[] = {
        {"left brake shorted", [](auto&, SimulatedLane& l) { l.setRaw(l.wiring().leftBrake, 4095); }, 11},
        {"pedal open", [](auto&, SimulatedLane& l) { l.setRaw(l.wiring().pedal, 0); }, 16},
        {"left load open", [](auto&, SimulatedLane& l) { l.setRaw(l.wiring().leftWeight, 3); }, 17},
        {"second sideslip saturated",
         [](auto&, SimulatedLane& l) { l.setRaw(l.wiring().tricycleSideslip, 4090); }, 23},
        {"roller pulses with the motors off",
         [](auto&, SimulatedLane& l) {
             // The pulse input is scheduled 100 ms into lane time, so it appears while the check
             // runs with every motor off.
             l.at(100, [](SimulatedLane& s) { s.setInput(s.wiring().rightRollerPulse, true); });
         },
         25},
        {"rollers reported turning", [](auto&, SimulatedLane& l) { l.setInput(l.wiring().rollerStopIn, true); }, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown and SetUp give every case a fresh lane and state, so a fault injected by one
        // case cannot reach the next.
        TearDown();
        SetUp();
        const size_t before = messages.shown().size();
        c.fault(*this, *lane);
        EXPECT_EQ(Self_Check(), std::vector<int>{c.code});
        ASSERT_EQ(messages.shown().size(), before + 1);
        const auto& shown = messages.shown().back();
        // The code is padded to three digits with zeros, so code 11 must be titled "Error code
        // 011".
        EXPECT_EQ(shown.title, QStringLiteral("Error code %1").arg(c.code, 3, 10, QLatin1Char('0')));
        EXPECT_EQ(shown.style & MbCritical, MbCritical);
        // After reporting a fault the check must leave no output switched on.
        EXPECT_TRUE(lane->outputsOn().empty());
    }
}

// A board whose output driver sticks: it reads back on whatever is switched.
class StuckOutputBoard final : public SimulatedLane {
public:
    // Channel 1 always reads back as on, whatever was commanded; every other channel reads as the
    // simulated lane does.
    int32_t ReadDO(int32_t ch) override { return ch == 1 ? 1 : SimulatedLane::ReadDO(ch); }
};

TEST_F(SelfCheckTest, AnOutputThatStaysOnIsReported) {
    StuckOutputBoard board;
    InstallBoardRef(&board);
    EXPECT_EQ(Self_Check(), std::vector<int>{24});
    ASSERT_EQ(messages.shown().size(), 1u);
    // Channel 1 is named as output 2 in the text because outputs are counted from 1 there.
    EXPECT_TRUE(messages.shown()[0].text.contains("2")) << "names the output, 1-based";
}

TEST_F(SelfCheckTest, AnUnconnectedBoardIsTheOnlyMessage) {
    lane->setConnected(false);
    // With the board disconnected the check stops at code 10: no other code is returned and no
    // other message appears.
    EXPECT_EQ(Self_Check(), std::vector<int>{10});
    EXPECT_EQ(titles(), std::vector<QString>{"Error code 010"});
}

TEST_F(SelfCheckTest, SeveralFaultsEachGetAMessageAndCancellingSkipsTheCheck) {
    lane->setRaw(lane->wiring().rightBrake, 4095);
    lane->setRaw(lane->wiring().sideslip, 0);
    // Both faults are reported in one run, codes in ascending order, each with its own message.
    EXPECT_EQ(Self_Check(), (std::vector<int>{12, 22}));
    EXPECT_EQ(titles(), (std::vector<QString>{"Error code 012", "Error code 022"}));
    // With CancelSelfCheck set, the check returns nothing and the message count stays at the two
    // from the run above.
    State().settings.CancelSelfCheck = 1;
    EXPECT_TRUE(Self_Check().empty());
    EXPECT_EQ(messages.shown().size(), 2u);
}

}  // namespace
}  // namespace pellorin
