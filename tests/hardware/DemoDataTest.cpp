// The demo files the program ships and the demo offsets: the fields sit where the station
// procedures read them and hold plausible values.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/SimLane.h"

namespace pellorin {
namespace {

// Before every test, copies the five shipped demo files from the source tree into the program's
// demo directory. The ASSERT stops setup when any copy fails.
class DemoDataTest : public test::LaneTest {
protected:
    void SetUp() override {
        LaneTest::SetUp();
        QDir().mkpath(programDir() + "/demo");
        for (const char* f : {"demo_bt.txt", "demo_w.txt", "demo_tr.txt", "demo_sp.txt", "demo_st.txt"})
            ASSERT_TRUE(QFile::copy(test::SourceDir() + "/data/program/demo/" + f, programDir() + "/demo/" + f)) << f;
    }
};

// Columns are 1-based, hence the -1. A field that does not parse fails the expectation and returns
// 0 from toInt; column 3 with width 4 reads characters 3 to 6.
int Field(const QString& line, int column, int width) {
    bool ok = false;
    const int v = line.mid(column - 1, width).toInt(&ok);
    EXPECT_TRUE(ok) << line.toStdString() << " column " << column;
    return v;
}

TEST_F(DemoDataTest, ShippedFilesCarryTheirFieldsAtTheReadColumns) {
    ClsDEMO demo(7);
    ASSERT_TRUE(ClsDEMO::DemoFilesPresent());
    ASSERT_TRUE(demo.Init());
    // Index 0 without the count flag returns empty text; with the flag it returns the line count.
    EXPECT_EQ(demo.Demo_BTdata(0), "");

    // Brake: drag phase on lines 1..101, braking from 102, six 4-digit forces (N).
    const int btLines = demo.Demo_BTdata(0, true).toInt();
    ASSERT_GT(btLines, 150);
    for (int i = 1; i <= btLines; ++i) {
        const QString line = demo.Demo_BTdata(i);
        // The six forces start every 7 characters.
        for (int column : {3, 10, 17, 24, 31, 38}) {
            const int v = Field(line, column, 4);
            EXPECT_GE(v, 0);
            if (i <= 101) {
                EXPECT_LT(v, 200) << "drag, line " << i;
            }
        }
    }
    EXPECT_GT(Field(demo.Demo_BTdata(btLines), 3, 4), 2000) << "the braking phase reaches a real force";

    // Loads (kg) at 3, 10, 17, 24 in the weight and suspension files.
    for (int i = 1; i <= demo.Demo_WTdata(0, true).toInt(); ++i)
        for (int column : {3, 10, 17, 24}) EXPECT_GT(Field(demo.Demo_WTdata(i), column, 3), 300) << i;
    const int stLines = demo.Demo_STdata(0, true).toInt();
    ASSERT_GT(stLines, 100);
    // The per-wheel suspension accessors report the same line count as the file.
    EXPECT_EQ(demo.Demo_FA_L_ST(0, true), QString::number(stLines));
    int lowest = 999;
    for (int i = 1; i <= stLines; ++i) {
        const QString line = demo.Demo_STdata(i);
        // mid(2, 3) is 0-based, which is column 3 with width 3; the accessors return that raw
        // text.
        EXPECT_EQ(demo.Demo_FA_L_ST(i), line.mid(2, 3));
        EXPECT_EQ(demo.Demo_FA_R_ST(i), line.mid(9, 3));
        EXPECT_EQ(demo.Demo_RA_L_ST(i), line.mid(16, 3));
        EXPECT_EQ(demo.Demo_RA_r_ST(i), line.mid(23, 3));
        lowest = std::min(lowest, demo.Demo_FA_L_ST(i).toInt());
    }
    EXPECT_LT(lowest, 400) << "the plates pass the wheels' resonance";

    // Sideslip (m/km) and speed (km/h): one number a line; the speed loop restarts at 553.
    for (int i = 1; i <= demo.Demo_TRdata(0, true).toInt(); ++i) {
        bool ok = false;
        EXPECT_LT(std::abs(demo.Demo_TRdata(i).toDouble(&ok)), 10) << i;
        EXPECT_TRUE(ok) << i;
    }
    const int spLines = demo.Demo_spdata(0, true).toInt();
    ASSERT_GT(spLines, 553);
    for (int i = 553; i <= spLines; ++i) EXPECT_NEAR(demo.Demo_spdata(i).toDouble(), 40.5, 1.5) << i;
    EXPECT_EQ(demo.Demo_spdata(spLines + 1), "");
    EXPECT_EQ(demo.Demo_spdata(-1), "");
}

TEST_F(DemoDataTest, AMissingFileLeavesNoDemoData) {
    // Removing any one of the five files must make the set count as absent.
    QFile::remove(programDir() + "/demo/demo_sp.txt");
    EXPECT_FALSE(ClsDEMO::DemoFilesPresent());
    ClsDEMO demo(1);
    EXPECT_FALSE(demo.Init());
    EXPECT_EQ(demo.Demo_spdata(1), "");
    // With no data loaded the count reads "0".
    EXPECT_EQ(demo.Demo_spdata(0, true), "0");
}

TEST(DemoRndTest, OffsetsAreDrawnOnceWithinEachSlotsRange) {
    ClsDEMO demo(12345);
    // With seed 12345, slot 3 gives 14; slots 15 and -1 are out of range and give 0.
    EXPECT_EQ(demo.Demo_Rnd(3, true), 14);
    EXPECT_EQ(demo.Demo_Rnd(15), 0);
    EXPECT_EQ(demo.Demo_Rnd(-1), 0);
    const int first = demo.Demo_Rnd(9);
    EXPECT_EQ(demo.Demo_Rnd(9), first) << "drawn once";
    // Over many seeds every slot stays in 1..m+1 and reaches both ends.
    std::array<int, 15> lo{}, hi{};
    // Starting the minimums high lets the first draw replace them.
    lo.fill(1 << 30);
    for (quint32 seed = 0; seed < 3000; ++seed) {
        ClsDEMO d(seed);
        for (int s = 0; s < 15; ++s) {
            lo[size_t(s)] = std::min(lo[size_t(s)], d.Demo_Rnd(s));
            hi[size_t(s)] = std::max(hi[size_t(s)], d.Demo_Rnd(s));
        }
    }
    // Each slot s ranges over 1..m[s] + 1 across the 3000 seeds.
    const int m[15] = {10, 50, 60, 45, 55, 50, 30, 40, 20, 500, 450, 480, 460, 300, 320};
    for (int s = 0; s < 15; ++s) {
        EXPECT_EQ(lo[size_t(s)], 1) << s;
        EXPECT_EQ(hi[size_t(s)], m[s] + 1) << s;
    }
    EXPECT_EQ(ClsDEMO(77).Demo_Rnd(10), ClsDEMO(77).Demo_Rnd(10)) << "same seed, same offsets";
}

}  // namespace
}  // namespace pellorin
