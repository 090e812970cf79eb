#pragma once
// The first-run wizard: language and picture set of this lane computer.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace pellorin {

class FrmFirstRun : public QDialog {
    Q_OBJECT
public:
    FrmFirstRun(const QStringList& languages, const QStringList& pictureSets, QWidget* parent = nullptr);
    QComboBox* languageBox() const { return language_; }
    QComboBox* pictureBox() const { return pictures_; }
    QPushButton* finishButton() const { return finish_; }

private:
    void finish();
    QComboBox* language_;
    QComboBox* pictures_;
    QLabel* message_;
    QPushButton* finish_;
};

}  // namespace pellorin
