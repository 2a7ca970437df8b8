// Rigid rods through a very light body: a pulley hook of 0.012 between a
// 14 m rope from a fixed point and two short slings to a 12 kg girder. The
// rods hold while the girder swings and carries a load, the hook keeps its
// mass and weight, and bodies outside that case step exactly as plain Box2D.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "physics_fixtures.h"

namespace {

using namespace b2test;

enum class Variant { plainHook, hookThatCollides, softSling, hookWithHinge, heavierHook };

struct HookScene {
  // With adapter == false the same scene is built in a plain b2World from
  // Box2D's own joints, with the rigid or soft settings the adapter gives.
  HookScene(Variant variant, bool adapter) : adapter(adapter), compat(b2Vec2(0, -10)), plain(b2Vec2(0, -10)) {
    b2World* w = world();
    anchor = makeBody(w, b2_staticBody, b2Vec2(0, 17));
    hook = makeBody(w, b2_dynamicBody, b2Vec2(0, 3));
    const float hookDensity = variant == Variant::heavierHook ? 7.5f : 0.3f;  // 12 / 40 then
    b2Fixture* hookFixture = addBox(hook, 0.1f, 0.1f, hookDensity);
    b2Filter filter;
    filter.categoryBits = 0x1000;
    filter.maskBits = variant == Variant::hookThatCollides ? 0xFFFF : 0;
    hookFixture->SetFilterData(filter);
    girder = makeBody(w, b2_dynamicBody, b2Vec2(0, 0));
    addBox(girder, 7.5f, 0.5f, 0.8f);

    ropes.push_back(rod(anchor, hook, b2Vec2(0, 17), b2Vec2(0, 3), 0.0f));
    ropes.push_back(rod(hook, girder, b2Vec2(0, 3), b2Vec2(-0.9f, 0), variant == Variant::softSling ? 5.0f : 0.0f));
    ropes.push_back(rod(hook, girder, b2Vec2(0, 3), b2Vec2(0.9f, 0), 0.0f));
    if (variant == Variant::hookWithHinge) {
      b2Body* tag = makeBody(w, b2_dynamicBody, b2Vec2(0.3f, 3));
      addBox(tag, 0.05f, 0.05f, 0.3f)->SetFilterData(filter);
      b2RevoluteJointDef hinge;
      hinge.Initialize(hook, tag, b2Vec2(0, 3));
      w->CreateJoint(&hinge);
    }
  }

  b2World* world() { return adapter ? compat.world() : &plain; }

  b2DistanceJoint* rod(b2Body* a, b2Body* b, b2Vec2 at, b2Vec2 to, float hz) {
    if (adapter) return b2compat::createDistanceJoint(compat.world(), a, b, at, to, hz, 0.5f, false);
    b2DistanceJointDef def;
    def.Initialize(a, b, at, to);
    if (hz <= 0.0f) {
      def.minLength = def.maxLength = def.length;
    } else {
      def.minLength = 0.0f;
      def.maxLength = FLT_MAX;
    }
    return static_cast<b2DistanceJoint*>(plain.CreateJoint(&def));
  }

  // A plain twin copies the adapter's spring settings, which follow the masses.
  void step(const HookScene* twin = nullptr) {
    if (adapter) {
      compat.step(kStep);
      return;
    }
    if (twin) {
      for (std::size_t i = 0; i < ropes.size(); ++i) {
        ropes[i]->SetStiffness(twin->ropes[i]->GetStiffness());
        ropes[i]->SetDamping(twin->ropes[i]->GetDamping());
      }
    }
    plain.Step(kStep, 8, 3);
  }

  float worstStretch() const {
    float worst = 0.0f;
    for (const b2DistanceJoint* j : ropes)
      worst = std::max(worst, std::fabs((j->GetAnchorA() - j->GetAnchorB()).Length() - j->GetLength()));
    return worst;
  }

  void spin() { girder->ApplyAngularImpulse(3.9f * 15.0f, true); }

  bool adapter;
  b2compat::World compat;
  b2World plain;
  b2Body* anchor = nullptr;
  b2Body* hook = nullptr;
  b2Body* girder = nullptr;
  std::vector<b2DistanceJoint*> ropes;
};

TEST(Box2dLightBody, RodsThroughALightHookKeepTheirLengthWhileTheLoadSwings) {
  HookScene scene(Variant::plainHook, true);
  scene.spin();
  float swinging = 0.0f;
  for (int i = 0; i < 600; ++i) {
    scene.step();
    if (i >= 30) swinging = std::max(swinging, scene.worstStretch());
  }
  // Plain Box2D lets these rods stretch by about 0.5 here.
  EXPECT_LT(swinging, 0.01f);

  // A 2.8 block dropped onto the swinging girder.
  b2Body* load = makeBody(scene.world(), b2_dynamicBody, scene.girder->GetWorldPoint(b2Vec2(0, 0.95f)));
  addBox(load, 1.2f, 0.4f, 2.8f / (4.0f * 1.2f * 0.4f));
  load->SetLinearVelocity(scene.girder->GetLinearVelocity() + b2Vec2(0, -3));
  float loaded = 0.0f;
  for (int i = 0; i < 300; ++i) {
    scene.step();
    loaded = std::max(loaded, scene.worstStretch());
  }
  EXPECT_LT(loaded, 0.05f);
  EXPECT_TRUE(scene.girder->GetPosition().IsValid());
}

TEST(Box2dLightBody, TheHookKeepsItsMassAndWeight) {
  HookScene scene(Variant::plainHook, true);
  b2MassData before;
  scene.hook->GetMassData(&before);
  for (int i = 0; i < 180; ++i) scene.step();

  b2MassData after;
  scene.hook->GetMassData(&after);
  EXPECT_EQ(after.mass, before.mass);
  EXPECT_EQ(after.I, before.I);
  EXPECT_EQ(scene.hook->GetGravityScale(), 1.0f);
  // At rest the rope holds the hook and the girder, the hook at its own
  // weight: solved at 1/50 of the girder without the weight kept, it would
  // pull 2 % more.
  const float weight = 10.0f * (scene.hook->GetMass() + scene.girder->GetMass());
  EXPECT_NEAR(scene.ropes[0]->GetReactionForce(1.0f / kStep).Length(), weight, 0.003f * weight);
}

struct OutsideCase {
  const char* name;
  Variant variant;
};

TEST(Box2dLightBody, BodiesOutsideTheRuleStepAsPlainBox2dDoes) {
  const OutsideCase cases[] = {
      {"a light hook that collides", Variant::hookThatCollides},
      {"a light hook on a soft sling", Variant::softSling},
      {"a light hook with a hinge besides its rods", Variant::hookWithHinge},
      {"a hook at 1/40 of the girder", Variant::heavierHook},
  };
  for (const OutsideCase& c : cases) {
    SCOPED_TRACE(c.name);
    HookScene compat(c.variant, true);
    HookScene plain(c.variant, false);
    compat.spin();
    plain.spin();
    for (int i = 0; i < 240; ++i) {
      compat.step();
      plain.step(&compat);
    }
    EXPECT_EQ(compat.girder->GetPosition().x, plain.girder->GetPosition().x);
    EXPECT_EQ(compat.girder->GetPosition().y, plain.girder->GetPosition().y);
    EXPECT_EQ(compat.girder->GetAngle(), plain.girder->GetAngle());
    EXPECT_EQ(compat.hook->GetPosition().y, plain.hook->GetPosition().y);
  }
}

}  // namespace
