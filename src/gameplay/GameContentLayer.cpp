/*
 * Builds the world of one run, answers how high the ground is at any x, and tears the world down
 * again. initWorld picks the stage first, because spawners, gravity, terrain textures and the
 * car's start height are all read from it. Heights begin with the stage's formula; the spawners'
 * components then shift, replace or step it, and terrainYOffset carries the steps onward. Since
 * the terrain fill and the car's start both use these height queries, components must be placed
 * before either.
 */
#include "gameplay/GameContentLayer.h"

#include <algorithm>
#include <cmath>

#include "foundation/AppServices.h"
#include "foundation/AssetVariant.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "foundation/WindowArea.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/UiTouch.h"
#include "gameplay/sensors/SensorCreators.h"
#include "objects/LevelGlobals.h"
#include "objects/ObjectKinds.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/VehicleFactory.h"
#include "world/CreateStage.h"
#include "world/GameComponent.h"
#include "world/GameContentNode.h"
#include "world/Stage.h"
#include "world/WorldObjectHooks.h"
#include "world/scene/WorldSceneObjects.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/terrain/Terrain.h"

using namespace cocos2d;

namespace {

constexpr int kCoinBatchCapacity = 54;
// The first fill runs from 40 units behind the start to 34.5 ahead: -40 + 149 * 0.5 = 34.5. It
// must fit the smaller terrain capacity of 200 points.
constexpr int kInitialTerrainPoints = 150;
constexpr float kTerrainSpacing = 0.5f;
constexpr float kTerrainLead = 40.0f;
constexpr int kCountrySide = 1;
constexpr int kSnowyClimate = 2;
constexpr int kJeepIndex = 1;

// The stage for the selection; a run never starts without one.
Stage* createSelectedStage() {
  // The fallback also rewrites the global selection, so later readers of selectedStageIndex see
  // the stage that is really driven.
  if (Stage* stage = createStage()) return stage;
  CCLog("Stage %d cannot be built; driving CountrySide", selectedStageIndex);
  selectedStageIndex = kCountrySide;
  return createStage();
}

}  // namespace

// The layer comes back autoreleased, so the caller has to retain it or add it to a parent to keep
// it.
GameContentLayer* GameContentLayer::create() {
  auto* layer = new GameContentLayer();
  if (!layer->initWorld()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

GameContentLayer::GameContentLayer() { debugRenderer.SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit); }

// The spawners list owns what is added here; bridgeSpawner, pitSpawner and the other named
// pointers only borrow. Stage and contentNode must already exist, as both are handed on.
ComponentSpawner* GameContentLayer::addSpawner(int kind) {
  ComponentSpawner* spawner = ComponentSpawner::create(kind, stage, contentNode, this);
  spawners.push_back(spawner);
  return spawner;
}

// The order of these calls matters where spans overlap: getTerrainHeight lets a later spawner
// override an earlier one, while getGroundHeight returns the first match.
void GameContentLayer::createSpawners() {
  const int id = stage->getStageId();
  if (stage->hasBridges()) bridgeSpawner = addSpawner(ComponentSpawner::kBridge);
  if (stage->hasPits() && !stage->hasBuildings()) pitSpawner = addSpawner(ComponentSpawner::kPit);
  if (stage->hasLoops()) loopSpawner = addSpawner(ComponentSpawner::kLoop);
  // No named pointer is kept for this spawner; it is reached through the list alone.
  if (stage->hasBuildings())
    addSpawner(id == stage_id::kConstruction ? ComponentSpawner::kConstruction : ComponentSpawner::kBuilding);
  // At most one of these four is made, and the junkyard flag outranks the stage id.
  if (stage->hasJunkyardObjects())
    junkyardSpawner = addSpawner(ComponentSpawner::kJunkyard);
  else if (id == stage_id::kHaunted)
    hauntedSpawner = addSpawner(ComponentSpawner::kHauntedSection);
  else if (id == stage_id::kNorthpole)
    northpoleSpawner = addSpawner(ComponentSpawner::kNorthpoleSection);
  else if (id == stage_id::kNeon)
    neonSpawner = addSpawner(ComponentSpawner::kNeonSection);
  if (stage->isBlockBuilt()) {
    blockSpawner = addSpawner(ComponentSpawner::kBlockSection);
    const char* blockFile = stage->getBlockFile();
    TerrainBlockProvider::getInstance()->load(blockFile ? blockFile : "");
  }
}

bool GameContentLayer::initWorld() {
  windowSize = windowArea().size;
  zoom = 40.0f;
  shownZoom = 40.0f;
  zoomScale = 1.0f;
  zoomMultiplier = 1.0f;
  if (!CCLayer::init()) return false;

  contentNode = GameContentNode::create();
  addChild(contentNode);
  coinBatch = CCSpriteBatchNode::create(resolvePlistFile("atlas/coins", ".png").c_str(), kCoinBatchCapacity);
  if (coinBatch)
    contentNode->addChild(coinBatch);
  else
    CCLog("Coin atlas missing: coins are not drawn");

  // This is a global, so a shift left by the previous run would otherwise move the new stage's
  // formula.
  terrainFormulaOffset = 0.0f;
  stage = createSelectedStage();
  // The seed goes in before the spawners, terrain or pick-up offsets ask the stage for anything.
  if (stage->getStageId() == stage_id::kChallenge) stage->setSeed(ChallengeEngine::getInstance()->getSeed());

  registerObjectKinds();
  registerSensorCreators();
  createSpawners();
  const char* objectsFile = stage->getObjectsFile();
  if (objectsFile && *objectsFile) JsonObjectParser::getInstance()->load(objectsFile);

  bestDistance = 0;
  debugRenderer.SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit);
  physicsWorld = new PhysicsWorld(b2Vec2(0.0f, stage->getGravity()), this, &debugRenderer);
  // Borrowed from physicsWorld, which must outlive each use of it.
  world = physicsWorld->world;
  fuelIndex = 0;
  fuelEvery = stage->getCollectableInterval(0);

  const float startX = 0.0f;
  createTerrains(startX);
  // The first components have to stand before fillInitialTerrain, which reads each spawner's
  // current component; otherwise the first points would follow the bare formula.
  for (ComponentSpawner* spawner : spawners) spawner->advanceTo(0.0f);

  nextTreeX = startX + stage->getFirstTreeOffset();
  nextPickupX = startX + stage->getFirstCollectableOffset();
  blockSnapAdvance = 0.0f;
  lastPlacementX = 0.0f;
  nextShardX = startX + 30.0f;

  fillInitialTerrain(startX, false);
  const float startY = getGroundHeight(startX) + stage->getStartHeightOffset();

  christmasMode = appRemoteInt("xmas_mode", 0) == 1 && stage->getClimate() == kSnowyClimate;
  // The car needs the terrain's body and a start height, so it follows the fill. The Christmas
  // flag reaches only the vehicle at index 1, even when the mode is on.
  car = createVehicle(selectedCarIndex, physicsWorld, contentNode, terrain->getBody(), stage, CCPoint(startX, startY),
                      christmasMode && selectedCarIndex == kJeepIndex);
  physicsWorld->vehicle = car;
  car->contentLayer = this;

  createBackdrops();

  cameraTarget = car->getPosition(true);
  // Previous and current camera values start equal, so blending between them shows no movement at
  // first.
  prevCameraTarget = cameraTarget;
  prevZoom = zoom;
  physicsWorld->step(0.0);

  backgroundSwapCount = 1;
  sandbagExtraRows = 0;
  return true;
}

void GameContentLayer::createTerrains(float startX) {
  // At 0.5 spacing, 300 points cover about 150 units and 200 about 100.
  const int capacity = streamsFarAhead() ? 300 : 200;
  terrain = Terrain::create(this, world, kTerrainSpacing, capacity, startX - kTerrainLead, Terrain::kGroundSide,
                            stage->getGroundTexture(), stage->getSurfaceTexture(), stage->getSurfaceHeightOffset(),
                            stage->getSurfaceTextureScale(), stage->getSurfaceTextureWidthScale(), stage);
  if (stage->hasCeiling() && !stage->isBlockBuilt()) {
    ceilingTerrain = Terrain::create(this, world, kTerrainSpacing, capacity, startX - kTerrainLead,
                                     Terrain::kCeilingSide, stage->getCeilingGroundTexture(),
                                     stage->getCeilingSurfaceTexture(), stage->getCeilingSurfaceHeightOffset(),
                                     stage->getCeilingSurfaceTextureScale(),
                                     stage->getCeilingSurfaceTextureWidthScale(), stage);
  }
}

// Takes the highest of four ground samples within two units, so the ceiling clears a nearby bump
// instead of following each dip. Samples of 3, 4, 4.5 and 6 with a stage gap of 5 give 11.
float GameContentLayer::ceilingHeightAt(float x) {
  const float highest = std::max({getGroundHeight(x - 2.0f), getGroundHeight(x - 0.5f), getGroundHeight(x + 0.5f),
                                  getGroundHeight(x + 2.0f)});
  return highest + stage->getCeilingHeight(x);
}

namespace {
// The x the next addPoint lands on: the very first point fixes the start.
float nextPointX(const Terrain* t) { return t->getCount() < 0 ? t->getLastX() : t->getLastX() + t->getSpacing(); }
}  // namespace

void GameContentLayer::fillInitialTerrain(float startX, bool flatStart) {
  const float g0 = getGroundHeight(startX);
  const float c0 = ceilingTerrain ? ceilingHeightAt(startX) : 0.0f;
  const float friction = stage->getGroundFriction(0);
  for (int i = 0; i < kInitialTerrainPoints; ++i) {
    const float x = nextPointX(terrain);
    const bool flat = flatStart && x < startX;
    terrain->addPoint(flat ? g0 : getTerrainHeight(x, false, true), friction);
    if (ceilingTerrain) {
      const float cx = nextPointX(ceilingTerrain);
      ceilingTerrain->addPoint(flatStart && cx < startX ? c0 + 1.5f : ceilingHeightAt(cx), friction);
    }
  }
  terrain->addWalls();
  // Both buffers written and the dirty flag cleared, as after a resize.
  terrain->onScreenResize(windowSize);
  contentNode->addChild(terrain, 5);
  if (ceilingTerrain) {
    ceilingTerrain->onScreenResize(windowSize);
    contentNode->addChild(ceilingTerrain, 5);
  }
}

// Everything that may hold a body goes before the physics world, and the spawners go before the
// stage they point to. Queued nodes are released here because the queue holds a reference to each.
// A layer whose initWorld never ran also passes through, its pointers still being null.
GameContentLayer::~GameContentLayer() {
  for (CCNode* node : removalQueue) node->release();
  removalQueue.clear();
  for (PhysicsObject* tree : trees) delete tree;
  for (PhysicsObject* shard : iceShards) delete shard;
  for (ComponentSpawner* spawner : spawners) delete spawner;
  trees.clear();
  iceShards.clear();
  delete stage;
  stage = nullptr;
  if (contentNode) contentNode->removeAllChildrenWithCleanup(true);
  delete car;
  car = nullptr;
  if (physicsWorld) {
    // Released world nodes go before their bodies' world, and so do the
    // nodes that departing sections handed to the world node's queue.
    CCPoolManager::sharedPoolManager()->pop();
    if (contentNode)
      while (contentNode->removeNextQueued()) {
      }
    delete physicsWorld;
    physicsWorld = nullptr;
    world = nullptr;
  }
  spawners.clear();
  pendingPickups.clear();
}

// Until entered is set, stepWorld does nothing unless forced, so the run stands still during the
// scene transition.
void GameContentLayer::onEnterTransitionDidFinish() {
  CCLayer::onEnterTransitionDidFinish();
  entered = true;
  uiTouchEnabled = true;
}

bool GameContentLayer::ccTouchBegan(CCTouch* touch, CCEvent* event) {
  (void)touch;
  (void)event;
  // Claiming the touch is what makes cocos2d deliver its later move and end events here.
  return true;
}

void GameContentLayer::setWideZoom(bool wide) {
  if (stage) stage->setWideZoom(wide);
}

// Works in two passes: the first shifts the x given to the stage's formula, the second lets
// components replace or step the result. Passing raw skips only the first pass. Passing accumulate
// lets the call change terrainYOffset, so a plain query should pass false.
float GameContentLayer::getTerrainHeight(float x, bool raw, bool accumulate) {
  float xs = x;
  if (!raw) {
    for (ComponentSpawner* spawner : spawners) {
      GameComponent* c = spawner->current;
      if (!c || !(x > c->getStartPoint().x)) continue;
      // The shift eases in over the first five units after a component's start and then stays full
      // while the component is current. With lastWidthNeg at -10, 2.5 units in gives
      // sin(45°)^1.25, about 0.65, so x moves by about -6.5.
      const float t = std::min(1.0f, (x - c->getStartPoint().x) / 5.0f);
      xs += static_cast<float>(std::pow(std::sin(static_cast<double>(t) * 3.14159 * 0.5), 1.25)) *
            spawner->lastWidthNeg;
    }
  }
  float h = stage->getHeight(xs + terrainFormulaOffset) + terrainYOffset;
  for (ComponentSpawner* spawner : spawners) {
    GameComponent* c = spawner->current;
    if (!c) continue;
    const float sx = c->getStartPoint().x;
    const float ex = c->getEndPoint().x;
    if (sx < x && x < ex) {
      // Strictly inside the span the component's own shape replaces the formula, along with any
      // offset added so far.
      h = spawner->heightAt(x);
    } else if (std::fabs(ex - x) < 0.01f) {
      // The end point takes the step between the ground before and after the component. The 0.01
      // tolerance is needed because terrain points come at 0.5 intervals and rarely equal the end
      // exactly.
      const float offset = c->getGroundOffset();
      h += offset;
      if (accumulate) terrainYOffset += offset;
    }
  }
  return h;
}

// Unlike getTerrainHeight, this answers a level surface at the start point's height across a
// current or previous component, whatever shape lies below. Components found by componentAt give
// their own height instead. Both span ends are excluded, so an exact end falls through to the
// terrain formula and its step.
float GameContentLayer::getGroundHeight(float x) {
  const auto inside = [x](GameComponent* c) { return c && c->getStartPoint().x < x && x < c->getEndPoint().x; };
  for (ComponentSpawner* spawner : spawners) {
    if (inside(spawner->current)) return spawner->current->getStartPoint().y;
    if (inside(spawner->previous)) return spawner->previous->getStartPoint().y;
    if (GameComponent* c = spawner->componentAt(x)) return c->getHeightAt(x);
  }
  return getTerrainHeight(x, false, true);
}

// Distance is measured to start points, not centres, and a tie goes to the previous component:
// starts at 60 and 100 with x at 80 give the one at 60 if that is previous. The result is null
// when the kind has no spawner or nothing is placed.
GameComponent* GameContentLayer::findComponentNear(int kind, float x) {
  auto it = std::find_if(spawners.begin(), spawners.end(), [kind](ComponentSpawner* s) { return s->kind == kind; });
  if (it == spawners.end()) return nullptr;
  GameComponent* c = (*it)->current;
  GameComponent* p = (*it)->previous;
  if (!c || !p) return c ? c : p;
  return std::fabs(c->getStartPoint().x - x) < std::fabs(p->getStartPoint().x - x) ? c : p;
}

// Counts 60 frames to the second, then scales by the stage: 90 frames at a scale of 1.2 give 1.8.
float GameContentLayer::getAirTime() {
  if (!car) return 0.0f;
  return static_cast<float>(car->getAirFrames()) / 60.0f * stage->getSpeedScale();
}

void GameContentLayer::restoreGLBuffers() {
  if (!blockSpawner) return;
  // A copy: an upload may not change the window, but nothing here relies on it.
  const std::vector<GameComponent*> sections = blockSpawner->window;
  for (GameComponent* component : sections)
    if (auto* section = dynamic_cast<WorldBlockSection*>(component)) section->uploadVertexBuffers();
}

// The extra retain keeps the node alive between parents, since removal drops the old parent's
// reference. Removing without cleanup keeps its actions and schedules. A node already under
// newParent is left alone, so its z does not change.
void GameContentLayer::moveToParent(CCNode* node, CCNode* newParent, int z) {
  if (!node || node->getParent() == newParent) return;
  node->retain();
  node->removeFromParentAndCleanup(false);
  newParent->addChild(node, z);
  node->release();
}

ccColor4F GameContentLayer::makeFloat4(float a, float b, float c, float d) { return ccColor4F{a, b, c, d}; }

// Only block sections are asked. hazardKind means something only when hasHazard is true;
// componentFound alone tells of a section without a hazard.
WorldQueries::ComponentHazard GameContentLayer::componentHazardAt(float x) const {
  ComponentHazard answer;
  if (!blockSpawner) return answer;
  GameComponent* component = blockSpawner->componentAt(x);
  if (!component) return answer;
  answer.componentFound = true;
  if (Hazard* hazard = component->getHazard()) {
    answer.hasHazard = true;
    answer.hazardKind = hazard->kind;
  }
  return answer;
}

bool GameContentLayer::claimSecretAt(float x) {
  if (!blockSpawner) return false;
  GameComponent* component = blockSpawner->componentAt(x);
  Secret* secret = component ? component->getSecret() : nullptr;
  // A missing section or secret answers false; otherwise markFound decides.
  return secret && secret->markFound();
}

WorldQueries::Loop GameContentLayer::nearestLoop(float x) const {
  Loop answer;
  // The cast is needed only because findComponentNear is not const; it changes nothing.
  GameComponent* loop = const_cast<GameContentLayer*>(this)->findComponentNear(ComponentSpawner::kLoop, x);
  if (!loop) return answer;
  // A loop stands on its span; its radius is half its width.
  const CCPoint start = loop->getStartPoint();
  const CCPoint end = loop->getEndPoint();
  answer.found = true;
  answer.radius = (end.x - start.x) / 2.0f;
  // The centre sits one radius above the start: a span from 20 to 36 at height 5 gives radius 8
  // and centre (28, 13).
  answer.centre = CCPoint((start.x + end.x) / 2.0f, start.y + answer.radius);
  return answer;
}
