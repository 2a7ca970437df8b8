#pragma once
// The scene specials and creatures that stage scene files place by name
// (balls, platforms, scoreboards, compound objects, crocodiles, snakes,
// spiders, vine bridges) and the particle sensor of the terrain blocks.
// Called at every run set-up; a name that already has a creator keeps it
// (tests put their own first).
void registerSceneSpecialCreators();
