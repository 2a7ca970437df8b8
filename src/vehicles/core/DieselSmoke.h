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
  // Emission rate 30 + 20 × clamp(rateScale × g, 0, rateCap).
  float rateScale = 0.25f;
  float rateCap = 1.0f;

  // The turned-drift form: the drift is given in the chassis sprite's frame
  // (turned and scaled with the sprite) and becomes the particles' base
  // velocity, with a share of the car's velocity added. Each noise term is
  // (gameRand() % modulus - 100) × scale.
  bool turnedDrift = false;
  cocos2d::CCPoint spriteDrift;       // before the noise is added
  int noiseModulusX = 200;
  int noiseModulusY = 200;
  float noiseScaleX = 0.01f;
  float noiseScaleY = 0.01f;
  bool noiseYFirst = false;           // the y term drawn before the x term
  float velocityShare = 0.35f;
};

// The plume as the vehicle makes it (null when the effect file is missing).
cocos2d::CCParticleSystemQuad* makeDieselSmoke();

// Once per step: source at the stack, drift, size, colour, rate.
void driveDieselSmoke(cocos2d::CCParticleSystemQuad* smoke, cocos2d::CCSprite* chassis, const b2Vec2& velocity,
                      const DieselSmokeSettings& settings);
