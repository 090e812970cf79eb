/*
 * Builds the base fixture and the driver fakes the result tests share. ResultsTest starts from the
 * lane fixture, clears the instrument drivers and sets the brake unit and language; each test then
 * installs fakes by pointer. Each judging fake hands its judgement to a replaceable lambda that
 * passes everything by default. The headlight and exhaust fakes also record every call, so a test
 * can check what was asked.
 */
#pragma once
// A lane with a fresh shared state, no instrument drivers and readable language texts
// ("T<n>" for text n), for the judgement and result-file tests.
#include "common/SharedState.h"
#include "results/InstrumentJudge.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <vector>

namespace pellorin::test {

class ResultsTest : public LaneTest {
protected:
    void SetUp() override {
        LaneTest::SetUp();
        // Drivers are cleared in both set-up and tear-down; the fakes are locals of each test, so
        // a pointer left behind would outlive them.
        Instruments() = {};
        State().settings.BrakeUnit = QStringLiteral("N");
        State().settings.Language = QStringLiteral("English");
        auto& texts = State().texts.LangTexts;
        // Index 0 stays empty, and each n from 1 to 399 reads T<n>, so written text can be matched
        // by number; 341 alone gets a text of its own.
        texts.assign(400, QString());
        for (int n = 1; n < 400; ++n) texts[size_t(n)] = QStringLiteral("T%1").arg(n);
        texts[341] = QStringLiteral("dirs:UDLR");
    }
    void TearDown() override {
        Instruments() = {};
        LaneTest::TearDown();
    }
    // Everything written to the day logs so far.
    QString dayLog() const {
        QString all;
        // Concatenates every file in the Log folder in the order entryList gives; a file that
        // fails to open is skipped.
        for (const QString& name : QDir(programDir() + QStringLiteral("/Log")).entryList(QDir::Files)) {
            QFile f(programDir() + QStringLiteral("/Log/") + name);
            if (f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.readAll());
        }
        return all;
    }
};

// Driver stand-ins: each judges through its lambda and records the calls.
class FakeHeadlight : public HeadlightJudge {
public:
    struct Call { int16_t item; double value; };
    std::vector<Call> calls;
    std::function<bool(int16_t, double)> judge = [](int16_t, double) { return true; };
    // Returned by ScaleValue for any input; 0 unless a test sets it.
    float scaled = 0;
    bool HeadLight_If(int16_t item, double value) override {
        calls.push_back({item, value});
        return judge(item, value);
    }
    float ScaleValue(int16_t, float) override { return scaled; }
};

class FakeExhaust : public ExhaustJudge {
public:
    std::function<bool(int16_t, double)> judge = [](int16_t, double) { return true; };
    std::vector<std::pair<int16_t, double>> calls;
    bool ExGas_If(int16_t item, double value) override {
        calls.push_back({item, value});
        return judge(item, value);
    }
};

class FakeSmoke : public SmokeJudge {
public:
    std::function<bool(int16_t, double)> judge = [](int16_t, double) { return true; };
    bool Smoke_If(int16_t item, double value) override { return judge(item, value); }
};

class FakeTablet : public TabletOutput {
public:
    // A test clears this to act as a lost link.
    bool connected = true;
    std::vector<QString> sent;
    bool isConnected() const override { return connected; }
    void sendText(const QString& text) override { sent.push_back(text); }
};

}  // namespace pellorin::test
