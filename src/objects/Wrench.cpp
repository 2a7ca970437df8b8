/*
 * Makes gems in two ways, as a plain one worth one or with a given value, and sets them up through
 * the shared pickup code. A value above one also gets a particle glow as a child, so it moves with
 * the gem. Until collection, the base class steps first and the gem bobs only in game mode 1.
 */
#include "objects/Wrench.h"

#include "world/Stage.h"
#include "world/WorldHost.h"

using namespace cocos2d;

namespace {
constexpr float kSize = 1.5f;
}

Wrench* Wrench::create(WorldHost* layer, b2World* world, const CCPoint& position) {
  auto* gem = new Wrench(1);
  gem->initPickup(layer, world, "diamond.png", position, CCSize(kSize, kSize), kCoinCategory, true);
  return gem;
}

Wrench* Wrench::createFromJson(WorldHost* layer, b2World* world, int value, const CCPoint& position) {
  auto* gem = new Wrench(value);
  gem->initPickup(layer, world, value > 1 ? "diamond_special" : "diamond", position, CCSize(kSize, kSize),
                  kCoinCategory, false);
  if (value > 1) gem->addGlow();
  return gem;
}

void Wrench::addGlow() {
  CCParticleSystemQuad* emitter = CCParticleSystemQuad::create("gem_glow.plist");
  if (!emitter) {
    CCLog("gem glow: gem_glow.plist missing, the gem shines without it");
    return;
  }
  emitter->setScale(1.0f);
  // Emitted particles stay with the gem, which rises after collection.
  emitter->setPositionType(kCCPositionTypeRelative);
  const CCSize size = getContentSize();
  // A child's position counts from its parent's lower left corner, so half the content size
  // centres the glow; order -1 draws it behind the gem.
  emitter->setPosition(CCPoint(size.width * 0.5f, size.height * 0.5f));
  addChild(emitter, -1);
  glow = emitter;
}

bool Wrench::updateBeforeCollection(double dt) {
  // True from the base ends the step here, before any bobbing.
  if (Pickup::updateBeforeCollection(dt)) return true;
  Stage* stage = layer ? layer->runStage() : nullptr;
  if (stage && stage->getGameMode() == 1) bob(bobPhase, dt);
  return false;
}
