// The sweep before every step sets each spring's stiffness and damping to
// the very bits a spring worked out on its own gives (a run-time change of
// its damping ratio works it out alone, from the bodies as they are), in a
// stepped world whose bodies move, change their mass data mid-run, or stand
// still, and whose joint list changes under the sweep.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "physics_fixtures.h"

// Named, so the unity build's neighbours keep their own helpers.
namespace spring_sweep {
namespace {

using namespace b2test;

enum class Kind { wheel, distance };
enum class End { dynamic, fixedRotation, staticBody, kinematic };
// What happens to body B at the middle of the run.
enum class Change { none, heavier, centreMoved, inertiaOnly, fixtureAdded, rotationFixed, madeKinematic, madeStatic };

struct SweepCase {
  const char* name;
  Kind kind;
  End endA;
  Change change;
};

const SweepCase kCases[] = {
    {"wheel, both moving", Kind::wheel, End::dynamic, Change::none},
    {"distance, both moving", Kind::distance, End::dynamic, Change::none},
    {"wheel, static end", Kind::wheel, End::staticBody, Change::none},
    {"distance, static end", Kind::distance, End::staticBody, Change::none},
    {"wheel, kinematic end", Kind::wheel, End::kinematic, Change::none},
    {"distance, kinematic end", Kind::distance, End::kinematic, Change::none},
    {"wheel, fixed rotation end", Kind::wheel, End::fixedRotation, Change::none},
    {"distance, fixed rotation end", Kind::distance, End::fixedRotation, Change::none},
    {"wheel, made heavier", Kind::wheel, End::dynamic, Change::heavier},
    {"distance, made heavier", Kind::distance, End::dynamic, Change::heavier},
    {"wheel, centre moved", Kind::wheel, End::dynamic, Change::centreMoved},
    {"distance, centre moved", Kind::distance, End::dynamic, Change::centreMoved},
    {"wheel, inertia only", Kind::wheel, End::staticBody, Change::inertiaOnly},
    {"distance, inertia only", Kind::distance, End::staticBody, Change::inertiaOnly},
    {"wheel, fixture added", Kind::wheel, End::dynamic, Change::fixtureAdded},
    {"distance, fixture added", Kind::distance, End::kinematic, Change::fixtureAdded},
    {"wheel, rotation fixed", Kind::wheel, End::dynamic, Change::rotationFixed},
    {"distance, rotation fixed", Kind::distance, End::staticBody, Change::rotationFixed},
    {"wheel, made kinematic", Kind::wheel, End::dynamic, Change::madeKinematic},
    {"distance, made kinematic", Kind::distance, End::dynamic, Change::madeKinematic},
    {"wheel, made static", Kind::wheel, End::dynamic, Change::madeStatic},
    {"distance, made static", Kind::distance, End::fixedRotation, Change::madeStatic},
};

b2BodyType typeOf(End end) {
  switch (end) {
    case End::staticBody: return b2_staticBody;
    case End::kinematic: return b2_kinematicBody;
    default: return b2_dynamicBody;
  }
}

struct Rig {
  const SweepCase* sweepCase;
  b2Body* a;
  b2Body* b;
  b2Joint* joint;
};

// Every case's two bodies side by side in one world, touching nothing, the
// anchors off both centres so levers count; between the springs a hinge and
// a rigid rod, so the sweep meets joints it leaves alone.
struct SweepScene {
  SweepScene() : world(b2Vec2(0.0f, -10.0f)) {
    b2World* w = world.world();
    float x = 0.0f;
    float hz = 1.5f;
    for (const SweepCase& sweepCase : kCases) {
      b2Body* a = makeBody(w, typeOf(sweepCase.endA), b2Vec2(x, 0.0f));
      if (sweepCase.endA != End::staticBody) ghostBox(a, 1.0f, 0.4f, 1.0f, b2Vec2(0.3f, 0.1f));
      if (sweepCase.endA == End::fixedRotation) a->SetFixedRotation(true);
      if (sweepCase.endA == End::kinematic) a->SetAngularVelocity(0.7f);
      b2Body* b = makeBody(w, b2_dynamicBody, b2Vec2(x + 0.5f, -1.5f));
      ghostBox(b, 0.4f, 0.3f, 2.0f, b2Vec2(-0.1f, 0.05f));
      b->SetAngularVelocity(-1.3f);
      b->SetLinearVelocity(b2Vec2(0.4f, 0.2f));
      rigs.push_back({&sweepCase, a, b, spring(sweepCase.kind, a, b, x, hz)});
      if (rigs.size() % 4 == 1) hinges.push_back(hinge(a, x));
      if (rigs.size() % 4 == 3) {
        b2Body* bob = makeBody(w, b2_dynamicBody, b2Vec2(x, -4.0f));
        ghostBox(bob, 0.2f, 0.2f, 1.0f, b2Vec2(0.0f, 0.0f));
        b2compat::createDistanceJoint(w, b, bob, b->GetWorldCenter(), bob->GetPosition(), 0.0f, 0.0f, false);
        ++rods;
      }
      x += 6.0f;
      hz += 0.25f;
    }
  }

  b2Joint* hinge(b2Body* a, float x) {
    b2RevoluteJointDef def;
    def.Initialize(a, makeBody(world.world(), b2_dynamicBody, b2Vec2(x, 2.0f)), b2Vec2(x, 2.0f));
    return world.world()->CreateJoint(&def);
  }

  static void ghostBox(b2Body* body, float halfWidth, float halfHeight, float density, b2Vec2 centre) {
    b2Fixture* fixture = addBox(body, halfWidth, halfHeight, density, centre);
    b2Filter none;
    none.maskBits = 0;
    fixture->SetFilterData(none);
  }

  b2Joint* spring(Kind kind, b2Body* a, b2Body* b, float x, float hz) {
    const b2Vec2 onA(x + 0.6f, 0.2f);
    const b2Vec2 onB = b->GetWorldPoint(b2Vec2(0.25f, 0.1f));
    const float ratio = 0.2f + 0.1f * hz;
    if (kind == Kind::distance) {
      return b2compat::createDistanceJoint(world.world(), a, b, onA, onB, hz, ratio, false);
    }
    b2compat::WheelJointDef def;
    def.Initialize(a, b, onB, b2Vec2(0.3f, 1.1f));  // not unit length: used as stored
    def.frequencyHz = hz;
    def.dampingRatio = ratio;
    return b2compat::createWheelJoint(world.world(), def);
  }

  static void change(b2Body* body, Change what) {
    b2MassData mass;
    body->GetMassData(&mass);
    switch (what) {
      case Change::none: return;
      case Change::heavier:
        mass.mass *= 3.0f;
        mass.I *= 3.0f;
        break;
      case Change::centreMoved: mass.center += b2Vec2(0.2f, -0.15f); break;
      case Change::inertiaOnly: mass.I *= 1.75f; break;
      case Change::fixtureAdded: ghostBox(body, 0.2f, 0.6f, 3.0f, b2Vec2(0.5f, 0.0f)); return;
      case Change::rotationFixed: body->SetFixedRotation(true); return;
      case Change::madeKinematic: body->SetType(b2_kinematicBody); return;
      case Change::madeStatic: body->SetType(b2_staticBody); return;
    }
    body->SetMassData(&mass);
  }

  std::size_t springCount() const { return rigs.size() + rods; }

  b2compat::World world;
  std::vector<Rig> rigs;
  std::vector<b2Joint*> hinges;
  std::size_t rods = 0;
};

struct Bits {
  std::uint32_t stiffness;
  std::uint32_t damping;
  bool operator==(const Bits&) const = default;
};

Bits bitsOf(b2Joint* joint) {
  if (joint->GetType() == e_wheelJoint) {
    auto* wheel = static_cast<b2WheelJoint*>(joint);
    return {std::bit_cast<std::uint32_t>(wheel->GetStiffness()), std::bit_cast<std::uint32_t>(wheel->GetDamping())};
  }
  auto* distance = static_cast<b2DistanceJoint*>(joint);
  return {std::bit_cast<std::uint32_t>(distance->GetStiffness()), std::bit_cast<std::uint32_t>(distance->GetDamping())};
}

// The spring worked out alone, from the bodies as they are now.
Bits aloneBits(b2Joint* joint) {
  EXPECT_EQ(b2compat::setSpringDampingRatio(joint, b2compat::springDampingRatio(joint)), b2compat::Error::none);
  return bitsOf(joint);
}

void expectSweepMatchesAlone(SweepScene& scene, int step) {
  scene.world.refreshSprings();
  std::vector<Bits> swept;
  for (const Rig& rig : scene.rigs) swept.push_back(bitsOf(rig.joint));
  for (std::size_t i = 0; i < scene.rigs.size(); ++i) {
    const Rig& rig = scene.rigs[i];
    EXPECT_TRUE(swept[i] == aloneBits(rig.joint)) << rig.sweepCase->name << ", step " << step;
  }
}

TEST(SpringSweep, GivesEverySpringTheBitsItGetsAloneAsBodiesMoveAndChange) {
  SweepScene scene;
  constexpr int kSteps = 150;
  for (int step = 0; step < kSteps; ++step) {
    expectSweepMatchesAlone(scene, step);
    if (step == 50) {
      for (const Rig& rig : scene.rigs) SweepScene::change(rig.b, rig.sweepCase->change);
    }
    if (step == 80) {
      // A spring destroyed without a word and one made in its place.
      Rig& gone = scene.rigs[3];
      scene.world.world()->DestroyJoint(gone.joint);
      gone.joint = scene.spring(gone.sweepCase->kind, gone.a, gone.b, gone.a->GetPosition().x, 4.0f);
    }
    if (step == 100) {
      // The list changes under the sweep with no spring made: a hinge
      // goes from its middle, one more comes at its head, and a spring
      // goes without a word.
      b2World* w = scene.world.world();
      w->DestroyJoint(scene.hinges[1]);
      scene.hinges[1] = scene.hinge(scene.rigs[5].a, scene.rigs[5].a->GetPosition().x);
      w->DestroyJoint(scene.hinges[2]);
      w->DestroyJoint(scene.rigs[10].joint);
      scene.rigs.erase(scene.rigs.begin() + 10);
    }
    scene.world.step(kStep);
    EXPECT_EQ(scene.world.springCount(), scene.springCount()) << "step " << step;
  }
  // The bodies did turn under the springs.
  EXPECT_GT(scene.rigs[1].b->GetAngle() * scene.rigs[1].b->GetAngle(), 0.01f);
}

// Springs whose bodies do not move keep their bits step after step, and a
// mass change of a resting body still counts from the next sweep.
TEST(SpringSweep, RestingSpringsFollowAMassChange) {
  b2compat::World world(b2Vec2(0.0f, 0.0f));
  b2Body* ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
  b2Body* box = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, -2));
  addBox(box, 0.5f, 0.5f, 1.0f);
  b2Joint* joint = b2compat::createDistanceJoint(world.world(), ground, box, b2Vec2(0.5f, 0), b2Vec2(0.5f, -2), 2.0f,
                                                 0.5f, false);
  world.step(kStep);
  const Bits before = bitsOf(joint);
  world.step(kStep);
  EXPECT_TRUE(bitsOf(joint) == before);

  b2MassData mass;
  box->GetMassData(&mass);
  mass.mass *= 2.0f;
  box->SetMassData(&mass);
  world.refreshSprings();
  const Bits after = bitsOf(joint);
  EXPECT_FALSE(after == before);
  EXPECT_TRUE(after == aloneBits(joint));
}

}  // namespace
}  // namespace spring_sweep
