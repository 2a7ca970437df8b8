#pragma once
// Falling snow across the top of the window: endless, 700 particles at 10
// per second living 45 s +- 15, drifting down under a gravity of (0, -1),
// fading to transparent; a built-in snowflake disc until a texture is set.
#include "particles/CCParticleSystemQuad.h"

namespace cocos2d {

class CCParticleSnow : public CCParticleSystemQuad {
 public:
  static CCParticleSnow* create();
  static CCParticleSnow* createWithTotalParticles(unsigned int numberOfParticles);
  bool init() override { return initWithTotalParticles(700); }
  bool initWithTotalParticles(unsigned int numberOfParticles) override;

 protected:
  CCTexture2D* defaultTexture() override;
};

}  // namespace cocos2d
