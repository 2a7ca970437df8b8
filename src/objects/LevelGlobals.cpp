/*
 * Gives the run-wide counters their storage and starting values.
 */
#include "objects/LevelGlobals.h"

int backgroundSwapCount = 1;
int sandbagExtraRows = 0;
