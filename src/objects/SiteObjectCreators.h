#pragma once
// The construction site and junkyard pieces behind the spawners, and the
// site objects of the block sections.
struct ObjectPlacement;
class GameComponent;

// A construction-site building sized by the stage, tuned to the previous
// one (none, or one that is no site, starts afresh).
GameComponent* buildConstructionSite(const ObjectPlacement& placement);
// The junkyard piece the placement's variant names.
GameComponent* buildJunkyardPiece(const ObjectPlacement& placement);

// "Girder", "WreckedCar" and "WreckedBus" for the block sections. Called at
// every run set-up; a name that already has a creator keeps it (tests put
// their own first).
void registerSiteObjectCreators();
