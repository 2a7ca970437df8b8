#pragma once
// The pick-ups of the terrain blocks' named records: fuel canisters,
// carrots, gems and idols.
#include <string>

// A gem's worth from its settings: the integer "value", else 1 (empty,
// broken, missing, of another type, or outside 1..1000).
int sectionGemValue(const std::string& params);

// Called at every run set-up; a name that already has a creator keeps it
// (tests put their own first).
void registerSectionPickupCreators();
