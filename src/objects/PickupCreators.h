#pragma once
// Puts the pick-up classes behind the object factory: coins, gems, fuel
// canisters and quest goals of the pick-up queue, and the parcels dropped
// among the trees. Called at every run set-up; a kind that already has a
// creator keeps it (tests put their own first).
void registerPickupCreators();
