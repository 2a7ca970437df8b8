#pragma once
// The exhaust plume of the diesel vehicles: it leaves the stack (a point of
// the chassis image), drifts with the car and rises harder, bigger and
// darker with the throttle and the boost.
#include <box2d/box2d.h>

#include "cocos2d.h"

struct DieselSmokeSettings {
  cocos2d::CCPoint stack;   // image pixels from the bottom-left, y up
  float drive = 0.0f;       // g: smoke level + boost
  float endSizeSpan = 3.25f;
  float endSizeScale = 0.35f;
  float darkness = 0.0f;    // c, 0..1: colour and opacity
  bool engineOn = true;
};

// The plume as the vehicle makes it (null when the effect file is missing).
cocos2d::CCParticleSystemQuad* makeDieselSmoke();

// Once per step: source at the stack, drift, size, colour, rate.
void driveDieselSmoke(cocos2d::CCParticleSystemQuad* smoke, cocos2d::CCSprite* chassis, const b2Vec2& velocity,
                      const DieselSmokeSettings& settings);
