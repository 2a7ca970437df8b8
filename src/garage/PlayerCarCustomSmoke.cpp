// The garage car's exhaust: which emitters each smoke type makes, where the
// smoke leaves, and how it follows the engine.
#include <algorithm>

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

// Returns null for an unknown type or when the emitter cannot be made. The turbine case returns
// early, so it skips kStartRate and keeps the plist's own rate until updateExhaustSmoke sets one.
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
  // The end spin stays close to the random start, so a flame barely turns in its short life: a
  // start of 500 ends between 480 and 519.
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

// With no smoke amount or no engine record nothing is made, and updateExhaustSmoke then returns at
// once because smokeEmitter is still null. The flame is a second emitter beside the smoke, made
// for kSmokeFlame alone.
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

void PlayerCarCustom::updateExhaustSmoke() {
  if (!smokeEmitter) return;
  const float sm = static_cast<float>(stats.smoke);
  // The smoke's own formulas use the amount capped at 50; the flame's rate and sizes below take
  // the uncapped one.
  const float s = std::min(sm, 50.0f);
  const float r = boostRatio();
  const float cb = std::clamp(0.1f * boost, 0.0f, 1.0f);
  const int type = stats.smokeType;

  cocos2d::CCAffineTransform toParent = chassisSprite ? chassisSprite->nodeToParentTransform()
                                                      : cocos2d::CCAffineTransformMakeIdentity();
  // exhaustPoint is in the chassis picture's own space, so it goes through the chassis transform
  // on each update to stay on the pipe as the car tilts and moves.
  const CCPoint source = CCPointApplyAffineTransform(exhaustPoint, toParent);
  smokeEmitter->setPosition(source);
  if (flameEmitter) flameEmitter->setPosition(source);

  const int y = gameRand() % 400;
  const int x = gameRand() % 200;
  // Backward drift grows with the boost ratio: the fixed part of x is -31.6 at r = 0 and -122.5 at
  // r = 1, while the random part adds only -0.1 to 1.89. The random y runs from -3.5 to about 136.
  CCPoint drift(static_cast<float>(x - 10) * 0.01f - (15.8f * r + 5.5f) * 5.75f, static_cast<float>(y - 10) * 0.35f);
  // The flame type replaces the drift altogether; turbine and diesel only stretch its x.
  if (type == kSmokeFlame) drift = CCPoint(-1.0f, 60.0f);
  if (type == kSmokeTurbine) drift.x *= 3.0f;
  if (type == kSmokeDiesel) drift.x *= 1.3f;
  // From the picture's pixels to world units, turned with the chassis.
  toParent.tx = toParent.ty = 0.0f;
  // Drift is a direction, so the translation is zeroed before this call; otherwise the chassis
  // position would be added to the velocity. The source point had to be worked out earlier, while
  // the translation was still there.
  drift = CCPointApplyAffineTransform(drift, toParent);
  // The smoke takes over three quarters of the car's velocity and so falls behind it: at 20 along
  // x it gains 15.
  if (chassisBody) {
    const b2Vec2 v = chassisBody->GetLinearVelocity();
    drift = CCPoint(drift.x + 0.75f * v.x, drift.y + 0.75f * v.y);
  }
  smokeEmitter->setBaseVelocity(drift);
  if (flameEmitter) flameEmitter->setBaseVelocity(drift);

  const int spin = gameRand() % 1000;
  smokeEmitter->setStartSpin(static_cast<float>(spin));
  smokeEmitter->setEndSpin(static_cast<float>(spin - 10 + gameRand() % 20));

  float rate = 0.0f;
  // A stopped engine leaves the rate at 0, so no new smoke appears. Running with s = 30 and boost
  // 10 gives 40 + 20 * 0.2 = 44; boost can add at most 25.
  if (engineRunning) rate = (s + 10.0f) + 20.0f * std::clamp(0.02f * boost, 0.0f, 1.25f);
  // An amount of 20 is the neutral point of the size, with less shrinking the puff and more
  // enlarging it. Plain smoke with s = 40 and cb = 1 ends at 2.25 + 1 + 1.2 = 4.45.
  float end = 2.25f * cb + 0.05f * (s - 20.0f) + 1.2f;
  if (type == kSmokeDiesel) end = 2.25f * cb + 0.05f * (s - 20.0f) + 1.75f;
  if (type == kSmokeTurbine) end = 2.25f * cb + 0.05f * (s - 20.0f) + 0.75f;
  if (type == kSmokeFlame) end = 0.3f * cb + 0.05f * (s - 20.0f) + 0.4f;
  if (type == kSmokeFlame && engineRunning) {
    if (flameEmitter) {
      // The flame burns only above half the boost ratio; below that its rate is 0 but the emitter
      // stays in the layer for the next burst. With sm = 30 and r = 1 it emits 40 + 10 = 50 and
      // starts at size 0.65.
      if (r > 0.5f) {
        flameEmitter->setEmissionRate((sm + 10.0f) + 10.0f * std::clamp(r, 0.0f, 1.0f));
        flameEmitter->setStartSize(0.05f * (sm - 20.0f) + 0.05f + 0.1f * r);
        flameEmitter->setEndSize(0.05f * (sm - 20.0f) + 0.2f + 0.1f * stats.turboSpeed);
      } else {
        flameEmitter->setEmissionRate(0.0f);
      }
    }
    const float grey = 1.0f - 0.2f * r;
    smokeEmitter->setEndColor(ccc4f(grey, grey, grey, 0.0f));
    rate = (s + 10.0f) + 40.0f * std::clamp(r, 0.0f, 1.0f);
  }
  if (type == kSmokeDiesel) {
    // More boost makes diesel smoke both denser and darker: s = 40 and boost 1 give an alpha of
    // 0.525 and a grey of 0.8 - 0.42 = 0.38.
    const float alpha = s / 40.0f * std::clamp(0.35f * (boost + 0.5f), 0.0f, 1.0f);
    const float c = 0.8f - 0.8f * alpha;
    smokeEmitter->setStartColor(ccc4f(c, c, c, alpha));
  }
  if (type == kSmokeTurbine && engineRunning) {
    smokeEmitter->setStartSize(0.3f + 0.25f * r);
    // Replaces the turbine size chosen above, which therefore holds only while the engine is
    // stopped. With s = 30 and r = 0.5 the end size is 0.85 and the rate 30 + 20 = 50.
    end = 0.6f + 0.5f * r;
    const float grey = 1.0f - 0.2f * r;
    smokeEmitter->setStartColor(ccc4f(grey, grey, grey, 0.1f));
    rate = s + 40.0f * std::clamp(r, 0.0f, 1.0f);
  }
  // Rate and end size are written once, after every type has had its chance to override the common
  // values.
  smokeEmitter->setEmissionRate(rate);
  smokeEmitter->setEndSize(end);
}
