#include "vehicles/core/CarCatalog.h"

std::vector<CarInfo> carCatalog;
