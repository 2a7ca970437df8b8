#pragma once
// The track components the spawners place: the plank bridge, the liquid
// pit, the loop, the roof-top building, the junkyard pieces, the
// construction site and the block-built section. Called at every run
// set-up; a kind that already has a creator keeps it (tests put their own
// first).
void registerComponentCreators();

// The junkyard's ten-piece cycle, by placement count.
enum class JunkyardPiece { wreckedCarPile = 0, crane = 1, building = 2 };
JunkyardPiece junkyardPieceFor(int count);
