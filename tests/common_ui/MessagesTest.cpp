/*
 * Tests the message-box helpers and CheckRange. MessageBoxFor maps a style number to buttons,
 * icon, default and escape buttons and modality, and MakeMessageBox builds a QMessageBox whose
 * buttons each carry their return code in a "code" property. ShowMessageBox runs that box and
 * returns the code pressed. CheckRange parses a line edit and reports failures through the message
 * handler, which the fixture records.
 */
#include "common/Messages.h"
#include "common/ui/CheckRange.h"
#include "common/ui/MessageBoxHandler.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace pellorin {
namespace {

using Icon = MessageBoxLayout::Icon;

// The styles the screens pass, and what each shows.
struct StyleCase {
    int style;
    std::vector<int> buttons;
    Icon icon;
    int defaultButton;
    // Zero means the box has no escape button, as for every Yes/No set without Cancel.
    int escapeButton;
    bool systemModal;
};

const StyleCase kStyles[] = {
    {0, {IdOk}, Icon::None, IdOk, IdOk, false},
    {1, {IdOk, IdCancel}, Icon::None, IdOk, IdCancel, false},
    {4, {IdYes, IdNo}, Icon::None, IdYes, 0, false},
    {16, {IdOk}, Icon::Critical, IdOk, IdOk, false},
    {20, {IdYes, IdNo}, Icon::Critical, IdYes, 0, false},
    {32, {IdOk}, Icon::Question, IdOk, IdOk, false},
    {36, {IdYes, IdNo}, Icon::Question, IdYes, 0, false},
    {48, {IdOk}, Icon::Exclamation, IdOk, IdOk, false},
    {64, {IdOk}, Icon::Information, IdOk, IdOk, false},
    {68, {IdYes, IdNo}, Icon::Information, IdYes, 0, false},
    {0x41, {IdOk, IdCancel}, Icon::Information, IdOk, IdCancel, false},
    {4 + 256, {IdYes, IdNo}, Icon::None, IdNo, 0, false},
    {3, {IdYes, IdNo, IdCancel}, Icon::None, IdYes, IdCancel, false},
    {4096, {IdOk}, Icon::None, IdOk, IdOk, true},
    {4112, {IdOk}, Icon::Critical, IdOk, IdOk, true},
};

TEST(MessageStyles, EachStyleGivesItsButtonsIconAndModality)
{
    for (const StyleCase& c : kStyles) {
        const MessageBoxLayout box = MessageBoxFor(c.style);
        EXPECT_EQ(box.buttons, c.buttons) << c.style;
        EXPECT_EQ(box.icon, c.icon) << c.style;
        EXPECT_EQ(box.defaultButton, c.defaultButton) << c.style;
        EXPECT_EQ(box.escapeButton, c.escapeButton) << c.style;
        EXPECT_EQ(box.systemModal, c.systemModal) << c.style;
    }
}

TEST(MessageStyles, TheRealBoxCarriesTheCodesAndTheProgramTitle)
{
    // Indexed by the numeric value of MessageBoxLayout::Icon, so this order must follow that enum.
    const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                       QMessageBox::Warning, QMessageBox::Information};
    for (const StyleCase& c : kStyles) {
        // With an empty title the box takes the program title. The box is not deleted on close, so
        // the unique_ptr alone frees it.
        std::unique_ptr<QMessageBox> box(MakeMessageBox("text", c.style, ""));
        EXPECT_EQ(box->windowTitle(), ProgramTitle());
        EXPECT_EQ(box->icon(), icons[int(c.icon)]) << c.style;
        std::vector<int> codes;
        for (QAbstractButton* b : box->buttons()) codes.push_back(b->property("code").toInt());
        // Both lists are sorted, so only the set of codes is compared, not the button order.
        std::sort(codes.begin(), codes.end());
        std::vector<int> expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(codes, expected) << c.style;
        EXPECT_EQ(box->defaultButton()->property("code").toInt(), c.defaultButton) << c.style;
        EXPECT_EQ(box->testAttribute(Qt::WA_DeleteOnClose), false);
        // System modality shows up as the stay-on-top window flag.
        EXPECT_EQ(bool(box->windowFlags() & Qt::WindowStaysOnTopHint), c.systemModal) << c.style;
    }
    std::unique_ptr<QMessageBox> titled(MakeMessageBox("text", 0, "Error code 004"));
    EXPECT_EQ(titled->windowTitle(), "Error code 004");
}

TEST(MessageStyles, ShowMessageBoxReturnsTheCodeOfTheButtonPressed)
{
    for (int pressed : {IdYes, IdNo}) {
        // The zero-delay timer fires only once ShowMessageBox has entered the box's modal loop, so
        // the box is then the active modal widget and the button with the wanted code can be
        // clicked.
        QTimer::singleShot(0, [pressed] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* b : box->buttons())
                if (b->property("code").toInt() == pressed) b->click();
        });
        EXPECT_EQ(ShowMessageBox("Save the test?", 36, ""), pressed);
    }
}

class CheckRangeTest : public test::LaneTest {
protected:
    QWidget window;
    // Parented to the window, which deletes it.
    QLineEdit* box = new QLineEdit(&window);
};

TEST_F(CheckRangeTest, NumbersInsideTheRangePassSilently)
{
    // Surrounding spaces, a leading sign, a leading point and exponent notation all parse. Both
    // bounds are inclusive, and a passing check leaves the text as typed.
    for (const char* text : {"5", " 7.5 ", "0", "10", "-0", ".5", "1e1"}) {
        box->setText(QString::fromLatin1(text));
        EXPECT_TRUE(CheckRange(box, 0, 10, &window)) << text;
        EXPECT_EQ(box->text(), QString::fromLatin1(text));
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(CheckRangeTest, OutOfRangeOrNoNumberShowsCode003AndResetsToTheMinimum)
{
    struct Case { const char* text; float min, max; const char* shownRange; const char* reset; };
    // Text that does not parse fully as a number, such as one with a comma, a unit or nothing at
    // all, fails without a range in the message. A parsed value outside the range ends the message
    // with ":min - max".
    const Case cases[] = {
        {"11", 0, 10, ":0 - 10", "0"},
        {"-1", 0.5f, 2.5f, ":0.5 - 2.5", "0.5"},
        {"10.01", 0, 10, ":0 - 10", "0"},
        {"abc", 1, 9, nullptr, "1"},
        {"", 1, 9, nullptr, "1"},
        {"1,5", 1, 9, nullptr, "1"},
        {"5 kg", 1, 9, nullptr, "1"},
    };
    for (const Case& c : cases) {
        box->setText(QString::fromLatin1(c.text));
        const std::size_t before = messages.shown().size();
        EXPECT_FALSE(CheckRange(box, c.min, c.max, &window)) << c.text;
        ASSERT_EQ(messages.shown().size(), before + 1) << c.text;
        const auto& shown = messages.shown().back();
        EXPECT_EQ(shown.title, "Error code 003");
        // Each failure is shown as a system-modal critical box titled with code 003.
        EXPECT_EQ(shown.style, MbSystemModal | MbCritical);
        if (c.shownRange)
            EXPECT_TRUE(shown.text.endsWith(QString::fromLatin1(c.shownRange))) << shown.text.toStdString();
        else
            EXPECT_FALSE(shown.text.contains(" - ")) << shown.text.toStdString();
        // After a failure the box is reset to the minimum, formatted without trailing zeros.
        EXPECT_EQ(box->text(), QString::fromLatin1(c.reset)) << c.text;
        EXPECT_TRUE(window.isEnabled());
    }
}

TEST_F(CheckRangeTest, TheWindowIsDisabledWhileTheMessageShows)
{
    bool enabledDuringMessage = true;
    // The handler replaces the recorded box for this test and reads the window state at the moment
    // the message shows.
    SetMessageHandler([&](const QString&, int, const QString&) {
        enabledDuringMessage = window.isEnabled();
        return int(IdOk);
    });
    box->setText("99");
    EXPECT_FALSE(CheckRange(box, 0, 10, &window));
    EXPECT_FALSE(enabledDuringMessage);
    // The window is enabled again once the message returns.
    EXPECT_TRUE(window.isEnabled());
    box->setText("99");
    EXPECT_FALSE(CheckRange(box, 0, 10, nullptr));  // no window to disable
}

}  // namespace
}  // namespace pellorin
