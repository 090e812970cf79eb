#pragma once
// Recorded readings that stand in for the lane in demo mode: one demo file per station, read
// line by line, and a set of random offsets drawn once so that every demo run differs a little.
//
// Files (program folder): \demo\demo_bt.txt brake, demo_w.txt wheel loads, demo_tr.txt sideslip,
// demo_sp.txt speed, demo_st.txt suspension. Line n of a file is index n; index 0 is empty.
// Brake lines carry six 4-character forces at columns 3, 10, 17, 24, 31 and 38 (1-based): axle 1
// left and right, other axles left and right, parking brake left and right; lines 1 to 101 are
// the drag phase. Weight and suspension lines carry four 3-character loads at columns 3, 10, 17
// and 24. Sideslip and speed lines hold one number each.
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace pellorin {

class ClsDEMO {
public:
    // The random offsets come from seed (the same seed, the same offsets).
    explicit ClsDEMO(quint32 seed);

    // True when every demo file exists in the program folder.
    static bool DemoFilesPresent();
    // Reads the five files; false (and a day-log line) when one cannot be read.
    bool Init();

    // Line index of the file as text ("" outside the file); countFlag: the last line number.
    QString Demo_BTdata(int index, bool countFlag = false) const;
    QString Demo_WTdata(int index, bool countFlag = false) const;
    QString Demo_TRdata(int index, bool countFlag = false) const;
    QString Demo_spdata(int index, bool countFlag = false) const;
    QString Demo_STdata(int index, bool countFlag = false) const;
    // The suspension line's front-left, front-right, rear-left and rear-right loads (3 characters
    // at columns 3, 10, 17, 24); countFlag: the last line number.
    QString Demo_FA_L_ST(int index, bool countFlag = false) const;
    QString Demo_FA_R_ST(int index, bool countFlag = false) const;
    QString Demo_RA_L_ST(int index, bool countFlag = false) const;
    QString Demo_RA_r_ST(int index, bool countFlag = false) const;
    // The offset of slot 0..14 (0 outside); countFlag: the last slot number, 14.
    int Demo_Rnd(int slot, bool countFlag = false) const;

    static constexpr int kSlots = 15;
    // Upper bound m of each slot: slot 0 lies in 1..11, slot i in 1..m+1.
    static constexpr std::array<int, kSlots> kSlotRange = {10, 50, 60, 45, 55, 50, 30, 40, 20,
                                                           500, 450, 480, 460, 300, 320};

private:
    static QString Line(const QStringList& lines, int index, bool countFlag);
    QString Field(int index, bool countFlag, int column) const;
    QStringList bt_, w_, tr_, sp_, st_;
    std::array<int, kSlots> rnd_{};
};

// The demo data of the running program; null outside demo mode or when a file is missing.
ClsDEMO* DemoData();
void SetDemoData(std::unique_ptr<ClsDEMO> demo);

}  // namespace pellorin
