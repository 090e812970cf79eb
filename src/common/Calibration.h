#pragma once
// Calibration points and factors per sensor (\calibrator\cofe.ini).
namespace pellorin {
struct Calibration {};
}  // namespace pellorin
