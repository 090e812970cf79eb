#pragma once
// A pseudo-terminal pair for serial tests: the code under test opens slavePath() as its serial
// port, the test (or an instrument simulator) reads and writes the master end.
#include <QByteArray>
#include <QString>
#include <functional>

namespace pellorin::test {

class PtyPair {
public:
    PtyPair();  // check ok(); the slave end is raw (no echo, no line editing)
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && slave_ >= 0; }
    QString slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    // Writes every byte to the master end (what the device sends to the program).
    bool write(const QByteArray& bytes);
    // Reads what the program sent: waits until n bytes arrived or timeoutMs passed, letting Qt
    // events run meanwhile. n <= 0 returns whatever arrives before a quiet spell of quietMs.
    QByteArray read(int n, int timeoutMs = 2000, int quietMs = 50);
    // Drops anything pending on the master end.
    void drain();

private:
    int master_ = -1;
    int slave_ = -1;  // kept open so the pair survives the program closing and reopening its end
    QString slavePath_;
};

// Lets Qt events run until pred() holds or timeoutMs passes; returns pred().
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 2000);

}  // namespace pellorin::test
