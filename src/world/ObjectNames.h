#pragma once
// The names the object factory knows its kinds by. The run asks for track
// components and pick-ups, the world for the extras of its sections; the
// named objects of terrain blocks and the specials of scene files go by the
// word their files use, and the lists below say which words those are.
#include <string>
#include <vector>

namespace object_names {
// Track components, one per spawner kind.
inline constexpr const char* kBridge = "Bridge";
inline constexpr const char* kTrackPit = "TrackPit";
inline constexpr const char* kLoop = "Loop";
inline constexpr const char* kBuilding = "Building";
inline constexpr const char* kJunkyardPiece = "JunkyardPiece";
inline constexpr const char* kConstructionSite = "ConstructionSite";
inline constexpr const char* kBlockSection = "BlockSection";

// What the run places along the road: pick-ups of the queue, trees, ice
// shards and the parcels among the trees.
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kTrackGem = "TrackGem";
inline constexpr const char* kTrackFuelCanister = "TrackFuelCanister";
inline constexpr const char* kQuestGoal = "QuestGoal";
inline constexpr const char* kTree = "Tree";
inline constexpr const char* kIceShard = "IceShard";
inline constexpr const char* kParcel = "Parcel";

// The pit of a block and the barrel stack behind an indoor door.
inline constexpr const char* kSectionPit = "Pit";
inline constexpr const char* kDoorBarrelStack = "DoorBarrelStack";

// A section's weather and the swapper that cross-fades into the next season.
inline constexpr const char* kWeather = "Weather";
inline constexpr const char* kSeasonSwapper = "SeasonSwapper";

// The sections of the haunted, north-pole and neon stages.
inline constexpr const char* kPumpkinField = "HauntedPumpkinField";
inline constexpr const char* kGraveyard = "HauntedGraveyard";
inline constexpr const char* kHauntedBridge = "HauntedBridge";
inline constexpr const char* kWorkshop = "NorthpoleWorkshop";
inline constexpr const char* kSignField = "NorthpoleField";
inline constexpr const char* kRooftops = "NorthpoleRooftops";
inline constexpr const char* kNeonDragon = "NeonDragon";
}  // namespace object_names

// The named objects of terrain blocks ("s_" records: fuel, gems, idols,
// sandbags, belts, sensors, wrecks...), in the order a record's script is
// tested against them.
const std::vector<std::string>& sectionObjectNames();
// The specials of scene files, by the fragment a body's script contains, in
// the order a script is searched for them.
const std::vector<std::string>& sceneObjectFragments();
