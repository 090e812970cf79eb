/*
 * Wraps a POSIX pseudo-terminal. The constructor opens the master, grants and unlocks it, opens
 * the slave by name, makes the slave raw and the master non-blocking. Any failing step returns
 * early and leaves that descriptor at -1, which ok() reports. write and read loop on the
 * non-blocking master with short poll() waits under wall-clock limits; read also runs Qt events,
 * so code under test can serve the slave end in between.
 */
#include "support/PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace pellorin::test {

PtyPair::PtyPair() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* name = ptsname(master_);
    if (!name) return;
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) return;
    termios t{};
    if (tcgetattr(slave_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(slave_, TCSANOW, &t);
    }
    // Without O_NONBLOCK on the master, the loops in write, read and drain would stall instead of
    // timing out.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

bool PtyPair::write(const QByteArray& bytes) {
    qsizetype done = 0;
    QElapsedTimer timer;
    timer.start();
    // Partial writes advance done. When the master is full, it waits up to 10 ms for POLLOUT.
    // After 2000 ms it gives up, and the false return reports the shortfall.
    while (done < bytes.size() && timer.elapsed() < 2000) {
        const ssize_t n = ::write(master_, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) done += n;
        else {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
    }
    return done == bytes.size();
}

QByteArray PtyPair::read(int n, int timeoutMs, int quietMs) {
    QByteArray got;
    QElapsedTimer total, quiet;
    total.start();
    quiet.start();
    while (total.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        char buf[512];
        const ssize_t r = ::read(master_, buf, sizeof buf);
        if (r > 0) {
            got.append(buf, r);
            quiet.restart();
            // The first read that reaches n bytes ends the wait. The result can exceed n, since up
            // to 512 bytes are appended per read.
            if (n > 0 && got.size() >= n) break;
            continue;
        }
        // With n <= 0, an empty result waits until timeoutMs. Once bytes have arrived, quietMs
        // without new bytes ends the wait; with quietMs 50 and bytes at 0 and 30 ms, it returns at
        // about 80 ms.
        if (n <= 0 && !got.isEmpty() && quiet.elapsed() >= quietMs) break;
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, 5);
    }
    return got;
}

void PtyPair::drain() {
    char buf[512];
    while (::read(master_, buf, sizeof buf) > 0) {
    }
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // poll with no descriptors is only a 2 ms sleep between predicate checks.
        pollfd none{};
        ::poll(&none, 0, 2);
    }
    // Checked once more, so a condition that became true during the last pass still counts.
    return pred();
}

}  // namespace pellorin::test
