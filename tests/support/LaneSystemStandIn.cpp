/*
 * Plays the outside lane system's side of the Command.ot file protocol for tests, driven only by
 * the installed clock. The constructor schedules poll(), and each poll first reschedules itself.
 * It then reads Flag, Current Item Flag, item and tag, records flag changes and requests, and
 * queues answers or the Lock hand-back through later(). Every write is a deferred clock callback
 * whose id is kept in pendingIds_, so stop() (also run by the destructor) cancels the poll and
 * every queued write; it has to run while the clock that scheduled them is still installed.
 */
#include "support/LaneSystemStandIn.h"

#include "platform/AppPath.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

namespace pellorin::test {

// The stand-in spells the protocol out itself, so a wrong key in the lane code shows up.
namespace {
const QString kSection = QStringLiteral("COMMAND");
const QString kFlag = QStringLiteral("Flag");
const QString kAnswer = QStringLiteral("Current Item Flag");
QString CommandFile() {
    return AppFile(QStringLiteral("\\TestData\\Command.ot"));
}
}  // namespace

LaneSystemStandIn::LaneSystemStandIn(qint64 pollMs) : pollMs_(pollMs) {
    pollId_ = TheClock().schedule(pollMs_, [this] { poll(); });
}

LaneSystemStandIn::~LaneSystemStandIn() {
    stop();
}

// pollId_ 0 means no poll is scheduled. Ids stay in pendingIds_ after their callbacks have run, so
// stop() cancels every id it ever queued.
void LaneSystemStandIn::stop() {
    if (pollId_) TheClock().cancel(pollId_);
    pollId_ = 0;
    for (int id : pendingIds_) TheClock().cancel(id);
    pendingIds_.clear();
}

// The lambda captures copies of the strings and not this, so a write that fires does not touch the
// object. With onlyIfFlag set, it re-reads Flag when it fires and skips the write if the flag has
// moved on; for example, a hand-back queued after "2" is dropped if Flag became "1" within the
// delay.
void LaneSystemStandIn::later(qint64 delayMs, QString key, QString value, QString onlyIfFlag) {
    pendingIds_.push_back(TheClock().schedule(delayMs, [key, value, onlyIfFlag] {
        const QString file = CommandFile();
        if (!onlyIfFlag.isEmpty() && ReadIni(kSection, kFlag, 20, file) != onlyIfFlag) return;
        WriteIni(kSection, key, value, file);
    }));
}

void LaneSystemStandIn::poll() {
    // Rescheduled before any other work, so polling continues every pollMs_ whatever this pass
    // does.
    pollId_ = TheClock().schedule(pollMs_, [this] { poll(); });
    const QString file = CommandFile();
    const QString flag = ReadIni(kSection, kFlag, 20, file);
    const QString answer = ReadIni(kSection, kAnswer, 20, file);
    if (flag != lastFlag_) {
        flags_.push_back(flag);
        lastFlag_ = flag;
        handBackTaken_ = false;
    }
    // Leaving the request state clears requestTaken_, so the next Flag "1" / answer "0" pair
    // counts as a new request.
    if (flag != QLatin1String("1") || answer != QLatin1String("0")) requestTaken_ = false;
    const QString item = ReadIni(kSection, QStringLiteral("Current Test Item"), 20, file);
    const QString tag = ReadIni(kSection, QStringLiteral("Item Tag"), 20, file);
    // A request that follows an unanswered one at once is told apart by its item and tag.
    if (requestTaken_ && item + "|" + tag != takenRequest_) requestTaken_ = false;

    // Each request is taken once. It gets the front scripted reply, or fallback_ when the script
    // is used up; an empty answer still records the request but writes nothing.
    if (flag == QLatin1String("1") && answer == QLatin1String("0") && !requestTaken_) {
        requestTaken_ = true;
        takenRequest_ = item + "|" + tag;
        requests_.push_back({item, tag, TheClock().nowMs()});
        Reply reply = fallback_;
        if (!replies_.empty()) {
            reply = replies_.front();
            replies_.pop_front();
        }
        if (!reply.answer.isEmpty()) later(reply.delayMs, kAnswer, reply.answer, QString());
    }
    // handBackTaken_ is reset only on a Flag change, so at most one Lock is queued per distinct
    // "0", "2" or "3" value, and it is written only if that same flag is still there.
    if (handBack_ && !handBackTaken_ &&
        (flag == QLatin1String("0") || flag == QLatin1String("2") || flag == QLatin1String("3"))) {
        handBackTaken_ = true;
        later(handBackDelay_, kFlag, QStringLiteral("Lock"), flag);
    }
}

}  // namespace pellorin::test
