// The item request to the lane system, against the stand-in on a real command file.
#include <QFile>

#include "LaneFixture.h"
#include "platform/Clock.h"
#include "results/LaneCommand.h"
#include "support/LaneSystemStandIn.h"

namespace pellorin::test {
namespace {

using Answer = ItemRequestAnswer;

// One scripted reply, with the answer expected and the simulated time the request should take. An
// empty reply flag means the lane system never answers.
struct TimingCase {
    const char* name;
    LaneSystemStandIn::Reply reply;
    Answer expected;
    qint64 elapsedMs;  // the lane polls at 0, 300, ..., 3000 ms; the stand-in sees the request at 50 ms
};

class RequestTiming : public LaneLinkTest, public ::testing::WithParamInterface<TimingCase> {};

// Each case checks the answer and the time spent. It also checks that exactly one request went out
// with the item and tag given, and that Flag ends as "Lock".
TEST_P(RequestTiming, AnswerIsTakenAtThePollThatSeesIt) {
    const TimingCase& c = GetParam();
    LaneSystemStandIn lane;
    lane.script({c.reply});
    const qint64 start = TheClock().nowMs();

    EXPECT_EQ(RequestItemTest("BRAKE", "2"), c.expected);

    EXPECT_EQ(TheClock().nowMs() - start, c.elapsedMs);
    ASSERT_EQ(lane.requests().size(), 1u);
    EXPECT_EQ(lane.requests()[0].item, "BRAKE");
    EXPECT_EQ(lane.requests()[0].tag, "2");
    // Answered or not, the request is withdrawn so the next one can go out.
    EXPECT_EQ(command("Flag"), "Lock");
}

// The replies are placed around the 300 ms poll grid, with the request seen at 50 ms. A reply
// ready by 300 is taken at 300, and one ready before 600 is taken at 600. A reply at 2900 still
// makes the last poll at 3000, while one at 3000 misses it and counts as no answer. A reply of "2"
// means test, "1" means skip.
INSTANTIATE_TEST_SUITE_P(Polls, RequestTiming,
                         ::testing::Values(TimingCase{"SecondPoll", {"2", 100}, Answer::Test, 300},
                                           TimingCase{"ThirdPoll", {"2", 500}, Answer::Test, 600},
                                           TimingCase{"NotNowOnThirdPoll", {"1", 500}, Answer::Skip, 600},
                                           TimingCase{"EleventhPoll", {"2", 2900}, Answer::Test, 3000},
                                           TimingCase{"TooLate", {"2", 3000}, Answer::NoAnswer, 3000},
                                           TimingCase{"Silent", {"", 0}, Answer::NoAnswer, 3000}),
                         [](const ::testing::TestParamInfo<TimingCase>& p) {
                             // The case name becomes the test name, so a failure names its poll.
                             return std::string(p.param.name);
                         });

// A "2" left in Current Item Flag by the previous item is cleared to "0". Because of that, it
// cannot be taken as this item's answer, and the lane object sees Flag "1" exactly once.
TEST_F(LaneLinkTest, RequestWritesTheItemAndTagBeforeRaisingTheFlag) {
    setCommand("Current Item Flag", "2");  // a stale answer of the last item must not count
    LaneSystemStandIn lane;
    lane.script({{"", 0}});
    EXPECT_EQ(RequestItemTest("HEADLIGHT", "1"), Answer::NoAnswer);
    EXPECT_EQ(command("Current Test Item"), "HEADLIGHT");
    EXPECT_EQ(command("Item Tag"), "1");
    EXPECT_EQ(command("Current Item Flag"), "0");
    EXPECT_EQ(lane.flagsSeen(), std::vector<QString>{"1"});
}

// BRAKE with tag 1 maps to the code "BF", which is listed, so the answer is Skip at once with no
// time spent. Tag 2 maps to "BR", which is not listed, so the request is polled against the silent
// fallback.
TEST_F(LaneLinkTest, ItemAlreadyTestedByTheLaneSystemNeedsNoAnswer) {
    setCommand("testeditems", "BF,SF");
    LaneSystemStandIn lane;
    lane.setFallback({"", 0});
    const qint64 start = TheClock().nowMs();
    EXPECT_EQ(RequestItemTest("BRAKE", "1"), Answer::Skip);
    EXPECT_EQ(TheClock().nowMs() - start, 0);
    EXPECT_EQ(RequestItemTest("BRAKE", "2"), Answer::NoAnswer);  // "BR" is not in the list: it waits
}

// Without a command file the request returns at once, and it does not create the file.
TEST_F(LaneLinkTest, MissingCommandFileLeavesTheItemUntestedAtOnce) {
    QFile::remove(programDir() + "/TestData/Command.ot");
    const qint64 start = TheClock().nowMs();
    EXPECT_EQ(RequestItemTest("SIDESLIP", "1"), Answer::NoAnswer);
    EXPECT_EQ(TheClock().nowMs() - start, 0);
    EXPECT_FALSE(QFile::exists(programDir() + "/TestData/Command.ot"));
}

// With the link off, every item is tested and the command file is not touched, so Flag "3" stays.
TEST_F(LaneLinkTest, WithoutTheLaneLinkEveryItemIsTested) {
    State().settings.LaneSystemLink = false;
    setCommand("Flag", "3");
    EXPECT_EQ(RequestItemTest("BRAKE", "1"), Answer::Test);
    EXPECT_EQ(command("Flag"), "3");
}

// Flag "3" means the lane system still holds the file, and the request waits for "Lock" before
// writing. The lane object sees "3" at 50 ms and hands back 700 ms later, so the request cannot
// appear before 750 ms.
TEST_F(LaneLinkTest, WaitsForTheHandBackBeforeAsking) {
    setCommand("Flag", "3");
    LaneSystemStandIn lane;
    lane.setHandBack(true, 700);
    EXPECT_EQ(RequestItemTest("SPEEDOMETER", "1"), Answer::Test);
    ASSERT_EQ(lane.requests().size(), 1u);
    EXPECT_GE(lane.requests()[0].atMs, 750);  // "3" seen at 50 ms, "Lock" written at 750 ms
}

// When the lane system never hands back, the wait gives up after kLockWaitPolls polls of
// kHandshakePollMs each. No request is sent, and Flag "3" is left as it was.
TEST_F(LaneLinkTest, LaneSystemThatNeverHandsBackEndsTheWait) {
    setCommand("Flag", "3");
    LaneSystemStandIn lane;
    lane.setHandBack(false);
    const qint64 start = TheClock().nowMs();
    EXPECT_EQ(RequestItemTest("SMOKE", "1"), Answer::NoAnswer);
    EXPECT_EQ(TheClock().nowMs() - start, qint64(kLockWaitPolls) * kHandshakePollMs);
    EXPECT_TRUE(lane.requests().empty());
    EXPECT_EQ(command("Flag"), "3");
}

// An abort set at 400 ms ends both the hand-back wait (Flag "3") and the answer wait (Flag "Lock")
// by 600 ms. AbortTest is cleared at the start of each pass so that the second pass can wait at
// all.
TEST_F(LaneLinkTest, AbortEndsEveryWait) {
    for (const char* flag : {"3", "Lock"}) {
        SCOPED_TRACE(flag);
        State().results.AbortTest = false;
        setCommand("Flag", flag);
        LaneSystemStandIn lane;
        lane.setHandBack(false);
        lane.setFallback({"", 0});
        const int id = TheClock().schedule(400, [] { State().results.AbortTest = true; });
        const qint64 start = TheClock().nowMs();
        EXPECT_EQ(RequestItemTest("SOUNDLEVEL", "1"), Answer::NoAnswer);
        EXPECT_LE(TheClock().nowMs() - start, 600);
        // Cancelling keeps a callback that has not yet fired out of the next pass.
        TheClock().cancel(id);
    }
}

// The order of one vehicle: the lane system answers "not now" for axle 1 and "test" for axle 2;
// the second request must go out at once, not wait for a hand-back after the unanswered turn.
TEST_F(LaneLinkTest, ConsecutiveRequestsEachGetTheirAnswer) {
    LaneSystemStandIn lane;
    // Scripted replies are used in request order: skip, test, none, test.
    lane.script({{"1", 0}, {"2", 0}, {"", 0}, {"2", 0}});
    EXPECT_EQ(RequestItemTest("BRAKE", "1"), Answer::Skip);
    const qint64 second = TheClock().nowMs();
    EXPECT_EQ(RequestItemTest("BRAKE", "2"), Answer::Test);
    // The first request set Flag back to "Lock", so the second goes out without a hand-back wait
    // and is answered within two polls.
    EXPECT_LE(TheClock().nowMs() - second, 600);
    EXPECT_EQ(RequestItemTest("SIDESLIP", "1"), Answer::NoAnswer);
    EXPECT_EQ(RequestItemTest("SPEEDOMETER", "1"), Answer::Test);
    ASSERT_EQ(lane.requests().size(), 4u);
    EXPECT_EQ(lane.requests()[3].item, "SPEEDOMETER");
}

struct CodeCase {
    const char* item;
    const char* tag;
    const char* code;
};

// TestedItemCode maps an item and tag to a two-letter code. It gives empty for unknown items, tags
// out of range, a tag with a leading zero, and a lower-case name. ItemInTestedItems is true only
// when that code is listed. Each non-empty code is listed behind "XX", so it must match past the
// first entry. An empty code is tested against "S1,BF" to show it never matches.
TEST_F(LaneLinkTest, TestedItemsListIsMatchedCodeByCode) {
    const CodeCase cases[] = {
        {"SIDESLIP", "1", "S1"},    {"SIDESLIP", "2", ""},     {"BRAKE", "1", "BF"},
        {"BRAKE", "2", "BR"},       {"BRAKE", "6", "B6"},      {"BRAKE", "7", ""},
        {"BRAKE", "01", ""},        {"SUSPENSION", "2", "SR"}, {"SUSPENSION", "3", ""},
        {"HEADLIGHT", "2", "HR"},   {"EXHAUSTGAS", "9", "GS"}, {"SMOKE", "1", "SM"},
        {"SPEEDOMETER", "1", "SP"}, {"SOUNDLEVEL", "1", "HN"}, {"WEIGHT", "1", ""},
        {"brake", "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.tag);
        EXPECT_EQ(TestedItemCode(c.item, c.tag), c.code);
        const QString code = c.code;
        setCommand("testeditems", code.isEmpty() ? "S1,BF" : "XX," + code);
        EXPECT_EQ(ItemInTestedItems(c.item, c.tag), !code.isEmpty());
    }
    // "BFX" and " BR" match neither "BF" nor "BR", because there is no prefix match and no
    // trimming. "SF" still matches SUSPENSION tag 1, until the link is turned off and the list is
    // ignored.
    setCommand("testeditems", "BFX, BR,SF");  // entries compare exactly
    EXPECT_FALSE(ItemInTestedItems("BRAKE", "1"));
    EXPECT_FALSE(ItemInTestedItems("BRAKE", "2"));
    EXPECT_TRUE(ItemInTestedItems("SUSPENSION", "1"));
    State().settings.LaneSystemLink = false;
    EXPECT_FALSE(ItemInTestedItems("SUSPENSION", "1"));
}

// SetCommandFlagRefresh writes Flag "5" only when the link is on and the command file exists. It
// never creates the file.
TEST_F(LaneLinkTest, RefreshRequestNeedsLinkAndFile) {
    SetCommandFlagRefresh();
    EXPECT_EQ(command("Flag"), "5");
    setCommand("Flag", "Lock");
    State().settings.LaneSystemLink = false;
    SetCommandFlagRefresh();
    EXPECT_EQ(command("Flag"), "Lock");
    State().settings.LaneSystemLink = true;
    QFile::remove(programDir() + "/TestData/Command.ot");
    SetCommandFlagRefresh();
    EXPECT_FALSE(QFile::exists(programDir() + "/TestData/Command.ot"));
}

}  // namespace
}  // namespace pellorin::test
