#pragma once
// The north pole's workshop section.
#include "objects/PlannedComponent.h"

class NorthpoleWorkshop : public PlannedComponent<NorthpoleWorkshop> {};
