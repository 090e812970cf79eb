/*
 * Tests the layout helpers. ArrangeInRows, ArrangeToWidth and ArrangeRangeToWidth give each
 * visible member a position and leave hidden members unplaced. MembersPerRow turns a width into a
 * member count per row. RoundFrameLayout and DrawRoundFrame compute and draw framed boxes, and
 * LaneColour and LaneRgb convert RGB numbers that hold red in the low byte.
 */
#include "common/Layout.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace pellorin {
namespace {

// Drops the unplaced entries and keeps the order of the rest, so a test can compare only the
// positions given.
std::vector<QPointF> Placed(const Placements& p)
{
    std::vector<QPointF> out;
    for (const auto& q : p)
        if (q) out.push_back(*q);
    return out;
}

TEST(ArrangeInRows, VisibleMembersFillRowsLeftToRightHiddenOnesTakeNoPlace)
{
    const std::vector<bool> visible = {true, false, true, true, true, false, true};
    // Three per row, rows 50 apart, columns 100 apart, starting at top 20 and left 10. Hidden
    // members do not advance the column, so member 6 is the second one on the second row.
    const Placements p = ArrangeInRows(visible, 3, 50, 100, 20, 10);
    EXPECT_FALSE(p[1]);
    EXPECT_FALSE(p[5]);
    const std::vector<QPointF> expected = {{10, 20}, {110, 20}, {210, 20}, {10, 70}, {110, 70}};
    EXPECT_EQ(Placed(p), expected);
    EXPECT_EQ(*p[6], QPointF(110, 70));
}

TEST(ArrangeInRows, LessThanOnePerRowStacksThem)
{
    // A count below one falls back to one per row, so each member sits a row step below the last.
    const Placements p = ArrangeInRows({true, true}, 0, 40, 90, 0, 0);
    EXPECT_EQ(Placed(p), (std::vector<QPointF>{{0, 0}, {0, 40}}));
}

TEST(ArrangeToWidth, MembersPerRowRoundHalfToEven)
{
    struct Case { double width, left, colStep; int perRow; };
    // The count is (width - 2 * left) / colStep, rounded half to even, and never below 1. For
    // example, (270 - 20) / 100 = 2.5 becomes 2, while 3.5 becomes 4.
    const Case cases[] = {
        {500, 10, 96, 5},    // 480 / 96 = 5
        {270, 10, 100, 2},   // 2.5 -> 2
        {370, 10, 100, 4},   // 3.5 -> 4
        {460, 5, 100, 4},    // 4.5 -> 4
        {560, 5, 100, 6},    // 5.5 -> 6
        {100, 60, 100, 1},   // nothing fits: still one per row
        {300, 0, 0, 1},      // no column step
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MembersPerRow(c.width, c.left, c.colStep), c.perRow) << c.width << " " << c.left;
        const std::vector<bool> all(8, true);
        const Placements p = ArrangeToWidth(all, c.width, 30, c.colStep, 0, c.left);
        // The member at index perRow starts the second row, 30 down. With eight or more per row,
        // member 7 is still on the first row at y 0.
        EXPECT_EQ(p[std::size_t(c.perRow < 8 ? c.perRow : 7)]->y(), c.perRow < 8 ? 30 : 0) << c.width;
    }
}

TEST(ArrangeRangeToWidth, OnlyTheRangeIsPlacedCountingFromItsFirstVisibleMember)
{
    const std::vector<bool> visible = {true, true, false, true, true, true};
    // Only members 1 to 4 inclusive are placed, and (220 - 20) / 100 gives 2 per row. Hidden
    // member 2 takes no place, so member 4 wraps to the second row.
    const Placements p = ArrangeRangeToWidth(visible, 220, 10, 100, 5, 10, 1, 4);  // 2 per row
    EXPECT_FALSE(p[0]);
    EXPECT_FALSE(p[2]);
    EXPECT_FALSE(p[5]);
    EXPECT_EQ(*p[1], QPointF(10, 5));
    EXPECT_EQ(*p[3], QPointF(110, 5));
    EXPECT_EQ(*p[4], QPointF(10, 15));
    // A last index past the end is cut at the vector's end, so only members 4 and 5 are placed.
    EXPECT_EQ(Placed(ArrangeRangeToWidth(visible, 220, 10, 100, 5, 10, 4, 99)).size(), 2u);
    // A first index after the last places nothing.
    EXPECT_TRUE(Placed(ArrangeRangeToWidth(visible, 220, 10, 100, 5, 10, 3, 2)).empty());
}

TEST(RoundFrame, FillShrinksByTheWidthAndColourZeroTakesTheFrameColour)
{
    const RoundFrame f = RoundFrameLayout(QRect(10, 10, 100, 50), 8, 255, 3, true, 0);
    ASSERT_TRUE(f.fillArea);
    // The fill area shrinks by the 3 pixel frame width on every side: 100 - 6 = 94 wide, 50 - 6 =
    // 44 high.
    EXPECT_EQ(*f.fillArea, QRect(13, 13, 94, 44));
    EXPECT_EQ(f.fillColour, QColor(255, 0, 0));
    EXPECT_EQ(RoundFrameLayout(QRect(0, 0, 10, 10), 0, 0, 1, true, 65280).fillColour, QColor(0, 255, 0));
    // With fill off, no fill area is given at all.
    EXPECT_FALSE(RoundFrameLayout(QRect(0, 0, 10, 10), 0, 0, 1, false, 65280).fillArea);
}

TEST(RoundFrame, SquareCornersReachTheCornerPixelRoundOnesDoNot)
{
    for (int corner : {0, 24}) {
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // With red in the low byte, 0xFF0000 is blue. The frame is 2 pixels wide and the inside is
        // filled green.
        DrawRoundFrame(p, QRect(0, 0, 60, 40), corner, 0xFF0000 /* blue */, 2, true, 0x00FF00);
        p.end();
        // A square corner paints the corner pixel in the frame colour; a 24 pixel radius leaves it
        // white.
        EXPECT_EQ(img.pixelColor(0, 0) == QColor(0, 0, 255), corner == 0) << corner;
        EXPECT_EQ(img.pixelColor(30, 0), QColor(0, 0, 255)) << corner;      // the frame
        EXPECT_EQ(img.pixelColor(30, 20), QColor(0, 255, 0)) << corner;     // the fill
    }
}

TEST(LaneColours, RgbNumbersHoldRedInTheLowByte)
{
    EXPECT_EQ(LaneColour(255), QColor(255, 0, 0));
    // 33023 splits into a low byte of 255 for red and a next byte of 128 for green.
    EXPECT_EQ(LaneColour(33023), QColor(255, 128, 0));  // orange
    EXPECT_EQ(LaneColour(49152), QColor(0, 192, 0));    // dark green
    EXPECT_EQ(LaneRgb(QColor(0, 255, 0)), 65280u);
}

}  // namespace
}  // namespace pellorin
