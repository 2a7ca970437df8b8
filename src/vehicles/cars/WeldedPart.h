#pragma once
// Parts welded onto a chassis that an impact can knock off (roofs, cages,
// engine blocks): making them, breaking the weld, fading the loose part and
// removing it without leaving a sprite on a freed body.
#include <box2d/box2d.h>

#include <cstdint>
#include <span>

#include "cocos2d.h"
#include "vehicles/core/CarPart.h"

class PhysicsObject;
class PhysicsWorld;
class Stage;

// A dynamic bullet body at `position` with one polygon fixture (density,
// friction 0.2, restitution 0, category and mask), owned by `owner`.
b2Body* makePartBody(b2World* world, PhysicsObject* owner, b2Vec2 position, std::span<const b2Vec2> outline,
                     float density, std::uint16_t category, std::uint16_t mask, const char* name);
// Rigid weld anchored at the chassis's world mass centre as it is now.
b2WeldJoint* weldToChassis(b2World* world, b2Body* chassis, b2Body* part);
// Breaks the weld; with a filter, every fixture of the part takes it so the
// loose part no longer counts as the car.
void breakWeld(b2World* world, b2WeldJoint*& weld, b2Body* part, const b2Filter* filter);
// Night grey or the hazard mode's black for parts the dirt never reaches,
// plus the Neon stage's edge glow when asked.
void tintPart(cocos2d::CCSprite* sprite, Stage* stage, bool edgeGlow);

// One update of a part whose health ran out. The first breaks its weld (the
// part takes `filter` when given), plays the break and starts the loose
// part's timer; later ones count it down, fade the part over its last
// seconds (opacity trunc(timer × fadeScale)) and remove it once the timer
// is below 0 (or at 0 with `removeAtZero`).
struct BrokenPart {
  b2Body*& body;
  b2WeldJoint*& weld;
  cocos2d::CCSprite* sprite;
  float& timer;
};
void stepBrokenPart(PhysicsWorld* physics, b2World* world, BrokenPart part, float dt, const b2Filter* filter,
                    bool removeAtZero, float fadeScale);
