#pragma once
// Who builds the named level objects of a terrain block ("s_" records: fuel,
// gems, idols, sandbags, belts, sensors, wrecks...) and the liquid pits of a
// block. Keyed by the object name that a record's script contains; the
// level-object classes register adapters onto their own create functions.
// A name without a creator makes nothing (the section logs it once per run).
#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "objects/ObjectCreators.h"

class GameContentLayer;
class PhysicsWorld;
class b2World;

struct SectionObjectPlacement {
  cocos2d::CCNode* section = nullptr;  // the track section that places it
  GameContentLayer* layer = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  b2World* world = nullptr;
  cocos2d::CCPoint position;  // world position of the record
  cocos2d::CCPoint origin;    // the section origin
  std::vector<cocos2d::CCPoint> vertices;  // the record's polygon, block coordinates
  std::string name;    // the record's fixture name
  std::string params;  // the record's JSON settings, possibly empty
  int zOrder = 0;
  bool useGameContentNode = false;
  int sectionIndex = 0;
  float difficulty = 1.0f;  // 1 + the section's share of the climb to the hardest
  float speedFactor = 0.0f;  // section index x 0.02
  float spreadFactor = 0.0f;  // section index x 0.1
  int stageId = 0;
  // Pits: the liquid kind, depth, texture and the two top corners (world).
  int liquidKind = 0;
  float depth = 0.0f;
  const char* liquidTexture = nullptr;
  cocos2d::CCPoint cornerA, cornerB;
};

using SectionObjectCreator = std::function<CreatedObject(const SectionObjectPlacement&)>;

// The names in the order a record's script is tested against them.
const std::vector<std::string>& sectionObjectNames();
// The pit of a block and the barrel stack behind an indoor door.
inline constexpr const char* kSectionPit = "Pit";
inline constexpr const char* kDoorBarrelStack = "DoorBarrelStack";

// An empty creator removes the name's creator.
void registerSectionObjectCreator(const std::string& name, SectionObjectCreator creator);
bool hasSectionObjectCreator(const std::string& name);
CreatedObject createSectionObject(const std::string& name, const SectionObjectPlacement& placement);

// A gem's worth from its settings: the integer "value", else 1 (empty,
// broken, missing, of another type, or outside 1..1000).
int sectionGemValue(const std::string& params);

// Fuel canisters, carrots, gems and idols. Called at every run set-up; a name
// that already has a creator keeps it (tests put their own first).
void registerSectionPickupCreators();
