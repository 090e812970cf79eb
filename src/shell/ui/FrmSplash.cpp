#include "shell/ui/FrmSplash.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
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
    title->setFont(UiFont(34, true));
    auto* subtitle = new QLabel(QStringLiteral("Inspection lane control"), this);
    subtitle->setFont(UiFont(14));
    subtitle->setProperty("role", "muted");
    bar_ = new QProgressBar(this);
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
    // The lane seen from above: two roller pairs and the running line.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0xa8, 0xa0, 40));
    for (int i = 0; i < 4; ++i) p.drawRoundedRect(QRectF(400 + i * 52, 70, 36, 150), 8, 8);
    p.setBrush(kAccent);
    p.drawRect(QRectF(48, 148, 56, 4));
    p.setPen(QPen(kPanelEdge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FrmSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (started_) return;
    started_ = true;
    timer_.start();
    // After the first paint, so the splash is on screen while the sequence runs.
    QTimer::singleShot(0, this, &FrmSplash::runSequence);
}

void FrmSplash::setProgress(int done, int total, const QString& step) {
    bar_->setRange(0, std::max(total, 1));
    bar_->setValue(std::min(done, std::max(total, 1)));
    if (!step.isEmpty()) step_->setText(step);
    repaint();
}

void FrmSplash::runSequence() {
    if (sequence_) sequence_(*this);
    bar_->setValue(bar_->maximum());
    step_->setText(QStringLiteral("Ready"));
    done_ = true;
    tryFinish();
}

void FrmSplash::tryFinish() {
    if (done_ && timerPassed_) Q_EMIT finished();
}

}  // namespace pellorin
