#pragma once
// How the vehicle records are saved: with the game-wide keys, and as the
// save file's "cars" member (the unlocked vehicles and their upgrade levels).
#include "foundation/SavedRecords.h"

SavedRecords::Handlers carSavedRecords();
