#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "support/TestEnvironment.h"

namespace pellorin {
namespace {

class IniFileTest : public test::LaneTest {};

TEST_F(IniFileTest, ReplacesInPlaceAppendsToSectionAndAddsNewSection) {
    writeFile("\\setup\\a.ini", "; lane\r\n[BRAKE]\r\nBrake test time=5\r\n\r\n[OTHER]\r\nASA=0\r\n");
    EXPECT_TRUE(WriteIni("brake", "BRAKE TEST TIME", "7", "\\setup\\a.ini"));
    EXPECT_TRUE(WriteIni("BRAKE", "AirDownTime", "3", "\\setup\\a.ini"));
    EXPECT_TRUE(WriteIni("LANGUAGE", "Vesion", "1", "\\setup\\a.ini"));
    EXPECT_EQ(readFile("\\setup\\a.ini"),
              QByteArray("; lane\r\n[BRAKE]\r\nBrake test time=7\r\nAirDownTime=3\r\n\r\n[OTHER]\r\nASA=0\r\n"
                         "\r\n[LANGUAGE]\r\nVesion=1\r\n"));
    EXPECT_EQ(ReadIni("Brake", "airdowntime", 10, "\\SETUP\\A.INI"), "3");
}

}  // namespace
}  // namespace pellorin
