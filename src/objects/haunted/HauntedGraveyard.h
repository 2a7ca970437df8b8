#pragma once
// The haunted stage's graveyard section.
#include "objects/PlannedComponent.h"

class HauntedGraveyard : public PlannedComponent<HauntedGraveyard> {};
