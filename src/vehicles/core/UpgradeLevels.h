#pragma once
// The four upgrade levels a vehicle tunes with, in its catalogue record's
// order, each clamped to 1 .. the upgrade's maximum; level 1 throughout when
// the catalogue has no record for the vehicle.
#include <array>

std::array<int, 4> catalogueUpgradeLevels(int vehicleIndex);
