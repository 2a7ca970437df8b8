#pragma once
// Registers every kind of level object the objects layer makes with the
// object factory, group by group. The run calls it at every set-up; a kind
// that already has a creator keeps it (tests put their own first).
void registerObjectKinds();
