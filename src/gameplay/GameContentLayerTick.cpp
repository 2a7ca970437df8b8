// The physics tick and everything deferred to it: Box2D allows no body to
// be made or destroyed inside a step, so contacts only mark and queue.
#include <algorithm>
#include <cmath>

#include <b2compat/b2compat.h>
#include <box2d/box2d.h>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "objects/Collectable.h"
#include "vehicles/core/PlayerCar.h"
#include "vehicles/core/RunEvents.h"
#include "world/GameContentNode.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

using namespace cocos2d;

namespace {
// Measured back from the car's x: with the car at 200, a scenery node or coin at 149 has passed
// and one at 150 stays.
constexpr float kCullBehind = 50.0f;
constexpr float kCullScenery = 15.0f;
constexpr int kFuelLike = 4;
constexpr int kCoinLike = 2;
constexpr int kGemSubtype = 16;
constexpr int kQuestGoalSubtype = 17;

// The largest body x of an object's parts; objects without bodies count as far behind.
float rightmostBodyX(PhysicsObject* object, b2World* world) {
  float x = -10000.0f;
  if (!world) return x;
  for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
    if (b2compat::getUserData<PhysicsObject>(body) == object) x = std::max(x, body->GetPosition().x);
  return x;
}
}  // namespace

// Steps the physics first, then works through what the contacts queued: pick-ups, removals,
// culling and one new pick-up. The force flag skips the halted and entered checks, which
// GameLayer::scene() needs for the step it makes before the layer is entered.
void GameContentLayer::stepWorld(bool force, float elapsed) {
  if (!force && ((gameLayer && gameLayer->isHalted()) || !entered)) return;
  if (!physicsWorld) return;
  physicsWorld->step(elapsed);

  // Swapping empties the member before any collect() runs, so an entry queued during the loop
  // waits for the next step instead of growing the vector being walked.
  std::vector<Collectable*> coins;
  coins.swap(collectedCoins);
  for (Collectable* c : coins) c->collect();
  std::vector<Collectable*> items;
  items.swap(collectedItems);
  for (Collectable* c : items) c->collect();

  std::vector<CCNode*> removals;
  removals.swap(removalQueue);
  for (CCNode* node : removals) {
    // The reference taken in queueRemoval keeps the node alive while its parent lets go, so
    // release() has to come second.
    node->removeFromParentAndCleanup(true);
    node->release();
  }
  cullPassedObjects();
  spawnPendingCollectables();
}

// Takes one reference per queued node, paid back in stepWorld. Null is ignored, and so is a node
// already waiting: two contacts in one step still give one entry, one retain and one release.
void GameContentLayer::queueRemoval(CCNode* node) {
  if (!node || std::find(removalQueue.begin(), removalQueue.end(), node) != removalQueue.end()) return;
  node->retain();
  removalQueue.push_back(node);
}

// Removes at most one scenery node or one coin per call, which spreads the cost over several
// ticks. Ice shards and trees are looked at only in a call that found neither.
void GameContentLayer::cullPassedObjects() {
  if (!car) return;
  const float limit = car->getPosition(true).x - kCullBehind;
  auto passed = [limit](CCNode* node) { return node->getPositionX() < limit; };
  if (auto it = std::find_if(sceneryNodes.begin(), sceneryNodes.end(), passed); it != sceneryNodes.end()) {
    (*it)->removeFromParentAndCleanup(true);
    sceneryNodes.erase(it);
    return;
  }
  if (CCNode* coin = coinNodes.takeFirstBefore(limit)) {
    coin->removeFromParentAndCleanup(true);
    return;
  }
  const float sceneryLimit = car->getPosition(true).x - kCullScenery;
  auto cull = [this, sceneryLimit](std::vector<PhysicsObject*>& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this, sceneryLimit](PhysicsObject* object) {
                                // An object goes only when its rightmost part is behind the limit,
                                // so one still reaching forward stays whole. remove_if tests each
                                // element exactly once, so deleting inside the test cannot hit the
                                // same object twice, and the erase then drops the leftover slots.
                                if (!(rightmostBodyX(object, world) < sceneryLimit)) return false;
                                delete object;
                                return true;
                              }),
               list.end());
  };
  cull(iceShards);
  cull(trees);
}

// Handles one request per call, oldest first. The request leaves the queue before anything is
// made, so one whose parent or node is missing is dropped and not tried again.
void GameContentLayer::spawnPendingCollectables() {
  if (pendingPickups.empty()) return;
  const PickupRequest request = pendingPickups.front();
  pendingPickups.pop_front();

  ObjectPlacement placement;
  placement.physicsWorld = physicsWorld;
  placement.world = world;
  placement.position = CCPoint(request.x, request.y);
  placement.value = request.value;
  if (request.type == kFuelLike) {
    if (!contentNode) return;
    const bool goal = request.subtype == kQuestGoalSubtype;
    placement.parent = contentNode;
    const char* kind = goal ? object_names::kQuestGoal : object_names::kTrackFuelCanister;
    CCNode* node = ObjectFactory::shared().create(kind, placement).node;
    if (!node) return;
    contentNode->addChild(node);
    // The quest goal stays out of sceneryNodes, so passing it does not get it culled.
    if (goal)
      questGoal = node;
    else
      sceneryNodes.push_back(node);
  } else if (request.type == kCoinLike) {
    if (!coinBatch) return;  // no coin atlas: coins cannot be drawn
    placement.parent = coinBatch;
    const char* kind = request.subtype == kGemSubtype ? object_names::kTrackGem : object_names::kCoin;
    CCNode* node = ObjectFactory::shared().create(kind, placement).node;
    if (!node) return;
    coinBatch->addChild(node);
    coinNodes.push_back(node);
  }
}

// Coins collected close together share one sound, because the timer must run out before the next;
// the amount is added each time regardless.
void GameContentLayer::addCoins(int amount) {
  if (coinSoundTimer <= 0.0f) {
    if (soundEnabled) CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/coin.ogg", false, 0.35f, 1.0f);
    coinSoundTimer = 0.1f;
  }
  addSaturating(totalCoins, amount);
  if (gameLayer) gameLayer->addCoins(amount);
}

void GameContentLayer::decreaseToxicLevel(float amount) {
  if (!gameLayer) return;
  const float level = gameLayer->toxicLevel();
  gameLayer->setToxicLevel(amount >= level ? 0.0f : level - amount);
  // The tint follows what is left: level 20 gives 255 - 40 = 215, a light red, level 0 gives plain
  // white, and from 127.5 up green and blue stay at 0.
  const auto v = static_cast<GLubyte>(std::clamp(static_cast<int>(255.0f - 2.0f * gameLayer->toxicLevel()), 0, 255));
  if (car) car->applyToSprites(ccc3(255, v, v));
}
