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

void driveDieselSmoke(cocos2d::CCParticleSystemQuad* smoke, cocos2d::CCSprite* chassis, const b2Vec2& velocity,
                      const DieselSmokeSettings& s) {
  if (!smoke) return;
  if (chassis)
    smoke->setSourcePosition(cocos2d::CCPointApplyAffineTransform(s.stack, chassis->nodeToParentTransform()));
  const float g = s.drive;
  const float driftX = 0.35f * velocity.x + 0.01f * static_cast<float>(gameRand() % 200 - 100) - 0.75f * g;
  const float driftY = 0.35f * velocity.y + 0.01f * static_cast<float>(gameRand() % 200 - 100) + 0.85f * g;
  smoke->setGravity(cocos2d::CCPoint(driftX, driftY));
  const float spin = static_cast<float>(gameRand() % 1000);
  smoke->setStartSpin(spin);
  smoke->setEndSpin(spin - 10.0f + static_cast<float>(gameRand() % 20));
  smoke->setEmissionRate(s.engineOn ? 30.0f + 20.0f * std::clamp(0.25f * g, 0.0f, 1.0f) : 0.0f);
  smoke->setEndSize(1.75f + s.endSizeSpan * std::clamp(s.endSizeScale * g, 0.0f, 1.0f));
  const float c = std::clamp(s.darkness, 0.0f, 1.0f);
  const float grey = 1.0f - 0.8f * c;
  smoke->setStartColor(cocos2d::ccc4f(grey, grey, grey, c));
}

void driveTurnedDieselSmoke(cocos2d::CCParticleSystemQuad* smoke, cocos2d::CCSprite* chassis, const b2Vec2& velocity,
                            const TurnedSmokeSettings& s) {
  if (!smoke) return;
  const float rx = static_cast<float>(gameRand() % 200 - 100) * 0.01f;
  const float ry = static_cast<float>(gameRand() % 400 - 100) * s.riseScale;
  cocos2d::CCPoint drift(rx + s.push, ry);
  if (chassis) {
    const cocos2d::CCAffineTransform m = chassis->nodeToParentTransform();
    smoke->setSourcePosition(cocos2d::CCPointApplyAffineTransform(s.stack, m));
    drift = cocos2d::CCPointApplyAffineTransform(drift, cocos2d::CCAffineTransformMake(m.a, m.b, m.c, m.d, 0, 0));
  }
  smoke->setBaseVelocity(
      cocos2d::CCPoint(drift.x + velocity.x * s.velocityShare, drift.y + velocity.y * s.velocityShare));
  const float spin = static_cast<float>(gameRand() % 1000);
  smoke->setStartSpin(spin);
  smoke->setEndSpin(spin + static_cast<float>(gameRand() % 20) - 10.0f);
  smoke->setEmissionRate(s.rate);
  smoke->setEndSize(s.endSize);
  const float c = std::clamp(s.darkness, 0.0f, 1.0f);
  const float grey = 1.0f - 0.8f * c;
  smoke->setStartColor(cocos2d::ccc4f(grey, grey, grey, c));
}
