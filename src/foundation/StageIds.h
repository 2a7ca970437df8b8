#pragma once
// Stage numbers: a stage's place in the stage list, the selected stage
// (selectedStageIndex) and what Stage::getStageId() answers. 0 is the daily
// challenge, 1..31 the stages in catalogue order (their ids in the store are
// the lower-case names, e.g. "mudpool"; xmas is Christmas, tricktrack is
// shown as ARENA).
namespace stage_id {

inline constexpr int kChallenge = 0;
inline constexpr int kCountrySide = 1;
inline constexpr int kSeasons = 2;
inline constexpr int kDesert = 3;
inline constexpr int kArctic = 4;
inline constexpr int kHighway = 5;
inline constexpr int kCave = 6;
inline constexpr int kMoon = 7;
inline constexpr int kBootCamp = 8;
inline constexpr int kMars = 9;
inline constexpr int kChristmas = 10;
inline constexpr int kAlienPlanet = 11;
inline constexpr int kArcticCave = 12;
inline constexpr int kForest = 13;
inline constexpr int kMountain = 14;
inline constexpr int kRagnarok = 15;
inline constexpr int kMudPool = 16;
inline constexpr int kVolcano = 17;
inline constexpr int kBeach = 18;
inline constexpr int kFactory = 19;
inline constexpr int kRollercoaster = 20;
inline constexpr int kNight = 21;
inline constexpr int kRoofTops = 22;
inline constexpr int kJunkyard = 23;
inline constexpr int kConstruction = 24;
inline constexpr int kRainbow = 25;
inline constexpr int kHaunted = 26;
inline constexpr int kNorthpole = 27;
inline constexpr int kNuclear = 28;
inline constexpr int kTrickTrack = 29;
inline constexpr int kJungle = 30;
inline constexpr int kNeon = 31;

// Christmas and the north pole: chocolate coins with a sound of their own.
constexpr bool isHoliday(int stage) { return stage == kChristmas || stage == kNorthpole; }
// Stages whose ground is snow and ice: vehicles that care grip differently there.
constexpr bool isSnowy(int stage) { return stage == kArctic || stage == kArcticCave || stage == kChristmas; }

}  // namespace stage_id
