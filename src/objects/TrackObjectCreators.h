#pragma once
// Trees, ice shards and the liquid pits of block sections. Called at every
// run set-up; a kind that already has a creator keeps it (tests put their
// own first).
void registerTrackObjectCreators();
