#pragma once
// The construction site and junkyard pieces behind the spawners and the
// block sections.
struct ComponentPlacement;
class GameComponent;

// Spawner kind 5: a construction-site building sized by the stage, tuned to
// the previous one (none, or one that is no site, starts afresh).
GameComponent* buildConstructionSite(const ComponentPlacement& placement);
// Spawner kind 4: the junkyard piece the placement's variant names.
GameComponent* buildJunkyardPiece(const ComponentPlacement& placement);

// "Girder", "WreckedCar" and "WreckedBus" for the block sections. Called at
// every run set-up; a name that already has a creator keeps it (tests put
// their own first).
void registerSiteObjectCreators();
