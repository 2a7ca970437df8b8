#pragma once
// The north pole's sign field section.
#include "objects/PlannedComponent.h"

class NorthpoleField : public PlannedComponent<NorthpoleField> {};
