#pragma once
// The coded result file: an INI-shaped text whose sections are four-digit codes ([0001],
// [2001]..[2013]) plus [WFUN] and [TABLET], keys the section code and further digits.
// TempResult.zrd holds the current test; the per-item file and the copies share the layout.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

namespace pellorin {

// The value forms of the file.
namespace ResultForm {
QString TextN(const QString& text);            // text followed by "/n"
QString Number(int64_t value);                 // "12", "-3"
QString Number(float value);                   // general form of a single: "1.5", at most 7 digits
QString Number(double value);                  // general form of a double
QString F2(double value);                      // "0.00"
QString Rounded(double value, int decimals);   // halves to even, then the general form
QString Verdict(const QString& value, bool pass);  // value "|True" / value "|False"
QString AlwaysTrue(const QString& value);      // value "|True"
QString Digit(bool one);                       // "1" / "0"
}  // namespace ResultForm

// One result file. Keys are collected per section in the order they are put and written by
// flush(), one atomic write per section; a key already in its section keeps its place.
class ResultCodeFile {
public:
    explicit ResultCodeFile(const QString& path);
    const QString& path() const { return path_; }
    void put(const QString& section, const QString& key, const QString& value);
    // put() with the section taken from the key's first four digits.
    void put(const QString& key, const QString& value) { put(key.left(4), key, value); }
    bool flush();     // false when a section could not be written
    void discard();   // drops what is not written yet
    QString read(const QString& section, const QString& key, int width = 255) const;

private:
    QString path_;
    QList<QPair<QString, QList<QPair<QString, QString>>>> pending_;
};

// \TestData\Result\TempResult.zrd under the program folder.
QString TempResultPath();

// [2001]: the station's name, address, telephone, fax, e-mail, web site and logo path.
void WriteStationHeader(const QString& file);
// [2002], [2003], [2004] keys of the vehicle record, then [WFUN] "Flag" = writer ("LOGIN" or
// "DATABASE"). An empty fuel type becomes language text 177 in the vehicle record first.
void WriteVehicleInfo(const QString& file, const QString& writer);
// [2013]: fields 1..28 of the test's visual-inspection row as "2013001".."2013028"
// (a null field is written as an empty text).
void WriteDbRecordSection(const QString& file, const QList<QVariant>& fields);
// [0001] "0001001": 0 reset, 1 run started, 2 ended normally, 3 broken off.
void WriteRunState(const QString& file, int state);

}  // namespace pellorin
