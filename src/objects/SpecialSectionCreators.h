#pragma once
// The sections the haunted, north-pole and neon stages make themselves: the
// pumpkin field, graveyard and bridge, the workshop, sign field and
// rooftops, and the neon dragon. Called at every run set-up; a kind that
// already has a creator keeps it (tests put their own first).
void registerSpecialSectionCreators();
