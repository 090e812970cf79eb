/*
 * Keeps one factory per docked screen in a map created on first use, and builds or names screens
 * on request.
 */
#include "shell/ui/DockedScreens.h"

#include <QMap>

namespace pellorin {

namespace {
QMap<int, DockedScreenFactory>& Factories() {
    static QMap<int, DockedScreenFactory> f;
    return f;
}
}  // namespace

void RegisterDockedScreen(DockedScreen screen, DockedScreenFactory factory) {
    // QMap::insert replaces any factory registered earlier for the same screen.
    Factories().insert(int(screen), std::move(factory));
}

QWidget* MakeDockedScreen(DockedScreen screen, QWidget* parent) {
    const auto it = Factories().constFind(int(screen));
    // The factory alone decides which widget is built and whether it takes the parent.
    return it == Factories().cend() ? nullptr : (*it)(parent);
}

QString DockedScreenTitle(DockedScreen screen) {
    switch (screen) {
    case DockedScreen::TestStart: return QStringLiteral("Test");
    case DockedScreen::Setup: return QStringLiteral("Setup");
    case DockedScreen::Service: return QStringLiteral("Service");
    case DockedScreen::Browser: return QStringLiteral("Database");
    case DockedScreen::None: break;
    }
    // None, or any value outside the cases, has an empty title.
    return {};
}

}  // namespace pellorin
