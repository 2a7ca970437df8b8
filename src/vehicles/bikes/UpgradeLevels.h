#pragma once
// The four upgrade levels a small vehicle tunes with, in catalogue order,
// and their maximum levels; level 1 everywhere without a catalogue entry.
#include "vehicles/bikes/BikeTuning.h"

BikeLevels catalogueLevels(int vehicleIndex);
BikeLevels catalogueMaxLevels(int vehicleIndex);
