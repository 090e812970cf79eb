/*
 * Shows a fixed 640x360 frameless splash that paints a roller bench, runs an injected start-up
 * sequence once when first shown, and reports progress on a bar and a step label. The hand-over
 * needs two things: the sequence must have returned (done_) and the single-shot timer must have
 * fired (timerPassed_). Whichever of the two happens second calls tryFinish, which emits finished.
 * The sequence runs synchronously on the GUI thread, so setProgress forces its own repaint.
 */
#include "shell/ui/FrmSplash.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/ui/ShellStyle.h"

namespace pellorin {

using namespace shellstyle;

FrmSplash::FrmSplash(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(640, 360);
    setStyleSheet(StyleSheet());

    auto* title = new QLabel(QStringLiteral("PELLORIN"), this);
    title->setProperty("role", "brand");
    auto* subtitle = new QLabel(QStringLiteral("Inspection lane control"), this);
    subtitle->setProperty("role", "subtitle");
    bar_ = new QProgressBar(this);
    // A range of 0..1 at value 0 shows an empty bar until the sequence's first setProgress call
    // sets the real step count.
    bar_->setRange(0, 1);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(8);
    step_ = new QLabel(QStringLiteral("Starting"), this);
    step_->setProperty("role", "muted");
    step_->setFont(UiFont(10));
    auto* version = new QLabel(QStringLiteral("Version 1.0"), this);
    version->setProperty("role", "muted");
    version->setFont(UiFont(9));

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(48, 56, 48, 32);
    box->addWidget(title);
    box->addWidget(subtitle);
    box->addStretch(1);
    box->addWidget(step_);
    box->addSpacing(6);
    box->addWidget(bar_);
    box->addSpacing(14);
    box->addWidget(version);

    // The timer only sets a minimum display time; if the sequence is still running when it fires,
    // finished waits for runSequence.
    timer_.setSingleShot(true);
    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        timerPassed_ = true;
        tryFinish();
    });
}

void FrmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0x1b, 0x27, 0x35));
    g.setColorAt(1, QColor(0x0f, 0x15, 0x1c));
    p.fillRect(rect(), g);
    // The brake bench seen from above: a roller pair under each wheel of the axle.
    p.setPen(Qt::NoPen);
    const QColor steel(0x5f, 0x7a, 0x8f);
    // Two wheel positions 116 px apart (x = 392 and 508), each with two rollers 58 px apart
    // vertically and a tyre drawn over them.
    for (int side = 0; side < 2; ++side) {
        const double x = 392 + side * 116;
        for (int r = 0; r < 2; ++r) {
            const QRectF roller(x, 78 + r * 58, 88, 28);
            QLinearGradient shade(roller.topLeft(), roller.bottomLeft());
            shade.setColorAt(0, steel.darker(220));
            shade.setColorAt(0.45, steel);
            shade.setColorAt(1, steel.darker(260));
            p.setBrush(shade);
            p.drawRoundedRect(roller, 5, 5);
        }
        const QRectF tyre(x + 16, 94, 56, 54);
        p.setBrush(QColor(0x0b, 0x10, 0x15));
        p.drawRoundedRect(tyre, 9, 9);
        p.setPen(QPen(QColor(0x2a, 0x36, 0x42), 2));
        for (int t = 0; t < 5; ++t) p.drawLine(QPointF(tyre.left() + 6, tyre.top() + 9 + t * 9),
                                             QPointF(tyre.right() - 6, tyre.top() + 9 + t * 9));
        p.setPen(Qt::NoPen);
    }
    p.setPen(QPen(QColor(0x1f, 0xa8, 0xa0, 150), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(464, 121), QPointF(524, 121));  // the axle
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRect(QRectF(48, 148, 56, 4));
    p.setPen(QPen(kPanelEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FrmSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent can arrive again after a hide and a show; this guard keeps the timer start and the
    // sequence to a single run.
    if (started_) return;
    started_ = true;
    // Centres the splash on its screen by moving its own centre onto the screen's centre.
    if (QScreen* s = screen()) move(s->geometry().center() - rect().center());
    timer_.start();
    // After the first paint, so the splash is on screen while the sequence runs.
    QTimer::singleShot(0, this, &FrmSplash::runSequence);
}

void FrmSplash::setProgress(int done, int total, const QString& step) {
    // A total of zero or less is clamped to 1 so the range stays valid, and done is capped at that
    // maximum; e.g. (5, 3) shows a full bar of 3.
    bar_->setRange(0, std::max(total, 1));
    bar_->setValue(std::min(done, std::max(total, 1)));
    // An empty step keeps the previous caption, so a final call with no name leaves the last
    // step's name showing.
    if (!step.isEmpty()) step_->setText(step);
    // repaint paints immediately instead of queuing an update, because the event loop does not run
    // while the sequence blocks.
    repaint();
}

void FrmSplash::runSequence() {
    if (sequence_) sequence_(*this);
    // Fills the bar whatever the sequence last reported, and also when no sequence was set.
    bar_->setValue(bar_->maximum());
    step_->setText(QStringLiteral("Ready"));
    done_ = true;
    tryFinish();
}

void FrmSplash::tryFinish() {
    if (done_ && timerPassed_) Q_EMIT finished();
}

}  // namespace pellorin
