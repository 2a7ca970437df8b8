#pragma once
// The haunted stage's pumpkin field section.
#include "objects/PlannedComponent.h"

class HauntedPumpkinField : public PlannedComponent<HauntedPumpkinField> {};
