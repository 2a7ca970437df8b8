#pragma once
// The exhaust plume of the engines that smoke: it leaves the stack (a point
// of the chassis image), drifts with the car and rises harder, bigger and
// darker with the throttle and the boost. The defaults are the diesel
// vehicles' plume; other engines give their own drift, rate and size.
#include <box2d/box2d.h>

#include "cocos2d.h"

// How the plume drifts: two random draws, first = gameRand() % firstRange
// - 100 and second = gameRand() % secondRange - 100 (in that order), weighted into
// x and y, plus a base and a share of the drive, plus a share of the
// chassis velocity. In the sprite frame the drift (not the velocity) is
// turned and scaled by the chassis sprite first.
struct SmokeDrift {
  int firstRange = 200;
  int secondRange = 200;
  b2Vec2 firstWeight{0.01f, 0.0f};
  b2Vec2 secondWeight{0.0f, 0.01f};
  b2Vec2 base{0.0f, 0.0f};
  b2Vec2 perDrive{-0.75f, 0.85f};
  float velocityShare = 0.35f;
  bool inSpriteFrame = false;
};

struct DieselSmokeSettings {
  cocos2d::CCPoint stack;   // image pixels from the bottom-left, y up
  float drive = 0.0f;       // g: smoke level + boost
  SmokeDrift drift;
  // Emission rate: rateBase + rateSpan × clamp(rateScale × g, 0, rateCap).
  float rateBase = 30.0f;
  float rateSpan = 20.0f;
  float rateScale = 0.25f;
  float rateCap = 1.0f;
  // End size: endSizeBase + endSizeSpan × clamp(endSizeScale × g, 0, 1).
  float endSizeBase = 1.75f;
  float endSizeSpan = 3.25f;
  float endSizeScale = 0.35f;
  float darkness = 0.0f;    // c, 0..1: colour and opacity
  bool engineOn = true;
  // The drift as the particles' base velocity rather than their gravity.
  bool asBaseVelocity = false;
};

// The plume as the vehicle makes it (null when the effect file is missing).
cocos2d::CCParticleSystemQuad* makeDieselSmoke();

// The drift for the draws first and second; the chassis sprite is used
// only in the sprite frame (without one the drift is not turned).
b2Vec2 smokeDrift(const SmokeDrift& drift, float drive, int first, int second, const b2Vec2& velocity,
                  cocos2d::CCSprite* chassis);

// Once per step: source at the stack, drift, size, colour, rate.
void driveDieselSmoke(cocos2d::CCParticleSystemQuad* smoke, cocos2d::CCSprite* chassis, const b2Vec2& velocity,
                      const DieselSmokeSettings& settings);
