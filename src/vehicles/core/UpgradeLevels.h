#pragma once
// The four tuning levels of a vehicle's catalogue record, in the record's
// order, each clamped to 1 .. the upgrade's maximum. Level 1 throughout
// without a catalogue or a record.
#include <array>

std::array<int, 4> catalogueUpgradeLevels(int vehicleIndex);
