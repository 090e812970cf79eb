// The scrambler against a fixed vector, and its text form.
#include <gtest/gtest.h>

#include "common/ClsReg.h"
#include "common/Scrambler.h"
#include "common/Settings.h"

namespace pellorin::test {
namespace {

// Written down once from the algorithm in Scrambler.h; a change of the algorithm makes every
// scrambled file of every lane unreadable, so this must never change.
TEST(ScramblerTest, FixedVector) {
    EXPECT_EQ(Scramble(QByteArray("Lane 1\r\n"), QByteArray("KEY")).toHex(), QByteArray("d91824f1f560256e"));
    EXPECT_EQ(ScrambleText("2026-01-05", kDefaultCalibrationDateKey), QString("FC947EEAE6832661EDBD"));
}

TEST(ScramblerTest, RoundTrips) {
    QByteArray all;
    for (int i = 0; i < 256 * 3; ++i) all += char(i * 7);
    for (const QByteArray& key : {QByteArray("K"), QByteArray("PELLORIN-CHANNELS"), QByteArray()}) {
        EXPECT_EQ(Unscramble(Scramble(all, key), key), all);
        EXPECT_NE(Scramble(all, key), all);
    }
    EXPECT_NE(Unscramble(Scramble(all, QByteArray("KEY1")), QByteArray("KEY2")), all);
    for (const QString& text : {QString(), QString("2026-12-31"), QString::fromUtf8("√× Zürich")}) {
        EXPECT_EQ(UnscrambleText(ScrambleText(text, "LANECALDATE"), "LANECALDATE"), text);
        EXPECT_EQ(ClsReg::crypt("D", "LANECALDATE", ClsReg::crypt("E", "LANECALDATE", text)), text);
    }
}

TEST(ScramblerTest, TextThatDoesNotUnscramble) {
    for (const char* bad : {"ABC", "XYZ1", "12 4"}) {
        EXPECT_FALSE(UnscrambleText(bad, "K").has_value()) << bad;
        EXPECT_EQ(ClsReg::crypt("D", "K", bad), "") << bad;
    }
    EXPECT_EQ(ClsReg::crypt("X", "K", "text"), "");
}

}  // namespace
}  // namespace pellorin::test
