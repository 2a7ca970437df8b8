/*
 * Chooses a coin's image and size from its value, the stage and the stage's pick-up motion, then
 * passes them to the shared pick-up set-up. The motion is looked up again on each update rather
 * than stored in the coin.
 */
#include "objects/Coin.h"

#include "foundation/GameState.h"
#include "foundation/StageIds.h"
#include "world/Stage.h"
#include "world/WorldHost.h"

using namespace cocos2d;

namespace {
constexpr int kTrollMotion = 1;
int motionOf(WorldHost* layer) {
  // Without a host or a stage the motion is 0, which means the ordinary look and no bobbing.
  Stage* stage = layer ? layer->runStage() : nullptr;
  return stage ? stage->getPickupMotion() : 0;
}
}  // namespace

std::string Coin::frameFor(int value, int stageIndex, int pickupMotion) {
  // The troll image wins over the holiday one and ignores the value. Otherwise 25 gives
  // "Coin25.png", or "chocolate-Coin25.png" on a holiday stage.
  if (pickupMotion == kTrollMotion) return "coin-troll.png";
  std::string frame = "Coin" + std::to_string(value) + ".png";
  return stage_id::isHoliday(stageIndex) ? "chocolate-" + frame : frame;
}

float Coin::sizeFor(int pickupMotion) { return pickupMotion == kTrollMotion ? 2.0f : 1.5f; }

Coin* Coin::create(WorldHost* layer, b2World* world, int value, const CCPoint& position) {
  auto* coin = new Coin(value);
  const int motion = motionOf(layer);
  const float size = sizeFor(motion);
  coin->initPickup(layer, world, frameFor(value, selectedStageIndex, motion).c_str(), position, CCSize(size, size),
                   kCoinCategory, true);
  return coin;
}

bool Coin::updateBeforeCollection(double dt) {
  if (Pickup::updateBeforeCollection(dt)) return true;
  if (motionOf(layer) == kTrollMotion) bob(bobPhase, dt);
  return false;
}
