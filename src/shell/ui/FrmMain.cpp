/*
 * Main lane window: a title bar with the station name and clock, five menu tiles on the left, a
 * docking area that shows either the home panel or one docked screen, and a status bar for board,
 * tablets, LED board and demo mode. MainScreen holds the logic: tile clicks and function keys go
 * to logic_.press with the tile index, and its signals enable tiles, dock or undock screens and
 * ask for a relayout. The home panel and the status bar change only through refreshHome and
 * refreshStatus, which run on those signals and on tablet and demo changes. Showing the window
 * starts the periodic board check.
 */
#include "shell/ui/FrmMain.h"

#include <QDateTime>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "common/Pictures.h"
#include "common/SharedState.h"
#include "platform/Clock.h"
#include "shell/ShellState.h"
#include "shell/LaneGlue.h"
#include "shell/LedBoard.h"
#include "shell/TabletLink.h"
#include "shell/ui/DockedScreens.h"
#include "shell/ui/MenuTile.h"
#include "shell/ui/ShellStyle.h"

namespace pellorin {

using namespace shellstyle;

namespace {
constexpr int kStatusHeight = 30;

// Item numbers as used in useEquipment; numbers without a case, such as 10 and 11, give an empty
// name.
QString ItemName(int item) {
    switch (item) {
    case 1: return QStringLiteral("Sideslip");
    case 2: return QStringLiteral("Brake");
    case 3: return QStringLiteral("Suspension");
    case 4: return QStringLiteral("Speedometer");
    case 5: return QStringLiteral("Headlight");
    case 6: return QStringLiteral("Exhaust gas");
    case 7: return QStringLiteral("Smoke");
    case 8: return QStringLiteral("Weight");
    case 9: return QStringLiteral("Sound level");
    case 12: return QStringLiteral("Plate tester");
    default: return {};
    }
}

// The station's picture-strip button of the program's resources, its normal frame.
QPixmap StationIcon(int item) {
    const char* name = nullptr;
    const char* type = "button";
    // Item 3 has no picture, so its tile shows the name alone.
    switch (item) {
    case 1: name = "sideslip"; break;
    case 2: name = "BRAKE"; break;
    case 4: name = "speedometer"; break;
    case 5: name = "headlight"; break;
    case 6: name = "exhaustgas"; break;
    case 7: name = "smoke"; break;
    case 8: name = "weight"; break;
    case 9: name = "soundlevel"; break;
    case 12: name = "Plate"; type = "jpg"; break;
    default: return {};
    }
    try {
        const QImage strip = LoadResourceImage(QString::fromLatin1(name), QString::fromLatin1(type));
        if (strip.isNull()) return {};
        // A strip at least four times as wide as it is high is taken to hold four frames, and the
        // first is used: 288 by 72 gives a 72-wide frame. Any other image is used whole.
        const int frame = strip.width() >= 4 * strip.height() ? strip.width() / 4 : strip.width();
        return QPixmap::fromImage(strip.copy(0, 0, frame, strip.height()));
    } catch (...) {
        return {};
    }
}

QLabel* StatusLabel(QWidget* parent, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setFont(UiFont(10));
    // Rich text so that Dot's HTML renders; Label1 and Label2 are switched back to plain text.
    l->setTextFormat(Qt::RichText);
    return l;
}

QString Dot(const QColor& c) {
    // A coloured bullet and a non-breaking space, placed before each status text.
    return QStringLiteral("<span style=\"color:%1\">&#9679;</span>&nbsp;").arg(c.name());
}
}  // namespace

FrmMain::FrmMain(MainScreen& logic, QWidget* parent) : QWidget(parent), logic_(logic) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Pellorin"));
    setStyleSheet(StyleSheet());
    setFocusPolicy(Qt::StrongFocus);

    titleBar_ = new QFrame(this);
    titleBar_->setProperty("role", "bar");
    wordmark_ = new QLabel(QStringLiteral("PELLORIN"), titleBar_);
    wordmark_->setFont(UiFont(12, true));
    wordmark_->setStyleSheet(QStringLiteral("color:#1fa8a0; letter-spacing:2px;"));
    station_ = new QLabel(QStringLiteral("Inspection lane"), titleBar_);
    station_->setFont(UiFont(11, true));
    clock_ = new QLabel(titleBar_);
    clock_->setFont(UiFont(11));
    clock_->setProperty("role", "muted");
    auto* tl = new QHBoxLayout(titleBar_);
    tl->setContentsMargins(14, 0, 16, 0);
    tl->addWidget(wordmark_);
    tl->addSpacing(34);
    tl->addWidget(station_);
    tl->addStretch(1);
    tl->addWidget(clock_);

    const struct {
        MenuTile::Icon icon;
        const char* key;
        const char* caption;
    } menu[5] = {{MenuTile::Icon::Setup, "F5", "Setup"},
                 {MenuTile::Icon::Service, "F6", "Service"},
                 {MenuTile::Icon::Database, "F7", "Database"},
                 {MenuTile::Icon::Test, "F8", "Test"},
                 {MenuTile::Icon::Exit, "F4", "Exit"}};
    // Tile index i is the number passed to logic_.press: 0 Setup, 1 Service, 2 Database, 3 Test, 4
    // Exit, the same indexes buttonStateChanged uses for buttons_.
    for (int i = 0; i < 5; ++i) {
        auto* b = new MenuTile(menu[i].icon, QString::fromLatin1(menu[i].key), QString::fromLatin1(menu[i].caption), this);
        b->setObjectName(QStringLiteral("cmdMenu%1").arg(i));
        connect(b, &QAbstractButton::clicked, this, [this, i] { logic_.press(i); });
        const QColor colour(ReadInitFile().ButtonColor);
        // An invalid or empty ButtonColor leaves the tile's own colour.
        if (colour.isValid()) b->setBaseColor(colour);
        buttons_[size_t(i)] = b;
    }

    dockArea_ = new QWidget(this);
    dockArea_->setObjectName(QStringLiteral("DockArea"));
    home_ = new QFrame(dockArea_);
    home_->setProperty("role", "panel");
    auto* hl = new QVBoxLayout(home_);
    hl->setContentsMargins(40, 36, 40, 36);
    auto* ready = new QLabel(QStringLiteral("Ready for the next vehicle"), home_);
    ready->setProperty("role", "title");
    auto* sub = new QLabel(QStringLiteral("Stations in use"), home_);
    sub->setProperty("role", "muted");
    stationBox_ = new QWidget(home_);
    stationBox_->setObjectName(QStringLiteral("StationBox"));
    stationBox_->setStyleSheet(QStringLiteral("#StationBox{background:transparent;}"));
    stationGrid_ = new QHBoxLayout(stationBox_);
    stationGrid_->setContentsMargins(0, 8, 0, 0);
    stationGrid_->setSpacing(14);
    auto* facts = new QLabel(QStringLiteral("Lane"), home_);
    facts->setProperty("role", "muted");
    homeStations_ = new QLabel(home_);
    homeStations_->setTextFormat(Qt::RichText);
    homeStations_->setWordWrap(true);
    homeHint_ = new QLabel(home_);
    homeHint_->setProperty("role", "muted");
    hl->addWidget(ready);
    hl->addSpacing(22);
    hl->addWidget(sub);
    hl->addWidget(stationBox_);
    hl->addSpacing(26);
    hl->addWidget(facts);
    hl->addSpacing(4);
    hl->addWidget(homeStations_);
    hl->addStretch(1);
    hl->addWidget(homeHint_);

    statusBar_ = new QFrame(this);
    statusBar_->setProperty("role", "bar");
    Label2 = StatusLabel(statusBar_);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    Label1 = StatusLabel(statusBar_);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    board_ = StatusLabel(statusBar_);
    tablets_ = StatusLabel(statusBar_);
    led_ = StatusLabel(statusBar_);
    demo_ = StatusLabel(statusBar_);
    auto* sl = new QHBoxLayout(statusBar_);
    sl->setContentsMargins(14, 0, 14, 0);
    sl->setSpacing(22);
    sl->addWidget(Label2);
    sl->addWidget(Label1);
    sl->addStretch(1);
    sl->addWidget(demo_);
    sl->addWidget(led_);
    sl->addWidget(tablets_);
    sl->addWidget(board_);

    connect(&logic_, &MainScreen::buttonStateChanged, this, [this](int index, bool on) {
        // Indexes outside 0..4 are ignored.
        if (index >= 0 && index < 5) buttons_[size_t(index)]->setEnabled(on);
    });
    connect(&logic_, &MainScreen::dockRequested, this, &FrmMain::onDock);
    connect(&logic_, &MainScreen::undockRequested, this, [this] {
        // deleteLater lets a docked screen ask for its own undock from one of its handlers without
        // being destroyed in the middle of that call.
        if (docked_) docked_->deleteLater();
        docked_ = nullptr;
        home_->show();
    });
    connect(&logic_, &MainScreen::relayout, this, [this] {
        layoutAll();
        refreshHome();
        refreshStatus();
    });
    // The bool is not used; refreshStatus reads the state back from logic_.
    connect(&logic_, &MainScreen::boardStateChanged, this, [this](bool) { refreshStatus(); });
    connect(&logic_, &MainScreen::ledBoardChanged, this, [this](LedBoard*) { refreshStatus(); });

    boardTimer_.setInterval(kBoardCheckMs);
    // The timer is only started in showEvent, so nothing is checked before the window is first
    // shown.
    connect(&boardTimer_, &QTimer::timeout, this, [this] { logic_.checkBoard(); });

    // The signals are connected before load, so any signal that load emits already reaches this
    // window.
    logic_.load();
    refreshHome();
    refreshStatus();
}

FrmMain::~FrmMain() = default;

void FrmMain::setTablet(TabletLink* tablet) {
    tablet_ = tablet;
    // logic_ gets the same link; a null link is allowed and shows as tablets off.
    logic_.setTablet(tablet);
    if (tablet) {
        // Pairing and disconnects only change the status bar.
        connect(tablet, &TabletLink::tabletConnected, this, [this](int) { refreshStatus(); });
        connect(tablet, &TabletLink::tabletDisconnected, this, [this](int) { refreshStatus(); });
    }
    refreshStatus();
}

void FrmMain::setStationName(const QString& name) {
    station_->setText(name.isEmpty() ? QStringLiteral("Inspection lane") : name);
}

void FrmMain::setDemo(bool demo) {
    demoMode_ = demo;
    refreshStatus();
}

// The docked screen's own close path: logic_ undocks it, then activates the main screen again.
void FrmMain::undock() { logic_.undock(); logic_.activate(); }

void FrmMain::onDock(DockedScreen screen, DockPosition position) {
    // The previous screen is deleted later, not at once; the new one replaces it in docked_ below.
    if (docked_) docked_->deleteLater();
    home_->hide();
    QWidget* w = MakeDockedScreen(screen, this);
    if (!w) {
        // The function's screen is not part of this installation: a quiet panel in its place.
        auto* panel = new QFrame(this);
        panel->setProperty("role", "panel");
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(40, 36, 40, 36);
        auto* t = new QLabel(DockedScreenTitle(screen), panel);
        t->setProperty("role", "title");
        auto* m = new QLabel(QStringLiteral("This function is not installed on this lane computer."), panel);
        m->setProperty("role", "muted");
        l->addWidget(t);
        l->addSpacing(10);
        l->addWidget(m);
        l->addStretch(1);
        w = panel;
    }
    // Dock positions are in twips and are converted by whole division by kTwipsPerPixel.
    const QPoint at(position.xTwips / kTwipsPerPixel, position.yTwips / kTwipsPerPixel);
    // Qt hides a reparented widget, so show is called after setParent and move.
    w->setParent(this);
    w->move(at);
    // Fills to 8 px short of the right edge and of the status bar, the same margins layoutAll
    // keeps on resize.
    w->resize(width() - at.x() - 8, height() - at.y() - kStatusHeight - 8);
    w->show();
    w->raise();
    docked_ = w;
}

void FrmMain::layoutAll() {
    const int W = width(), H = height();
    const int left = DockPositionOf(DockedScreen::TestStart, false).xTwips / kTwipsPerPixel;  // 141
    const int top = DockPositionOf(DockedScreen::TestStart, false).yTwips / kTwipsPerPixel;   // 34
    titleBar_->setGeometry(0, 0, W, top);
    statusBar_->setGeometry(0, H - kStatusHeight, W, kStatusHeight);
    // Worked for a window 768 high with top 34: avail is 768-34-30-16 = 688, and bh is min(150,
    // (688-32)/5) = 131.
    const int avail = H - top - kStatusHeight - 16;
    const int gap = 8;
    const int bh = std::min(150, (avail - 4 * gap) / 5);
    for (int i = 0; i < 5; ++i) {
        // Exit stands apart at the bottom.
        const int y = i < 4 ? top + 8 + i * (bh + gap) : H - kStatusHeight - 8 - bh;
        // Tile width is the dock's left edge less 14, so 127 with left 141.
        buttons_[size_t(i)]->setGeometry(8, y, left - 14, bh);
    }
    dockArea_->setGeometry(left, top, W - left, H - top - kStatusHeight);
    // The home panel keeps 8 px inside the dock area at the top, right and bottom.
    home_->setGeometry(QRect(QPoint(0, 0), dockArea_->size()).adjusted(0, 8, -8, -8));
    // A docked screen keeps its own position and only has its size refit.
    if (docked_) docked_->resize(W - docked_->x() - 8, H - docked_->y() - kStatusHeight - 8);
}

void FrmMain::refreshHome() {
    const MainConfig& c = logic_.config();
    // Takes out every item of the previous call: tiles, the None label and the stretch alike. For
    // the stretch, widget() is null and deleting it does nothing.
    while (QLayoutItem* it = stationGrid_->takeAt(0)) {
        delete it->widget();
        delete it;
    }
    int shownStations = 0;
    // Fixed display order of the stations; only those with useEquipment set get a tile.
    for (int item : {2, 8, 1, 3, 4, 12, 5, 6, 7, 9}) {
        // Items 13 and above are skipped before useEquipment is indexed.
        if (item >= 13 || !c.useEquipment[size_t(item)]) continue;
        auto* tile = new QFrame(stationBox_);
        tile->setStyleSheet(QStringLiteral("QFrame{background:#172230;border:1px solid #2f3e50;border-radius:8px;}"
                                           "QLabel{border:none;}"));
        tile->setFixedSize(132, 128);
        auto* tl = new QVBoxLayout(tile);
        tl->setContentsMargins(6, 10, 6, 8);
        auto* icon = new QLabel(tile);
        icon->setAlignment(Qt::AlignCenter);
        const QPixmap pm = StationIcon(item);
        if (!pm.isNull()) icon->setPixmap(pm.scaled(72, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        auto* name = new QLabel(ItemName(item), tile);
        name->setAlignment(Qt::AlignCenter);
        name->setFont(UiFont(10, true));
        tl->addWidget(icon, 1);
        tl->addWidget(name);
        stationGrid_->addWidget(tile);
        ++shownStations;
    }
    if (shownStations == 0) {
        auto* none = new QLabel(QStringLiteral("None"), stationBox_);
        none->setProperty("role", "muted");
        stationGrid_->addWidget(none);
    }
    stationGrid_->addStretch(1);

    const Settings& s = State().settings;
    QStringList order;
    // Index 0 of TestOrder is skipped; the entries are escaped because they go into the HTML
    // table.
    for (int i = 1; i < s.TestOrder.size(); ++i) order << s.TestOrder.at(i).toHtmlEscaped();
    const auto row = [](const QString& k, const QString& v) {
        return QStringLiteral("<tr><td style=\"color:#8a9bad; padding:3px 28px 3px 0\">%1</td><td style=\"padding:3px 0\">%2</td></tr>").arg(k, v);
    };
    // Text from settings and results is HTML-escaped, and an empty value shows as a dash.
    const QString serial = Shell().EquipmentSerialNo.isEmpty() ? QStringLiteral("&ndash;") : Shell().EquipmentSerialNo.toHtmlEscaped();
    // An empty NextCalibration, or the text "Error", shows as not set.
    const QString next = State().results.CurrentVehicle.NextCalibration;
    homeStations_->setText(QStringLiteral("<table>") +
                           row(QStringLiteral("Station order"), order.isEmpty() ? QStringLiteral("&ndash;") : order.join(QStringLiteral(" &rsaquo; "))) +
                           row(QStringLiteral("Next calibration"), next.isEmpty() || next == QLatin1String("Error") ? QStringLiteral("not set") : next.toHtmlEscaped()) +
                           row(QStringLiteral("Equipment serial no."), serial) +
                           row(QStringLiteral("Language"), s.Language.isEmpty() ? QStringLiteral("&ndash;") : s.Language.toHtmlEscaped()) +
                           QStringLiteral("</table>"));
    homeStations_->setFont(UiFont(12));
    // The hint follows testOrderEmpty in logic_'s config.
    homeHint_->setText(c.testOrderEmpty ? QStringLiteral("No station order is set: set one up under Setup (F5).")
                                        : QStringLiteral("F8 starts a test.   F7 opens the stored tests."));
}

void FrmMain::refreshStatus() {
    // The clock only advances when refreshStatus runs, for example on a relayout or a board state
    // change.
    clock_->setText(TheClock().currentDateTime().toString(QStringLiteral("yyyy-MM-dd  HH:mm")));
    board_->setText(logic_.boardConnected() ? Dot(kGood) + QStringLiteral("Board connected")
                                            : Dot(kBad) + QStringLiteral("Board not connected"));
    // Without a link, or when it is not listening, the bar reads tablets off. Otherwise the dot is
    // good only while a paired tablet is connected, and the count is pairedCount.
    if (tablet_ && tablet_->listening())
        tablets_->setText(Dot(tablet_->connected() ? kGood : kMuted) +
                          QStringLiteral("Tablets: %1").arg(tablet_->pairedCount()));
    else
        tablets_->setText(Dot(kMuted) + QStringLiteral("Tablets off"));
    LedBoard* board = logic_.ledBoard();
    led_->setText(board ? Dot(kLed) + QStringLiteral("LED board ") + board->port().toHtmlEscaped()
                        : Dot(kMuted) + QStringLiteral("No LED board"));
    // Empty text when not in demo mode, so nothing shows.
    demo_->setText(demoMode_ ? QStringLiteral("<span style=\"color:#e08a2c\"><b>DEMO</b></span>") : QString());
}

void FrmMain::keyPressEvent(QKeyEvent* event) {
    // buttonForKey gives a negative value for keys without a tile. Only unmodified keys press a
    // tile, so Shift+F5 and the like go to QWidget.
    const int button = MainScreen::buttonForKey(event->key());
    if (button >= 0 && event->modifiers() == Qt::NoModifier) {
        logic_.press(button);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Closing the window is F4: the exit sequence runs, or the close is refused while exit is not
// offered. A hidden main screen never leaves the lane running unseen.
void FrmMain::closeEvent(QCloseEvent* event) {
    if (!logic_.buttonEnabled(BtnExit)) {
        event->ignore();
        return;
    }
    logic_.press(BtnExit);
    event->accept();
}

void FrmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutAll();
}

void FrmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Regaining activation, for example after a dialog closes, runs logic_.activate again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) logic_.activate();
}

void FrmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    logic_.activate();
    // The timer starts on the first show only; the direct checkBoard call gives a board state
    // without waiting one interval.
    if (!boardTimer_.isActive()) {
        boardTimer_.start();
        logic_.checkBoard();
    }
}

void FrmMain::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Only the background; the bars, tiles and panels paint themselves.
    p.fillRect(rect(), kBackground);
}

}  // namespace pellorin
