#pragma once
// The object world of the construction-site and junkyard tests, with a
// stand-in for the car and a plain ground.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "support/object_world.h"

namespace site_test {

// How far a rope's anchors are from its length, either way.
inline float ropeError(const b2DistanceJoint* rope) {
  return std::fabs((rope->GetAnchorA() - rope->GetAnchorB()).Length() - rope->GetLength());
}

class SiteWorld : public object_test::ObjectWorld {
 protected:
  int joints() const { return physics->world->GetJointCount(); }
  bool everyBodyFinite() const {
    for (b2Body* b = physics->world->GetBodyList(); b; b = b->GetNext())
      if (!b->GetPosition().IsValid() || !std::isfinite(b->GetAngle())) return false;
    return true;
  }
  static std::vector<std::string> played() {
    std::vector<std::string> files;
    for (const auto& call : CocosDenshion::AudioTestSeam::recordedCalls())
      if (call.kind == CocosDenshion::AudioCallKind::PlayEffect) files.push_back(call.file);
    return files;
  }
  // A heavy block driven at a body: stands in for the player's car.
  b2Body* ram(const b2Vec2& at, const b2Vec2& velocity, float halfW = 1.5f, float halfH = 0.6f, float density = 3.0f, float gravity = 0.0f) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.linearVelocity = velocity;
    def.gravityScale = gravity;
    b2Body* body = physics->world->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(halfW, halfH);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = density;
    fixture.filter.categoryBits = 0x0008;
    fixture.filter.maskBits = 0xFFFF;
    body->CreateFixture(&fixture);
    return body;
  }
  b2Body* ground(float y, float x0 = -200.0f, float x1 = 400.0f) { return edgeFloor(y, x0, x1); }
};

}  // namespace site_test
