/*
 * Exercises the shared UI widgets and helpers: the grid's twip-to-pixel sizing, cell colours and
 * merged rows, the cell editor box laid over a grid cell, the picture button's frame painters and
 * hover capture, the default-printer entry rule, the font family mapping, the seven-segment
 * character masks and the title-bar switch. Most tests build a parent widget, call a helper with
 * plain arguments, then read back the widget's own state or a grabbed pixel.
 */
#include "common/Fonts.h"
#include "common/ui/FlexGrid.h"
#include "common/ui/PictureButton.h"
#include "common/ui/Printers.h"
#include "common/ui/SevenSegmentDisplay.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <gtest/gtest.h>

namespace pellorin {
namespace {

TEST(FlexGrid, ShowsTheModelInPixelsWithColoursAndMergedRows)
{
    QWidget parent;
    auto* grid = new FlexGrid(&parent);
    grid->resize(300, 100);
    SetupGrid(&parent, grid, 3, 3, 300, 900, 240, false, 3, 0, false);
    // The model width is the grid's 300 pixels at 15 twips a pixel: 300 × 15 = 4500. The same
    // scale turns 900 twips into 60 pixels and 240 twips into 16.
    EXPECT_EQ(grid->model().widthTwips(), 4500);
    EXPECT_EQ(grid->columnWidth(1), 60);                    // 900 twips
    // Column 0 fills what is left: 4500 less the two 900-twip columns and a further 30 twips.
    // Adding 7 makes the division by 15 round to the nearest pixel: (4500 − 1800 − 30 + 7) / 15 =
    // 2677 / 15 = 178.
    EXPECT_EQ(grid->columnWidth(0), (4500 - 1800 - 30 + 7) / 15);
    EXPECT_EQ(grid->rowHeight(2), 16);                      // 240 twips
    SetGridCell(grid, 1, 1, "Fail", GridColour::Red, true, false, true);
    EXPECT_EQ(grid->item(1, 1)->text(), "Fail");
    EXPECT_EQ(grid->item(1, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(grid->item(1, 1)->font().bold());
    // Merging is switched on for row 2 before its texts are written. The two equal neighbours
    // "Axle 1" then share one item spanning two columns, while row 1, never marked, keeps a span
    // of 1.
    grid->model().setMergeRow(2, true);
    grid->model().setText(2, 1, "Axle 1");
    grid->model().setText(2, 2, "Axle 1");
    EXPECT_EQ(grid->columnSpan(2, 1), 2);
    EXPECT_EQ(grid->columnSpan(1, 1), 1);
}

TEST(FlexGrid, CellEditorBoxLiesOverTheClickedCell)
{
    QWidget parent;
    parent.resize(400, 200);
    auto* grid = new FlexGrid(&parent);
    grid->setGeometry(10, 20, 300, 100);
    auto* box = new QLineEdit(&parent);
    // Shown before the editor runs, because a child's isVisible() is only true while every
    // ancestor is visible.
    parent.show();
    SetupGrid(&parent, grid, 3, 3, 300, 900, 240, false, 3, 0, false);
    grid->model().setText(1, 2, "35.2");
    grid->model().setMouseCell(1, 2);
    grid->model().setCurrent(1, 2);
    bool reset = false;
    // With reset false the editor opens over the cell holding its text; the same call with reset
    // true at the end hides it.
    GridCellEditor(box, grid, true, reset);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "35.2");
    const QRect cell = grid->visualItemRect(grid->item(1, 2));
    // visualItemRect is in viewport coordinates; mapping to the parent puts the cell in the frame
    // the box's x() and y() are measured in, and one pixel of slack allows for rounding.
    const QPoint cellInParent = grid->viewport()->mapTo(&parent, cell.topLeft());
    EXPECT_LE(std::abs(box->x() - cellInParent.x()), 1);
    EXPECT_LE(std::abs(box->y() - cellInParent.y()), 1);
    reset = true;
    GridCellEditor(box, grid, true, reset);
    EXPECT_FALSE(box->isVisible());
}

// A strip of four solid frames: red, green, blue, grey.
QImage Strip(bool vertical)
{
    // Frame k is the 20×20 square at offset 20k along the strip, so a horizontal strip is 80×20
    // and a vertical one 20×80.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::gray};
    QImage img(vertical ? 20 : 80, vertical ? 80 : 20, QImage::Format_RGB32);
    QPainter p(&img);
    for (int k = 0; k < 4; ++k) p.fillRect(vertical ? QRect(0, k * 20, 20, 20) : QRect(k * 20, 0, 20, 20), colours[k]);
    return img;
}

// Pixel (10, 10) is the middle of a 20×20 button, inside whichever frame is painted.
QColor Shown(PictureButton& b) { return b.grab().toImage().pixelColor(10, 10); }

TEST(PictureButton, PaintersShowTheirFrameOfTheStrip)
{
    for (bool vertical : {false, true}) {
        PictureButton b;
        b.setStrip(Strip(vertical), 4, vertical);
        EXPECT_EQ(b.size(), QSize(20, 20));
        EXPECT_EQ(Shown(b), QColor(Qt::red));
        // By the strip's colours, the pressed painter shows frame 2, grey shows frame 3,
        // PictureButtonFrame with 1 shows frame 1, and normal shows frame 0 again.
        PictureButtonPressed(&b, vertical);
        EXPECT_EQ(Shown(b), QColor(Qt::blue));
        PictureButtonGrey(&b, vertical);
        EXPECT_EQ(Shown(b), QColor(Qt::gray));
        PictureButtonFrame(&b, vertical, 1);
        EXPECT_EQ(Shown(b), QColor(Qt::green));
        PictureButtonNormal(&b);
        EXPECT_EQ(Shown(b), QColor(Qt::red));
    }
}

TEST(PictureButton, HoverInsideTakesHandAndCaptureOutsideGivesThemBack)
{
    QWidget screen;
    PictureButton& b = *new PictureButton(&screen);
    b.setStrip(Strip(false));
    screen.show();
    struct Case { int x, y; Qt::MouseButtons buttons; int frame; bool captured; };
    const Case steps[] = {
        {20, 20, Qt::NoButton, 1, true},     // the far corner counts as inside
        {5, 5, Qt::LeftButton, 1, true},     // a button down: nothing changes
        {21, 5, Qt::NoButton, 0, false},
        {-1, 5, Qt::LeftButton, 0, false},
        {0, 0, Qt::NoButton, 1, true},
        {5, 25, Qt::NoButton, 0, false},
    };
    // Steps run in order and each builds on the last. With no button held, a point from 0 to 20 on
    // both axes shows frame 1 and captures the mouse, and one pixel past either edge gives frame 0
    // and releases it. A held button leaves the previous step's state untouched.
    for (const Case& s : steps) {
        PictureButtonHover(&b, s.buttons, Qt::NoModifier, s.x, s.y, false);
        EXPECT_EQ(b.frame(), s.frame) << s.x << "," << s.y;
        EXPECT_EQ(QWidget::mouseGrabber() == &b, s.captured) << s.x << "," << s.y;
        EXPECT_EQ(b.testAttribute(Qt::WA_SetCursor), s.frame == 1) << s.x << "," << s.y;
    }
}

TEST(Printers, DefaultEntryRule)
{
    struct Case { const char* entry; const char* name; };
    // The cases fit this rule: an entry whose trimmed text is under three characters gives "", and
    // otherwise the part before the first comma is taken and trimmed. So "HP," passes at three
    // characters and gives "HP", while "  ab " trims to two and gives nothing.
    const Case cases[] = {{"", ""}, {"ab", ""}, {"  ab ", ""}, {"Lane printer,winspool,Ne01:", "Lane printer"},
                          {"  PDF  ", "PDF"}, {"HP,", "HP"}};
    for (const Case& c : cases) EXPECT_EQ(DefaultPrinterFromEntry(c.entry), QString::fromLatin1(c.name)) << c.entry;
}

TEST(Printers, UnknownPrinterChangesNothing)
{
    // The default is read before and after the refused call, so the check holds whatever printer
    // the machine has.
    const QString before = GetDefaultPrinter();
    EXPECT_FALSE(SetDefaultPrinter("no printer of this name"));
    EXPECT_EQ(GetDefaultPrinter(), before);
    EXPECT_EQ(ProgramPrinter(), "");
}

TEST(Fonts, TheNamedFontsResolveToTheirMetricTwins)
{
    EXPECT_TRUE(MapLaneFonts().isEmpty());
    EXPECT_EQ(ResolvedFontFamily("Tahoma"), "Tahoma");
    EXPECT_EQ(ResolvedFontFamily("Arial"), "Liberation Sans");
    EXPECT_NE(ResolvedFontFamily("LcdD"), "");
}

TEST(SevenSegment, CharactersLightTheirSegments)
{
    struct Case { char c; int segments; };
    const Case cases[] = {{'0', 0x3F}, {'1', 0x06}, {'7', 0x07}, {'8', 0x7F}, {'9', 0x6F}, {'-', 0x40}, {' ', 0}, {'E', 0x79}};
    // Each character is checked against its whole segment mask; a space lights no segment.
    for (const Case& c : cases) EXPECT_EQ(SevenSegmentDisplay::SegmentsOf(QLatin1Char(c.c)), c.segments) << c.c;
    SevenSegmentDisplay d;
    d.resize(120, 40);
    d.setText("-12.5");
    EXPECT_FALSE(d.grab().isNull());
}

}  // namespace
}  // namespace pellorin

#include "common/ui/ScreenUtilities.h"

namespace pellorin {
namespace {

TEST(SetTitleBar, CaptionGoesAndComesBackAndTheFormResizesByPixels)
{
    QWidget form;
    form.resize(300, 200);
    form.show();
    // Width and height change by the given pixels: 300 + 10 = 310 and 200 − 20 = 180. The second
    // call's −10 and +20 undo this.
    SetTitleBar(&form, false, 10, -20);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.size(), QSize(310, 180));
    // Changing window flags hides a Qt widget, so the form still being visible shows that the
    // helper shows it again.
    EXPECT_TRUE(form.isVisible());
    SetTitleBar(&form, true, -10, 20);
    EXPECT_FALSE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.size(), QSize(300, 200));
}

}  // namespace
}  // namespace pellorin
