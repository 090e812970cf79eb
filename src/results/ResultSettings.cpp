/*
 * Copies the fields the judgement and the result writers need out of the shared settings into a
 * standalone ResultSettings value, turning two integer settings into bools. It also offers a
 * one-argument lookup of language texts.
 */
#include "results/ResultSettings.h"

#include "common/LanguageTexts.h"
#include "common/SharedState.h"

namespace pellorin {

ResultSettings CurrentResultSettings() {
    const Settings& g = State().settings;
    ResultSettings s;
    s.BrakeUnit = g.BrakeUnit;
    s.MaxImbalanceFlag = g.MaxImbalanceFlag;
    s.ImbalanceStandardType = g.ImbalanceStandardType;
    s.FrictionEffDisplay = g.FrictionEffDisplay;
    // Any non-zero value counts as on, and WithPedalMeter follows the same rule.
    s.WeightManualInput = g.WeightManualInput != 0;
    s.WithPedalMeter = g.WithPedalMeter != 0;
    s.PercentToDecimal = g.PercentToDecimal;
    s.EnableMultipointTest = g.EnableMultipointTest;
    s.TestingPoints = g.TestingPoints;
    s.SpeedTestDot = g.SpeedTestDot;
    s.SpeedTestDot2 = g.SpeedTestDot2;
    s.SpeedTestDot3 = g.SpeedTestDot3;
    s.SpeedTestDot4 = g.SpeedTestDot4;
    s.LowIntensity = g.LowIntensity;
    s.UseTablet = g.UseTablet;
    s.DisplayPassOrFail = g.DisplayPassOrFail;
    s.Language = g.Language;
    s.FactoryName = g.FactoryName;
    s.FactoryAddress = g.FactoryAddress;
    s.FactoryTelephone = g.FactoryTelephone;
    s.FactoryFax = g.FactoryFax;
    s.FactoryEmail = g.FactoryEmail;
    s.FactoryWeb = g.FactoryWeb;
    s.OemFolder = g.OemFolder;
    return s;
}

// Passes an empty default text to LangText.
QString ResultLangText(int number) { return LangText(number, QString()); }

}  // namespace pellorin
