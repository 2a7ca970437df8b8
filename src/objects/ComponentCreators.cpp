#include "objects/ComponentCreators.h"

#include <map>

#include "objects/Bridge.h"
#include "objects/SiteObjectCreators.h"
#include "objects/Building.h"
#include "objects/Loop.h"
#include "objects/Pit.h"
#include "objects/TrackComponentKinds.h"
#include "world/Stage.h"
#include "world/WorldHost.h"
#include "world/sections/JsonComponent.h"

namespace {
constexpr float kBridgePlankThickness = 0.3f;

// The spawner's width in whole units is also the plank count.
GameComponent* buildBridge(const ComponentPlacement& p) {
  return Bridge::create(p.parent, p.physicsWorld, p.groundBody, p.width, kBridgePlankThickness, p.start.x, p.start.y,
                        p.end.x, p.end.y);
}

// The stage's liquid in a basin as wide as the placement, one strip
// column per terrain point.
GameComponent* buildPit(const ComponentPlacement& p) {
  if (!p.stage) return nullptr;
  constexpr float kDepth = 1.0f;
  return Pit::create(p.stage->getLiquidKind(), p.parent, p.physicsWorld, worldHostOf(p.layer), p.terrainSpacing,
                     p.stage->getLiquidTexture(), kDepth, p.start.x, p.start.y, p.end.x, p.end.y);
}

// A ring exactly as wide as the placement, two segments per unit.
GameComponent* buildLoop(const ComponentPlacement& p) {
  constexpr float kThickness = 0.3f;
  const float length = static_cast<float>(p.width);
  return Loop::create(p.parent, p.physicsWorld, 2 * p.width, kThickness, length * 0.5f, worldHostOf(p.layer),
                      p.start.x, p.start.y, p.end.x, p.end.y);
}

// A block-built stage's next section; the spawner never places a lead-in.
GameComponent* buildBlockSection(const ComponentPlacement& p) {
  return JsonComponent::create(p.parent, p.physicsWorld, static_cast<float>(p.width), p.layer, p.previous, p.count,
                               p.count + 1, p.stage, p.start.x, p.start.y);
}

// A roof-top building sized by the stage, tuned to the one before it (a
// previous window component that is no building, or none, starts afresh).
GameComponent* buildBuilding(const ComponentPlacement& p) {
  if (!p.stage) return nullptr;
  auto* before = dynamic_cast<Building*>(p.previous);
  if (before && before->getIndex() == -1) before = nullptr;
  const char* stem = p.stage->getBuildingSprite(p.count);
  return Building::create(p.parent, p.physicsWorld, static_cast<float>(p.width),
                          static_cast<float>(p.stage->getBuildingHeight(p.count)), stem ? stem : "", p.layer, before,
                          p.count, p.start.x, p.start.y);
}

// The components the game ships with. A registration replaces one for a
// while (tests put recorders there); taking it away brings the built-in back.
const std::map<int, ComponentCreator>& builtInCreators() {
  static const std::map<int, ComponentCreator> table{
      {TrackComponentKinds::kBridge, buildBridge},
      {TrackComponentKinds::kPit, buildPit},
      {TrackComponentKinds::kLoop, buildLoop},
      {TrackComponentKinds::kBuilding, buildBuilding},
      {TrackComponentKinds::kJunkyard, buildJunkyardPiece},
      {TrackComponentKinds::kConstruction, buildConstructionSite},
      {TrackComponentKinds::kBlockSection, buildBlockSection},
  };
  return table;
}

std::map<int, ComponentCreator>& creators() {
  static std::map<int, ComponentCreator> table = builtInCreators();
  return table;
}
}  // namespace

void registerComponentCreator(int kind, ComponentCreator creator) {
  if (creator) {
    creators()[kind] = std::move(creator);
    return;
  }
  auto builtIn = builtInCreators().find(kind);
  if (builtIn != builtInCreators().end())
    creators()[kind] = builtIn->second;
  else
    creators().erase(kind);
}

bool hasComponentCreator(int kind) { return creators().count(kind) != 0; }

GameComponent* createTrackComponent(const ComponentPlacement& placement) {
  auto it = creators().find(placement.kind);
  if (it == creators().end()) return nullptr;
  return it->second(placement);
}

JunkyardPiece junkyardPieceFor(int count) {
  switch (((count % 10) + 10) % 10) {
    case 2:
    case 4:
    case 7:
    case 9:
      return JunkyardPiece::crane;
    case 5:
    case 8:
      return JunkyardPiece::building;
    default:
      return JunkyardPiece::wreckedCarPile;
  }
}
