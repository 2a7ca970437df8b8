#pragma once
// How the stage records travel in the save file: its "stages" member holds
// every unlocked stage's level, best distance and records per vehicle. The
// run and the menus save stages as they change, not with the game-wide keys.
#include "foundation/SavedRecords.h"

SavedRecords::Handlers stageSavedRecords();
