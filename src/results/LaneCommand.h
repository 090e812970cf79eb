#pragma once
// The command handshake with the outside lane-management system over \TestData\Command.ot.
//
// Both sides poll the file; [COMMAND] "Flag" says whose turn it is:
//   "Lock"  the lane holds the file (writing, or ready for the next request)
//   "1"     the lane asks whether to test an item; the lane system answers in "Current Item Flag"
//   "2"/"3" a result is written, more axles follow / the item is complete
//   "0"     an order row was sent
// The lane system hands the turn back by writing "Lock" after "0", "2" and "3".
#include <QString>

namespace pellorin {

// \TestData\Command.ot and \TestData\OrderTable.Tb under the program folder.
QString CommandFilePath();
QString OrderTablePath();

// [COMMAND] keys of the command file.
namespace CommandKey {
inline const QString Section = QStringLiteral("COMMAND");
inline const QString Flag = QStringLiteral("Flag");
inline const QString CurrentItemFlag = QStringLiteral("Current Item Flag");
inline const QString CurrentTestItem = QStringLiteral("Current Test Item");
inline const QString ItemTag = QStringLiteral("Item Tag");
inline const QString PlateNo = QStringLiteral("Plate No");
inline const QString SeriesNo = QStringLiteral("Series No");
inline const QString InspectorTimes = QStringLiteral("Inspector Times");
inline const QString VehicleType = QStringLiteral("Vehicle Type");
inline const QString TestedItems = QStringLiteral("testeditems");
inline const QString SelectedInspector = QStringLiteral("Selected Inspector");
}  // namespace CommandKey

// What the lane system said about one item.
enum class ItemRequestAnswer {
    Test,      // "2": test it now
    Skip,      // "1", or the item is already in "testeditems": the lane system has it; count it done
    NoAnswer,  // no answer in time, no command file, or the test was aborted: not tested, not done
};

// Asks the lane system before a station tests an item (item word and axle or lamp tag). Without the
// lane link the answer is Test at once. Every wait is bounded and ends on AbortTest; once answered
// (or given up) the request is withdrawn ("Flag" = "Lock") so the next one can go out.
ItemRequestAnswer RequestItemTest(const QString& item, const QString& tag);

// How long RequestItemTest waits for the lane system to hand the turn back, and for its answer.
inline constexpr int kHandshakePollMs = 300;
inline constexpr int kLockWaitPolls = 100;  // 30 s
inline constexpr int kAnswerPolls = 11;     // about 3 s

// The "testeditems" code of an item word and tag ("BRAKE", "2" -> "BR"); empty when it has none.
QString TestedItemCode(const QString& item, const QString& tag);

// True when the item's code is one of the comma-separated entries of [COMMAND] "testeditems".
// False without the lane link, with an empty list, or for an item and tag without a code.
bool ItemInTestedItems(const QString& item, const QString& tag);

// The refresh request: "Flag" = "5" when the lane link is on and the command file exists.
void SetCommandFlagRefresh();

// Copies [Row<row>] key of folder\OrderTable.Tb into [COMMAND] of folder\Command.ot.
// False when the write failed.
bool CopyOrderKey(int row, const QString& key, const QString& folder);

// A value from an operator, a tablet or an order file made safe for one INI line: line breaks
// and the "/n" end marker become a blank, other control characters are dropped.
QString OneLineValue(const QString& text);

}  // namespace pellorin
