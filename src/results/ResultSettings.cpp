#include "results/ResultSettings.h"

#include "common/SharedState.h"

namespace pellorin {

ResultSettings CurrentResultSettings() {
    ResultSettings s;
    return s;
}

QString ResultLangText(int number) {
    (void)number;
    return QString();
}

}  // namespace pellorin
