/*
 * Two helpers: one builds a quad emitter from a fixed seed with speed, gravity and the life and
 * size variances zeroed; the other advances an emitter by equal updates.
 */
#pragma once
// Emitters with every random setting at zero, so tests control each effect.
#include "particles/CCParticleSystemQuad.h"

namespace particle_test {

using namespace cocos2d;

inline CCParticleSystemQuad* plainEmitter(unsigned int total, float rate, float life) {
  // Reseeding here starts the random sequence afresh, whatever earlier tests drew from it.
  CCParticleSystem::setRandomSeed(1234);
  CCParticleSystemQuad* emitter = CCParticleSystemQuad::createWithTotalParticles(total);
  emitter->setEmissionRate(rate);
  emitter->setLife(life);
  emitter->setLifeVar(0.0f);
  emitter->setSpeed(0.0f);
  emitter->setSpeedVar(0.0f);
  emitter->setGravity(CCPointZero);
  emitter->setStartSize(4.0f);
  emitter->setStartSizeVar(0.0f);
  emitter->setEndSize(kCCParticleStartSizeEqualToEndSize);
  return emitter;
}

inline void stepFor(CCParticleSystem* emitter, float dt, int steps) {
  for (int i = 0; i < steps; ++i) emitter->update(dt);
}

}  // namespace particle_test
