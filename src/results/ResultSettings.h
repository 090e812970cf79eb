#pragma once
// The settings the judgement and the result writers read, taken from the shared settings.
#include <QString>

namespace pellorin {

struct ResultSettings {
    QString BrakeUnit = QStringLiteral("N");  // [BRAKE] "Unit"
    bool MaxImbalanceFlag = false;            // [BRAKE] "Max Imbalance Flag"
    int ImbalanceStandardType = 0;            // [BRAKE] "Imbalance Standard Type"
    bool FrictionEffDisplay = false;          // [BRAKE] "Friction Eff Display"
    bool WeightManualInput = false;           // [WEIGHT] "Manual Input"
    bool WithPedalMeter = false;              // [BRAKE] "with Pedal meter"
    bool PercentToDecimal = false;            // [BRAKE] "Percent to Decimal"
    bool EnableMultipointTest = false;        // [SPEEDOMETER] "Enable Multipoint test"
    int TestingPoints = 1;                    // [SPEEDOMETER] "Testing Points"
    int SpeedTestDot = 40, SpeedTestDot2 = 0, SpeedTestDot3 = 0, SpeedTestDot4 = 0;  // km/h
    bool LowIntensity = false;                // [HEADLIGHT] "Low Intensity"
    bool UseTablet = false;                   // [DEPARTMENT] "Tablet"
    bool DisplayPassOrFail = false;           // [OTHER] "Display PassOrFail"
    QString Language = QStringLiteral("English");
    QString FactoryName, FactoryAddress, FactoryTelephone, FactoryFax, FactoryEmail, FactoryWeb;
    QString OemFolder;                        // picture-set folder below the photo folder
};

// A copy of the current values of State().settings.
ResultSettings CurrentResultSettings();

// The text of a language number, "" when the table has none.
QString ResultLangText(int number);

}  // namespace pellorin
