#include "common/ui/ScreenUtilities.h"

#include <QWidget>

namespace pellorin {

void SetTitleBar(QWidget* form, bool show, int widthChange, int heightChange)
{
    if (!form) return;
    const bool visible = form->isVisible();
    form->setWindowFlag(Qt::FramelessWindowHint, !show);
    form->resize(form->width() + widthChange, form->height() + heightChange);
    if (visible) form->show();  // changing the window flags hides a shown window
    form->update();
}

}  // namespace pellorin
