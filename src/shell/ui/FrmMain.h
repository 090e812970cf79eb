#pragma once
// FrmMain: the main screen, full screen at the screen's size. Five functions on the left
// (F5 setup, F6 service, F7 database, F8 test, F4 exit), the docking area where the start
// screen, settings, service and browser are shown, and the status line. What it does lives in
// MainScreen; this class shows it and forwards the operator.
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

#include "shell/MainScreen.h"

class QLabel;
class QFrame;
class QHBoxLayout;

namespace pellorin {

class MenuTile;
class TabletLink;

class FrmMain : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoardCheckMs = 3000;
    static constexpr int kTwipsPerPixel = 15;

    explicit FrmMain(MainScreen& logic, QWidget* parent = nullptr);
    ~FrmMain() override;

    MainScreen& logic() { return logic_; }
    // FrmMain.Tablet
    TabletLink* Tablet() const { return tablet_; }
    void setTablet(TabletLink* tablet);

    // FrmMain.ButtonState and FrmMain.setIsActivate, for the docked screens.
    void ButtonState(int index, bool state) { logic_.ButtonState(index, state); }
    void setIsActivate(bool redo) { logic_.setIsActivate(redo); }
    // A docked screen closes (its unload): the home panel shows and the activation is redone.
    void undock();
    QWidget* dockedWidget() const { return docked_; }
    MenuTile* menuButton(int index) const { return buttons_[size_t(index)]; }
    QWidget* dockArea() const { return dockArea_; }

    // Status labels the start screen sets: vehicle type and its caption.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

    // The demo tag and the station name of the status and title lines.
    void setStationName(const QString& name);
    void setDemo(bool demo);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutAll();
    void onDock(DockedScreen screen, DockPosition position);
    void refreshHome();
    void refreshStatus();

    MainScreen& logic_;
    TabletLink* tablet_ = nullptr;
    std::array<MenuTile*, 5> buttons_{};
    QFrame* titleBar_;
    QLabel* wordmark_;
    QLabel* station_;
    QLabel* clock_;
    QWidget* dockArea_;
    QFrame* home_;
    QWidget* stationBox_;
    QHBoxLayout* stationGrid_;
    QLabel* homeStations_;
    QLabel* homeHint_;
    QFrame* statusBar_;
    QLabel* board_;
    QLabel* tablets_;
    QLabel* led_;
    QLabel* demo_;
    QPointer<QWidget> docked_;
    QTimer boardTimer_;
    bool demoMode_ = false;
};

}  // namespace pellorin
