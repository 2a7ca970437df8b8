#pragma once
// Run-wide counters of the level objects, reset at every world set-up.

// Parity counter of the season background swapper.
extern int backgroundSwapCount;
// Rows that sandbag stacks added so far in the run.
extern int sandbagExtraRows;
