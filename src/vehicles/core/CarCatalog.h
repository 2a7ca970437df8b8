#pragma once
// The vehicles in selection order: the index is the saved "car_selection".
#include <vector>

#include "vehicles/core/CarInfo.h"

extern std::vector<CarInfo> carCatalog;
