#pragma once
// The kinds of track component a spawner lays along the road, numbered as
// the component creators are keyed.
namespace TrackComponentKinds {

enum Kind {
  kBridge = 0,
  kPit = 1,
  kLoop = 2,
  kBuilding = 3,
  kJunkyard = 4,
  kConstruction = 5,
  kBlockSection = 6,
  kHauntedSection = 7,
  kNorthpoleSection = 8,
  kUnused = 9,
  kNeonSection = 10,
};

}  // namespace TrackComponentKinds
