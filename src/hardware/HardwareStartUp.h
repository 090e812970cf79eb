#pragma once
// The start-up steps of the lane hardware, in the order the start-up sequence runs them after
// the settings, channel map and calibration are loaded.

namespace pellorin {

// Zeroes the channels (the demo's simulated lane too) and starts the board's sampling, both
// boards when it reports a second one. The zeroing's result.
bool ZeroAndStartSampling();
// With [DEPARTMENT] "Two Direction": reads the bench's files and [TESTORDER_REVERSE] and makes
// TwoDirectionDevice. False when the lane has no such bench, or when its setup file is missing
// (the device is then left unwired: every channel -1).
bool LoadTwoDirectionDevice();
// In demo mode with every demo file present: reads them into DemoData, its offsets seeded from
// the clock. False (and no demo data) otherwise.
bool LoadDemoData();

}  // namespace pellorin
