#pragma once
// Small helpers of the full-screen forms.
class QWidget;

namespace pellorin {

// Without show the form loses its caption and window buttons; with show it gets them back as its
// own flags say. Then the form is resized by (widthChange, heightChange) pixels and repainted.
void SetTitleBar(QWidget* form, bool show, int widthChange, int heightChange);

}  // namespace pellorin
