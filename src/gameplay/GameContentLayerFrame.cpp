// The world's per-frame hook: pedals into vehicle calls, spawners, terrain
// streaming, trees and ice shards, distance reports, the horn and the daily
// challenge.
#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/SaveData.h"
#include "foundation/StageIds.h"
#include "foundation/WindowArea.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/ChallengeReports.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/RunEvents.h"
#include "world/GameComponent.h"
#include "world/GameContentNode.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/Stage.h"
#include "world/WorldObjectHooks.h"
#include "world/terrain/Terrain.h"

using namespace cocos2d;

namespace {
// Drives one frame of the run from preFrameUpdate. It advances the clock and season state, stops
// early while the run is halted, and otherwise updates the spawners before placing scenery,
// pick-ups and terrain ahead of the vehicle. Distance, pedals, horn and challenge follow. Trees,
// ice shards and pick-ups each keep a next x position that moves forward as they are placed, so a
// frame adds at most one tree, one shard and one pick-up group.
constexpr int kHippieVanIndex = 5;
constexpr int kOneWheelerIndex = 6;
constexpr float kHornInterval = 21.0f;
constexpr float kGroupBreak = 35.0f;

// Stages whose first pick-ups must be there before the first frames pass.
bool startsWithPickups(int stageId) {
  switch (stageId) {
    case stage_id::kNuclear:
    case stage_id::kBootCamp:
    case stage_id::kRagnarok:
    case stage_id::kFactory:
    case stage_id::kSeasons:
    case stage_id::kTrickTrack:
    case stage_id::kJungle:
    case stage_id::kChallenge: return true;
    default: return false;
  }
}
}  // namespace

bool GameContentLayer::streamsFarAhead() {
  return selectedStageIndex == stage_id::kNeon || selectedCarIndex == kSleighIndex;
}

// The distance in world units by which streamTerrain keeps the ground ahead of the vehicle.
float GameContentLayer::getLookAhead() { return streamsFarAhead() ? 60.0f : 40.0f; }

float GameContentLayer::visibleRightEdge() {
  float cx = 0, cy = 0, cz = 0;
  getCamera()->getCenterXYZ(&cx, &cy, &cz);
  // The camera centre set by applyCamera is an offset from the window's left side, so adding the
  // window's right limit gives the visible edge. Conversion to node space takes the zoom into
  // account: a wider view reaches further.
  return contentNode->convertToNodeSpace(CCPoint(cx + windowArea().getMaxX(), 0)).x;
}

bool GameContentLayer::onCurrentBridge(float x) const {
  GameComponent* bridge = bridgeSpawner ? bridgeSpawner->current : nullptr;
  // The bridge is widened by 1 unit before its start and 2 after its end. One from 100 to 120
  // therefore keeps 99 to 122 free.
  return bridge && bridge->getStartPoint().x <= x + 1.0f && bridge->getEndPoint().x >= x - 2.0f;
}

void GameContentLayer::placeTree(float xr) {
  if (!(xr + 1.0f > nextTreeX)) return;
  const float x = nextTreeX;
  if (!onCurrentBridge(x)) {
    // The lowest of three nearby heights, less 0.15, sets the foot into the ground so it does not
    // hang in the air on a slope.
    const float h = std::min({getTerrainHeight(x - 0.35f, false, true), getTerrainHeight(x, false, true),
                              getTerrainHeight(x + 0.35f, false, true)});
    const bool hippieVan = car->vehicleIndex == kHippieVanIndex;
    ObjectPlacement tree;
    tree.parent = contentNode;
    tree.physicsWorld = physicsWorld;
    tree.body = terrain->getBody();
    tree.world = world;
    tree.position = CCPoint(x, h - 0.15f);
    tree.scale = stage->getTreeScale() * car->getFactorA();
    tree.hippieVan = hippieVan;
    tree.variant = stage->getTreeKind();
    if (PhysicsObject* made = ObjectFactory::shared().create(object_names::kTree, tree).object) trees.push_back(made);
    if (stage->hasPackages()) {
      // The loop includes n, so groups 0, 1 and 2 give two, three and four parcels per tree. For n
      // = 3 they stand at x - 0.8, x, x + 0.8 and x + 1.6.
      const int n = treeGroup % 3 + 1;
      for (int i = 0; i <= n; ++i) {
        ObjectPlacement parcel = tree;
        parcel.position = CCPoint(x - static_cast<float>(n / 2) * 0.8f + static_cast<float>(i) * 0.8f, h + 0.4f);
        if (CCNode* node = ObjectFactory::shared().create(object_names::kParcel, parcel).node) {
          // Parcels are attached to the content node here, whereas the tree only receives its
          // parent through the placement.
          contentNode->addChild(node);
          sceneryNodes.push_back(node);
        }
      }
    }
    treeCount += 1;
  }
  // The count must exceed the group size: a size of 4 closes the group after the fifth tree. The
  // 35-unit break is added on top of the normal gap.
  if (treeCount > stage->getTreeGroupSize(treeGroup)) {
    nextTreeX += kGroupBreak;
    treeGroup += 1;
    treeCount = 0;
  }
  // The position moves on even when a bridge suppressed the tree; otherwise the same x would be
  // tried again while the bridge remains current.
  nextTreeX += stage->getTreeGap(x, treeGroup);
}

void GameContentLayer::placeIceShard(float xr) {
  if (!(xr + 1.0f > nextShardX)) return;
  const float x = nextShardX;
  if (!onCurrentBridge(x)) {
    // Taking the highest of four ground samples keeps the full ceiling height above a bump close
    // to the shard.
    const float y = std::max({getGroundHeight(x - 2.0f), getGroundHeight(x - 0.5f), getGroundHeight(x + 0.5f),
                              getGroundHeight(x + 2.0f)}) +
                    stage->getCeilingHeight(x);
    ObjectPlacement shard;
    shard.parent = contentNode;
    shard.physicsWorld = physicsWorld;
    shard.body = ceilingTerrain ? ceilingTerrain->getBody() : nullptr;
    shard.world = world;
    shard.position = CCPoint(x, y + 0.35f);
    shard.scale = car->getFactorA();
    // The sum lies between 2.5 and 4.5, so the cast gives variants 2 to 4: count 0 gives 3, count
    // 1 gives 4 and count 6 gives 2.
    shard.variant = static_cast<int>(std::sin(0.75 * shardCount) + 3.5);
    if (PhysicsObject* made = ObjectFactory::shared().create(object_names::kIceShard, shard).object)
      iceShards.push_back(made);
    shardCount += 1;
  }
  // The first group closes after 11 shards, the second after 16, and each later one is five
  // longer.
  if (shardCount > (shardGroup + 2) * 5) {
    nextShardX += kGroupBreak;
    shardGroup += 1;
    shardCount = 0;
  }
  const float t = std::min(1.0f, std::max(0.0f, static_cast<float>(shardCount) / 15.0f));
  const double xd = x;
  // The gap shrinks by up to 1 unit as the group fills. The waves can pull the sum down to about
  // -0.2, so the minimum of 1 keeps the position moving forward. No random number is used: the
  // same x and count give the same gap.
  nextShardX += static_cast<float>(std::max(1.0, 0.6 * std::cos(1.7521 * xd) + (1.0 - t) + 1.75 +
                                                     0.6 * std::sin(2.157 * xd) + 0.75 * std::cos(0.56 * xd)));
}

void GameContentLayer::streamTerrain(float carX) {
  const float friction = stage->getGroundFriction(0);
  while (carX + getLookAhead() > terrain->getLastX()) {
    // A negative count marks a terrain without its first point, which goes at getLastX() itself;
    // later points follow one spacing further on.
    const float x = terrain->getCount() < 0 ? terrain->getLastX() : terrain->getLastX() + terrain->getSpacing();
    terrain->addPoint(getTerrainHeight(x, false, true), friction);
    // The ceiling gets its point at the same x, which keeps both outlines in step.
    if (ceilingTerrain) ceilingTerrain->addPoint(ceilingHeightAt(x), friction);
  }
  terrain->addWalls();
}

void GameContentLayer::reportDistance(float carX) {
  // The cast drops the fraction, so 12.9 is reported as 12 and a new best needs a full unit more.
  const int d = static_cast<int>(carX);
  const bool newBest = d > bestDistance;
  if (newBest) {
    bestDistance = d;
    if (gameLayer) gameLayer->showLevelComplete(d);
  }
  // Once a frame: a second refresh sets the label to the text it shows.
  if ((newBest || d != lastDistance) && gameLayer) gameLayer->updateNextFuelDistance();
  // The bar follows the furthest point reached; driving back does not move it.
  if (carX > maxCarX) {
    maxCarX = carX;
    if (gameLayer) gameLayer->scrollDistanceBar(carX);
  }
  lastDistance = d;
}

void GameContentLayer::applyPedals() {
  const bool outOfFuel = gameLayer && gameLayer->isOutOfFuel();
  brakePressed = !outOfFuel && gameLayer && gameLayer->isBrakePressed();
  // An empty tank blocks both pedals, except that vehicle index 6 keeps its gas.
  gasPressed = (!outOfFuel || car->vehicleIndex == kOneWheelerIndex) && gameLayer && gameLayer->isGasPressed();
  // Pushes are gathered afresh each frame and spread over the fixed steps.
  car->beginFrameForces();
  // A crash counts as released pedals whatever is held. Otherwise the brake wins over the gas.
  if (car->isCrashed())
    car->onPedalsReleased();
  else if (brakePressed)
    car->onBrake();
  else if (gasPressed)
    car->onGas();
  else
    car->onPedalsReleased();
  car->preStep();
  // This comes on top of the onBrake() call above, and after preStep().
  if (!car->isCrashed() && gasPressed && brakePressed) car->onBothPedals();
}

void GameContentLayer::soundHorn(float dt) {
  const char* horn = stage->getAmbientSound();
  if (!horn) return;
  hornTimer += dt;
  if (hornTimer > kHornInterval) {
    if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect(horn, false, 1.0f, 1.0f);
    // The timer restarts with sound switched off too, so turning it on does not release an overdue
    // horn.
    hornTimer = 0.0f;
  }
}

void GameContentLayer::trackChallenge(float carX) {
  if (stage->getStageId() != stage_id::kChallenge) return;
  ChallengeEngine* challenge = ChallengeEngine::getInstance();
  // The completed flag makes the reward a one-time event, although the vehicle stays beyond the
  // goal for the following frames.
  if (challenge->completed) return;
  const int d = static_cast<int>(carX);
  challenge->currentDistance = d;
  // The goal must be passed, not just reached: for 500 the challenge completes at 501.
  if (d <= challengeGoal) return;
  challenge->completed = true;
  challengeCompleted = 1;
  SaveData::save(true);
  challenge->completedThisRun = true;
  reportChallengeCompleted();
  // Without a known server time the challenge still counts as completed and is announced, but no
  // gems are paid.
  if (challenge->serverTimeKnown) {
    addSaturating(totalGems, challengeReward);
    SaveData::save(true);
    if (gameLayer) gameLayer->addGems(challengeReward);
  }
  if (gameLayer) gameLayer->showChallengeCompleted();
}

void GameContentLayer::followSeasons(float carX) {
  if (!stage->hasBackgroundSwapper() || !blockSpawner) return;
  GameComponent* next = blockSpawner->nextComponentAfter(carX);
  // The section ahead gets the remaining distance to its start, so its swapper can react before
  // the vehicle arrives.
  if (auto* ahead = dynamic_cast<WorldBlockSection*>(next))
    if (WorldSeasonSwapper* swapper = ahead->backgroundSwapper()) swapper->update(next->getStartPoint().x - carX);
  auto* here = dynamic_cast<WorldBlockSection*>(blockSpawner->componentAt(carX));
  if (!here) return;
  const int block = here->lookupBlockField();
  // The wrap needs its own case, since block 0 is never greater than the stored one. With a year
  // of four blocks, going from 3 to 0 reports 0; driving back from 2 to 1 changes nothing.
  if (seasonBlock == stage->getSeasonYearLength() - 1 && block == 0) {
    // The cycle wrapped: a whole year was driven.
    if (gameLayer) gameLayer->showSeasonYearCompleted(0);
    seasonBlock = 0;
  } else if (block > seasonBlock) {
    seasonBlock = block;
    if (gameLayer) gameLayer->showSeasonYearCompleted(block);
  }
}

void GameContentLayer::preFrameUpdate(double dt) {
  const float fdt = static_cast<float>(dt);
  // The clock runs before the halt check, so runTime also grows while the run is halted.
  runTime += fdt;
  if (car && stage) followSeasons(car->getPosition(true).x);

  if (gameLayer && gameLayer->isHalted()) {
    if (car) car->setEffectsPaused(true);
    for (ComponentSpawner* spawner : spawners) spawner->setPaused(true);
    return;
  }
  // The run layer's first call passes 0: keep the last rate.
  if (dt > 0.0) frameRate_ = static_cast<float>(1.0 / dt);
  if (!car) return;
  car->setEffectsPaused(false);
  CCLayer::preFrameUpdate(dt);
  car->updateTracks(fdt);
  // The contact code plays a sound once its timer is at or below 0, so running far below zero does
  // no harm.
  refuelSoundTimer -= fdt;
  coinSoundTimer -= fdt;

  // Spawners are updated first because tree, shard and pick-up placement look up sections through
  // them.
  for (ComponentSpawner* spawner : spawners) {
    spawner->setPaused(false);
    spawner->update();
  }

  if (stage->hasTrees()) placeTree(visibleRightEdge());
  if (stage->hasIceShards()) placeIceShard(visibleRightEdge());

  const float carX = car->getPosition(true).x;
  // In the stages not listed in startsWithPickups the first placement waits until 0.2 seconds have
  // passed.
  if (carX > nextPickupX - stage->getCollectableLookahead() && (runTime > 0.2f || startsWithPickups(stage->getStageId())))
    placePickups();
  if (terrain) streamTerrain(carX);
  reportDistance(carX);
  applyPedals();
  soundHorn(fdt);
  trackChallenge(carX);
}
