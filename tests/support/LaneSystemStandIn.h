#pragma once
// A stand-in for the outside lane-management system: it polls \TestData\Command.ot on the
// installed (simulated) clock and plays its side of the file protocol:
//   - a request (Flag "1", "Current Item Flag" "0") is answered in "Current Item Flag" with the
//     next scripted reply, after the reply's delay; a reply with an empty answer is never given;
//   - after "0", "2" or "3" it hands the turn back with "Flag" = "Lock" after handBackDelay.
// Make it inside the test body: it must stop before the fixture puts the real clock back.
#include <QString>
#include <deque>
#include <vector>

namespace pellorin::test {

class LaneSystemStandIn {
public:
    struct Reply {
        QString answer;      // "1" not now, "2" test it, "" no answer at all
        qint64 delayMs = 0;  // after the stand-in first sees the request
    };
    struct Request {
        QString item, tag;
        qint64 atMs;  // clock time the stand-in saw it
    };

    explicit LaneSystemStandIn(qint64 pollMs = 50);
    ~LaneSystemStandIn();
    LaneSystemStandIn(const LaneSystemStandIn&) = delete;
    LaneSystemStandIn& operator=(const LaneSystemStandIn&) = delete;

    // Replies to the coming requests, in order; once they are used up every request gets `fallback`.
    void script(std::vector<Reply> replies) { replies_.assign(replies.begin(), replies.end()); }
    void setFallback(Reply reply) { fallback_ = reply; }
    // Whether (and how soon) it writes "Lock" after "0", "2" and "3".
    void setHandBack(bool on, qint64 delayMs = 100) { handBack_ = on, handBackDelay_ = delayMs; }

    const std::vector<Request>& requests() const { return requests_; }
    // Every "Flag" value it saw, one entry per change.
    const std::vector<QString>& flagsSeen() const { return flags_; }
    void stop();

private:
    void poll();
    void later(qint64 delayMs, QString key, QString value, QString onlyIfFlag);

    qint64 pollMs_;
    int pollId_ = 0;
    std::vector<int> pendingIds_;
    std::deque<Reply> replies_;
    Reply fallback_{QStringLiteral("2"), 0};
    bool handBack_ = true;
    qint64 handBackDelay_ = 100;
    bool requestTaken_ = false;
    QString takenRequest_;
    bool handBackTaken_ = false;
    QString lastFlag_;
    std::vector<Request> requests_;
    std::vector<QString> flags_;
};

}  // namespace pellorin::test
