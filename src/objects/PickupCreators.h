#pragma once
// Puts the pick-up classes behind the world layer's object creators (coins,
// gems and fuel canisters of the pick-up queue). Called at every run set-up;
// a kind that already has a creator keeps it (tests put their own first).
void registerPickupCreators();
