#pragma once
// The haunted stage's sagging bridge section; its ground offset is 7 (n mod 4) - 13.
#include "objects/PlannedComponent.h"

class HauntedBridge : public PlannedComponent<HauntedBridge> {};
