// The garage car's exhaust: which emitters each smoke type makes, where the
// smoke leaves, and how it follows the engine.
#include "foundation/GameRandom.h"
#include "foundation/PhysicsSprite.h"
#include "garage/NodeCenterPoint.h"
#include "garage/PlayerCarCustom.h"
#include "vehicles/core/VehicleEmitters.h"

using cocos2d::ccc4f;
using cocos2d::CCPoint;

namespace {

constexpr float kSmokeLife = 0.75f;
constexpr float kDieselSmokeLife = 1.2f;
constexpr float kFlameLife = 0.1f;
constexpr float kStartRate = 10.0f;

cocos2d::CCParticleSystemQuad* smokeOfType(int type) {
  cocos2d::CCParticleSystemQuad* smoke = nullptr;
  switch (type) {
    case kSmokePlain:
      if ((smoke = makeVehicleEmitter("smoke.plist", kSmokeLife))) {
        smoke->setStartSize(0.2f);
        smoke->setEndSize(1.6f);
      }
      break;
    case kSmokeFlame:
      if ((smoke = makeVehicleEmitter("smoke.plist", kSmokeLife))) {
        smoke->setStartSize(0.1f);
        smoke->setStartColor(ccc4f(1.0f, 1.0f, 1.0f, 0.1f));
        smoke->setEndColor(ccc4f(1.0f, 1.0f, 1.0f, 0.0f));
      }
      break;
    case kSmokeDiesel:
      if ((smoke = makeVehicleEmitter("dieselsmoke.plist", kDieselSmokeLife)))
        smoke->setStartColor(ccc4f(0.7f, 0.7f, 0.7f, 0.7f));
      break;
    case kSmokeTurbine:
      // The plist's own life; the common set-up is what every emitter gets.
      if ((smoke = cocos2d::CCParticleSystemQuad::create("smoke.plist"))) {
        smoke->setSetupFlag(true);
        smoke->setEndColor(ccc4f(0.8f, 0.8f, 0.8f, 0.0f));
        smoke->setStartColor(ccc4f(0.8f, 0.8f, 0.8f, 0.05f));
        smoke->setStartSize(0.3f);
        smoke->setEndSize(0.6f);
      }
      return smoke;
    default:
      return nullptr;
  }
  if (smoke) smoke->setEmissionRate(kStartRate);
  return smoke;
}

cocos2d::CCParticleSystemQuad* makeFlame() {
  cocos2d::CCParticleSystemQuad* flame = makeVehicleEmitter("dieselsmoke.plist", kFlameLife);
  if (!flame) return nullptr;
  flame->setBaseVelocity(CCPoint(0.0f, 0.0f));
  const int spin = gameRand() % 1000;
  flame->setStartSpin(static_cast<float>(spin));
  flame->setEndSpin(static_cast<float>(spin - 20 + gameRand() % 40));
  flame->setPaused(false);
  flame->setBlendAdditive(true);
  flame->setStartSize(0.1f);
  flame->setStartSizeVar(0.5f);
  flame->setEndSize(1.2f);
  flame->setEndSizeVar(0.2f);
  flame->setLifeVar(0.5f);
  flame->setStartColor(ccc4f(1.0f, 0.6f, 0.6f, 1.0f));
  flame->setEndColor(ccc4f(0.1f, 0.1f, 0.1f, 0.0f));
  return flame;
}

}  // namespace

void PlayerCarCustom::createExhaustSmoke() {
  if (stats.smoke == 0 || !engineRecord) return;
  if (chassisSprite)
    exhaustPoint = toNodeCenterPoint(CCPoint(plan.exhaustPoint.x, plan.exhaustPoint.y), chassisSprite,
                                     plan.chassisImageScale);
  if (!spriteLayer) return;
  smokeEmitter = smokeOfType(stats.smokeType);
  if (smokeEmitter) spriteLayer->addChild(smokeEmitter, plan.smokeDepth);
  if (stats.smokeType == kSmokeFlame) {
    flameEmitter = makeFlame();
    if (flameEmitter) spriteLayer->addChild(flameEmitter, plan.smokeDepth);
  }
}
