#pragma once
// The vehicles' particle emitters: every one gets the same set-up right
// after it is made, and the run's pause reaches each of them.
#include <initializer_list>

#include "cocos2d.h"

// Set-up flag, then the particle life; silent until the vehicle turns it on.
void setupEmitter(cocos2d::CCParticleSystem* emitter, float life);
// Makes one from a particle file with that set-up; null when the file fails.
cocos2d::CCParticleSystemQuad* makeVehicleEmitter(const char* file, float life);
// Null entries are skipped.
void pauseEmitters(std::initializer_list<cocos2d::CCParticleSystem*> emitters, bool paused);
