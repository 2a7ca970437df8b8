#pragma once
// The run's content layer behind the world's host. The object factory hands
// creators the host; the level objects that hold the layer itself (as an
// opaque pointer) get it through this. The run defines it; null for a host
// that is no run.
class GameContentLayer;
class WorldHost;

GameContentLayer* runLayerOf(WorldHost* host);
