/*
 * Creates particle emitters that start with no emission, and pauses them in groups.
 */
#include "vehicles/core/VehicleEmitters.h"

void setupEmitter(cocos2d::CCParticleSystem* emitter, float life) {
  if (!emitter) return;
  emitter->setSetupFlag(true);
  emitter->setLife(life);
  emitter->setEmissionRate(0.0f);
}

cocos2d::CCParticleSystemQuad* makeVehicleEmitter(const char* file, float life) {
  // A null name skips the load; setupEmitter ignores the resulting null, and the caller must be
  // ready to receive it.
  cocos2d::CCParticleSystemQuad* emitter = file ? cocos2d::CCParticleSystemQuad::create(file) : nullptr;
  setupEmitter(emitter, life);
  return emitter;
}

void pauseEmitters(std::initializer_list<cocos2d::CCParticleSystem*> emitters, bool paused) {
  for (cocos2d::CCParticleSystem* emitter : emitters)
    if (emitter) emitter->setPaused(paused);
}
