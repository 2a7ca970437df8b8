#include "vehicles/core/DieselSmoke.h"

#include <algorithm>

#include "foundation/GameRandom.h"

namespace diesel_smoke {

float noise(int modulus, float scale) { return static_cast<float>(gameRand() % modulus - 100) * scale; }

// Drift in the sprite's frame, turned and scaled by its transform (without
// the translation), plus the car's share, as the particles' base velocity.
void driveTurnedDrift(cocos2d::CCParticleSystemQuad* smoke, cocos2d::CCSprite* chassis, const b2Vec2& velocity,
                      const DieselSmokeSettings& s) {
  float rx = 0.0f;
  float ry = 0.0f;
  if (s.noiseYFirst) {
    ry = noise(s.noiseModulusY, s.noiseScaleY);
    rx = noise(s.noiseModulusX, s.noiseScaleX);
  } else {
    rx = noise(s.noiseModulusX, s.noiseScaleX);
    ry = noise(s.noiseModulusY, s.noiseScaleY);
  }
  const cocos2d::CCPoint local(s.spriteDrift.x + rx, s.spriteDrift.y + ry);
  cocos2d::CCPoint turned = local;
  if (chassis) {
    const cocos2d::CCAffineTransform m = chassis->nodeToParentTransform();
    turned = cocos2d::CCPoint(m.a * local.x + m.c * local.y, m.b * local.x + m.d * local.y);
  }
  smoke->setBaseVelocity(
      cocos2d::CCPoint(turned.x + s.velocityShare * velocity.x, turned.y + s.velocityShare * velocity.y));
}

}  // namespace diesel_smoke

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
  if (s.turnedDrift) {
    diesel_smoke::driveTurnedDrift(smoke, chassis, velocity, s);
  } else {
    const float driftX = 0.35f * velocity.x + 0.01f * static_cast<float>(gameRand() % 200 - 100) - 0.75f * g;
    const float driftY = 0.35f * velocity.y + 0.01f * static_cast<float>(gameRand() % 200 - 100) + 0.85f * g;
    smoke->setGravity(cocos2d::CCPoint(driftX, driftY));
  }
  const float spin = static_cast<float>(gameRand() % 1000);
  smoke->setStartSpin(spin);
  smoke->setEndSpin(spin - 10.0f + static_cast<float>(gameRand() % 20));
  smoke->setEmissionRate(s.engineOn ? 30.0f + 20.0f * std::clamp(s.rateScale * g, 0.0f, s.rateCap) : 0.0f);
  smoke->setEndSize(1.75f + s.endSizeSpan * std::clamp(s.endSizeScale * g, 0.0f, 1.0f));
  const float c = std::clamp(s.darkness, 0.0f, 1.0f);
  const float grey = 1.0f - 0.8f * c;
  smoke->setStartColor(cocos2d::ccc4f(grey, grey, grey, c));
}
