#pragma once
// The splash screen. Its first activation runs the start-up sequence (the bar follows the
// steps); its 5000 ms timer then hands over to the main screen once the bar is full.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

namespace pellorin {

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 5000;

    explicit FrmSplash(QWidget* parent = nullptr);
    // Runs on the first activation; it reports its progress through setProgress.
    void setSequence(std::function<void(FrmSplash&)> sequence) { sequence_ = std::move(sequence); }
    void setTimerMs(int ms) { timer_.setInterval(ms); }
    void setProgress(int done, int total, const QString& step = QString());
    bool sequenceDone() const { return done_; }

Q_SIGNALS:
    // The bar is full and the timer has run: show the main screen.
    void finished();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void runSequence();
    void tryFinish();

    std::function<void(FrmSplash&)> sequence_;
    QProgressBar* bar_;
    QLabel* step_;
    QTimer timer_;
    bool started_ = false;
    bool done_ = false;
    bool timerPassed_ = false;
};

}  // namespace pellorin
