#pragma once
// The range check of the settings and service screens' number boxes.
class QLineEdit;
class QWidget;

namespace pellorin {

// True when the box's trimmed text is a number within min..max (bounds included). Otherwise the
// window (may be null) is disabled while a system-modal error box titled "Error code 003" shows
// text 150 + ":" + min + " - " + max (text 150 alone when the text is no number); then the box
// gets min as its text and the focus, and the answer is false.
bool CheckRange(QLineEdit* box, float min, float max, QWidget* window);

}  // namespace pellorin
