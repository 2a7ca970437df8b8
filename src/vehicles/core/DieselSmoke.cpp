/*
 * Creates the exhaust plume and steers it once per step. driveDieselSmoke moves the source to the
 * stack, takes two random draws and has smokeDrift turn them, the drive and the velocity into one
 * vector, then sets spin, rate, size and colour. smokeDrift itself draws nothing, so equal inputs
 * give equal drift.
 */
#include "vehicles/core/DieselSmoke.h"

#include <algorithm>

#include "foundation/GameRandom.h"

cocos2d::CCParticleSystemQuad* makeDieselSmoke() {
  cocos2d::CCParticleSystemQuad* smoke = cocos2d::CCParticleSystemQuad::create("dieselsmoke.plist");
  if (!smoke) return nullptr;
  smoke->setLife(0.75f);
  smoke->setEmissionRate(10.0f);
  return smoke;
}

b2Vec2 smokeDrift(const SmokeDrift& d, float drive, int first, int second, const b2Vec2& velocity,
                  cocos2d::CCSprite* chassis) {
  const auto r1 = static_cast<float>(first);
  const auto r2 = static_cast<float>(second);
  // With the default weights, draws of 50 and -100 add 0.5 in x and -1 in y.
  b2Vec2 q(d.firstWeight.x * r1 + d.secondWeight.x * r2, d.firstWeight.y * r1 + d.secondWeight.y * r2);
  q += d.base;
  if (d.inSpriteFrame && chassis) {
    cocos2d::CCAffineTransform turn = chassis->nodeToParentTransform();
    // Clearing the translation leaves only rotation and scale, since the drift is a direction and
    // not a place.
    turn.tx = 0.0f;
    turn.ty = 0.0f;
    const cocos2d::CCPoint turned =
        cocos2d::CCPointApplyAffineTransform(cocos2d::CCPoint(q.x + d.perDrive.x * drive, q.y + d.perDrive.y * drive),
                                             turn);
    return b2Vec2(turned.x + d.velocityShare * velocity.x, turned.y + d.velocityShare * velocity.y);
  }
  // The diesel order of sums, kept so its plume stays as it was.
  return b2Vec2(d.velocityShare * velocity.x + q.x + d.perDrive.x * drive,
                d.velocityShare * velocity.y + q.y + d.perDrive.y * drive);
}

void driveDieselSmoke(cocos2d::CCParticleSystemQuad* smoke, cocos2d::CCSprite* chassis, const b2Vec2& velocity,
                      const DieselSmokeSettings& s) {
  if (!smoke) return;
  if (chassis)
    smoke->setSourcePosition(cocos2d::CCPointApplyAffineTransform(s.stack, chassis->nodeToParentTransform()));
  const float g = s.drive;
  const int first = gameRand() % s.drift.firstRange - 100;
  const int second = gameRand() % s.drift.secondRange - 100;
  const b2Vec2 drift = smokeDrift(s.drift, g, first, second, velocity, chassis);
  if (s.asBaseVelocity)
    smoke->setBaseVelocity(cocos2d::CCPoint(drift.x, drift.y));
  else
    smoke->setGravity(cocos2d::CCPoint(drift.x, drift.y));
  const float spin = static_cast<float>(gameRand() % 1000);
  smoke->setStartSpin(spin);
  smoke->setEndSpin(spin - 10.0f + static_cast<float>(gameRand() % 20));
  // With the defaults a drive of 2 gives 30 + 20 × 0.5 = 40 per second; from 4 up it stays at 50.
  smoke->setEmissionRate(s.engineOn ? s.rateBase + s.rateSpan * std::clamp(s.rateScale * g, 0.0f, s.rateCap) : 0.0f);
  smoke->setEndSize(s.endSizeBase + s.endSizeSpan * std::clamp(s.endSizeScale * g, 0.0f, 1.0f));
  const float c = std::clamp(s.darkness, 0.0f, 1.0f);
  // A darkness of 0.5 gives grey 0.6 at half opacity; 0 is wholly transparent.
  const float grey = 1.0f - 0.8f * c;
  smoke->setStartColor(cocos2d::ccc4f(grey, grey, grey, c));
}
