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

// The turned-drift form: the drift is given in the chassis sprite's own
// frame, turned and scaled with the sprite, and a share of the car's velocity
// is added; the vehicle works out the rate, the end size and the darkness.
struct TurnedSmokeSettings {
  cocos2d::CCPoint stack;      // image pixels from the bottom-left, y up
  float push = 0.0f;           // along the image's x, added to the small random share
  float riseScale = 0.35f;     // of the wide random share along the image's y
  float velocityShare = 0.75f;
  float rate = 0.0f;
  float endSize = 1.75f;
  float darkness = 0.0f;       // c, 0..1: colour and opacity
};

// Once per step; draws gameRand() for x, y, then the two spins.
void driveTurnedDieselSmoke(cocos2d::CCParticleSystemQuad* smoke, cocos2d::CCSprite* chassis, const b2Vec2& velocity,
                            const TurnedSmokeSettings& settings);
