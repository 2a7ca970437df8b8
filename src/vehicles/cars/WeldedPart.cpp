/*
 * Builds bodies that are welded to a chassis and takes them off again when they break.
 * makePartBody and weldToChassis set a part up; stepBrokenPart then runs once per update for a
 * broken part and uses the weld pointer as its state: still set means this is the first call, null
 * means the part is loose and its timer runs. The pointers and the timer belong to the caller and
 * are changed through references.
 */
#include "vehicles/cars/WeldedPart.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "SimpleAudioEngine.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/StageIds.h"
#include "world/Stage.h"

b2Body* makePartBody(b2World* world, PhysicsObject* owner, b2Vec2 position, std::span<const b2Vec2> outline,
                     float density, std::uint16_t category, std::uint16_t mask, const char* name) {
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.bullet = true;
  def.position = position;
  b2Body* body = world->CreateBody(&def);
  b2compat::setUserData<PhysicsObject>(body, owner);
  b2FixtureDef fixture;
  fixture.density = density;
  fixture.friction = 0.2f;
  fixture.restitution = 0.0f;
  fixture.filter.categoryBits = category;
  fixture.filter.maskBits = mask;
  b2compat::addPolygon(body, fixture, outline, name);
  return body;
}

b2WeldJoint* weldToChassis(b2World* world, b2Body* chassis, b2Body* part) {
  b2WeldJointDef def;
  // Initialize also records the anchors and the relative angle of the two bodies, so the part has
  // to be in its place before this call.
  def.Initialize(chassis, part, chassis->GetWorldCenter());
  def.stiffness = 0.0f;  // rigid
  def.damping = 0.0f;
  return static_cast<b2WeldJoint*>(world->CreateJoint(&def));
}

void breakWeld(b2World* world, b2WeldJoint*& weld, b2Body* part, const b2Filter* filter) {
  if (weld) world->DestroyJoint(weld);
  // Clears the caller's pointer through the reference, which is what moves stepBrokenPart on to
  // its countdown; a second call then destroys nothing.
  weld = nullptr;
  if (!filter || !part) return;
  for (b2Fixture* f = part->GetFixtureList(); f; f = f->GetNext()) f->SetFilterData(*filter);
}

void tintPart(cocos2d::CCSprite* sprite, Stage* stage, bool edgeGlow) {
  if (!sprite || !stage) return;
  if (stage->hasHeadlights()) sprite->setColor(cocos2d::ccc3(100, 100, 100));
  // Comes after the grey so that black wins when both apply.
  if (stage->getGameMode() == 1) sprite->setColor(cocos2d::ccc3(0, 0, 0));
  if (edgeGlow && stage->getStageId() == stage_id::kNeon) {
    if (auto* glow = cocos2d::CCShaderCache::sharedShaderCache()->programForKey("postproc_edgeglow_shader"))
      sprite->setShaderProgram(glow);
  }
}


void stepBrokenPart(PhysicsWorld* physics, b2World* world, BrokenPart part, float dt, const b2Filter* filter,
                    bool removeAtZero, float fadeScale) {
  if (part.weld) {
    breakWeld(world, part.weld, part.body, filter);
    part.timer = kLoosePartLife;
    if (soundEnabled)
      CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/crash02.ogg", false, 0.5f, 1.0f);
    return;
  }
  part.timer -= dt;
  if (part.timer < 0.0f || (removeAtZero && part.timer == 0.0f)) {
    removePart(physics, part.body, part.sprite);
  } else if (part.timer < kLoosePartFade) {
    fadePart(part.sprite, part.timer, fadeScale);
  }
}
