#pragma once
// The result sections of the hand-off file, shared by HandOff*.cpp only.
#include <QString>
#include <stdexcept>

namespace pellorin::handoff {

class SectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One pass of the result writer: the file, the vehicle verdict, and whether every key went in.
class Pass {
public:
    explicit Pass(const QString& file) : file_(file) {}
    void key(const QString& section, const QString& key, const QString& value);
    void fail() { vehicle_ = false; }
    bool vehicleVerdict() const { return vehicle_; }
    bool allWritten() const { return allWritten_; }

private:
    QString file_;
    bool vehicle_ = true;
    bool allWritten_ = true;
};

// Value forms of the hand-off file.
QString Num(double v);  // single precision, shortest general form
QString Int(qint64 v);
QString Dec2(double v);  // "0.00"
QString VerdictText(bool pass);
QString Judged(const QString& value, bool pass);  // value "*" verdict

// An axle list: each entry followed by "*", the last "*" dropped at the end.
class AxleList {
public:
    void add(const QString& entry) { text_ += entry + QLatin1Char('*'); }
    QString text() const;

private:
    QString text_;
};

// A count of axles from the records; beyond 9 is an error that ends the writer.
int AxleCount(double n);

void WriteSideslip(Pass& pass);
void WriteBrake(Pass& pass);
void WriteWeight(Pass& pass, bool withSuspension);
void WriteSpeed(Pass& pass);
void WriteHeadlight(Pass& pass);
void WriteGas(Pass& pass);
void WriteSmoke(Pass& pass);
void WriteSound(Pass& pass);

}  // namespace pellorin::handoff
