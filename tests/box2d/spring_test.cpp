// Springs given as frequency and damping ratio behave as the game was tuned:
// they sag by g/omega^2, come back, ring at their frequency, and their
// stiffness follows the joint's effective mass.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics_fixtures.h"

namespace {

using namespace b2test;

enum class Kind { distance, wheel };

// A 1 kg box hanging 2 m below a static anchor on a spring of either kind,
// the anchor at the box's centre of mass.
struct HangingBox {
  explicit HangingBox(Kind kind, float frequencyHz, float dampingRatio,
                      b2Vec2 gravity = b2Vec2(0.0f, -10.0f))
      : world(gravity) {
    ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
    box = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, -2));
    addBox(box, 0.5f, 0.5f, 1.0f);
    if (kind == Kind::distance) {
      joint = b2compat::createDistanceJoint(world.world(), ground, box, b2Vec2(0, 0),
                                            box->GetPosition(), frequencyHz, dampingRatio, false);
    } else {
      b2compat::WheelJointDef def;
      def.Initialize(ground, box, box->GetPosition(), b2Vec2(0, 1));
      def.frequencyHz = frequencyHz;
      def.dampingRatio = dampingRatio;
      joint = b2compat::createWheelJoint(world.world(), def);
    }
  }

  void run(float seconds, float dt = kStep) {
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) world.step(dt);
  }

  float stretch() const { return -2.0f - box->GetPosition().y; }

  b2compat::World world;
  b2Body* ground = nullptr;
  b2Body* box = nullptr;
  b2Joint* joint = nullptr;
};

float stiffnessOf(b2Joint* joint) {
  return joint->GetType() == e_wheelJoint ? static_cast<b2WheelJoint*>(joint)->GetStiffness()
                                          : static_cast<b2DistanceJoint*>(joint)->GetStiffness();
}

float dampingOf(b2Joint* joint) {
  return joint->GetType() == e_wheelJoint ? static_cast<b2WheelJoint*>(joint)->GetDamping()
                                          : static_cast<b2DistanceJoint*>(joint)->GetDamping();
}

class SpringKinds : public testing::TestWithParam<Kind> {};

TEST_P(SpringKinds, StretchesUnderLoadAndComesBack) {
  HangingBox scene(GetParam(), 2.0f, 0.7f);
  ASSERT_NE(scene.joint, nullptr);
  scene.run(3.0f);
  const float omega = 2.0f * kPi * 2.0f;
  EXPECT_NEAR(scene.stretch(), 10.0f / (omega * omega), 0.002f);

  scene.world.world()->SetGravity(b2Vec2(0, 0));
  scene.box->SetAwake(true);  // it fell asleep while hanging still
  scene.run(3.0f);
  EXPECT_NEAR(scene.stretch(), 0.0f, 0.001f);
}

TEST_P(SpringKinds, OscillatesAtTheGivenFrequency) {
  const float frequency = 2.0f;
  HangingBox scene(GetParam(), frequency, 0.0f, b2Vec2(0, 0));
  scene.box->SetTransform(b2Vec2(0, -2.1f), 0.0f);

  // Times of upward zero crossings, interpolated inside the step.
  const float dt = 1.0f / 240.0f;
  std::vector<float> crossings;
  float previous = scene.stretch();
  for (int i = 1; i <= 240 * 3; ++i) {
    scene.world.step(dt);
    const float now = scene.stretch();
    if (previous > 0.0f && now <= 0.0f) {
      crossings.push_back(dt * (static_cast<float>(i) - now / (now - previous)));
    }
    previous = now;
  }
  ASSERT_GE(crossings.size(), 5u);
  const float period = (crossings.back() - crossings.front()) /
                       static_cast<float>(crossings.size() - 1);
  EXPECT_NEAR(1.0f / period, frequency, 0.02f * frequency);
}

TEST_P(SpringKinds, FrequencyAndRatioChangesApplyAtOnce) {
  HangingBox scene(GetParam(), 1.0f, 0.5f);
  const float stiffness = stiffnessOf(scene.joint);
  const float damping = dampingOf(scene.joint);
  ASSERT_GT(stiffness, 0.0f);

  ASSERT_EQ(b2compat::setSpringFrequency(scene.joint, 2.0f), b2compat::Error::none);
  EXPECT_FLOAT_EQ(stiffnessOf(scene.joint), 4.0f * stiffness);
  EXPECT_FLOAT_EQ(dampingOf(scene.joint), 2.0f * damping);

  ASSERT_EQ(b2compat::setSpringDampingRatio(scene.joint, 1.0f), b2compat::Error::none);
  EXPECT_FLOAT_EQ(dampingOf(scene.joint), 4.0f * damping);
  EXPECT_FLOAT_EQ(b2compat::springFrequency(scene.joint), 2.0f);
  EXPECT_FLOAT_EQ(b2compat::springDampingRatio(scene.joint), 1.0f);
}

TEST_P(SpringKinds, MassChangeCountsFromTheNextStep) {
  HangingBox scene(GetParam(), 1.0f, 0.5f);
  const float omega = 2.0f * kPi;
  EXPECT_NEAR(stiffnessOf(scene.joint), omega * omega, 1e-3f);

  b2MassData mass;
  scene.box->GetMassData(&mass);
  mass.mass *= 3.0f;
  scene.box->SetMassData(&mass);
  scene.world.step(kStep);
  EXPECT_NEAR(stiffnessOf(scene.joint), 3.0f * omega * omega, 3e-3f);
}

TEST_P(SpringKinds, ZeroFrequencyWheelIsFreeAndZeroFrequencyDistanceIsRigid) {
  HangingBox scene(GetParam(), 0.0f, 0.0f);
  scene.run(0.5f);
  EXPECT_FLOAT_EQ(stiffnessOf(scene.joint), 0.0f);
  if (GetParam() == Kind::wheel) {
    EXPECT_GT(scene.stretch(), 1.0f);  // no spring: it falls along the axis
  } else {
    EXPECT_NEAR(scene.stretch(), 0.0f, b2_linearSlop);
  }
}

INSTANTIATE_TEST_SUITE_P(Box2dSprings, SpringKinds, testing::Values(Kind::distance, Kind::wheel),
                         [](const auto& info) {
                           return info.param == Kind::distance ? "Distance" : "Wheel";
                         });

// Hand-worked: a static anchor and a 1 kg, 1 x 1 box (inertia 1/6 about its
// centre) held at the middle of its right side, 0.5 m off the centre, the
// spring vertical. Effective mass 1 / (1 + 6 * 0.5^2) = 0.4 kg.
TEST(Box2dSpringStiffness, DistanceSpringUsesEffectiveMassOffCentre) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* ground = makeBody(world.world(), b2_staticBody, b2Vec2(0, 0));
  b2Body* box = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, -2));
  addBox(box, 0.5f, 0.5f, 1.0f);
  b2DistanceJoint* joint = b2compat::createDistanceJoint(
      world.world(), ground, box, b2Vec2(0.5f, 0), b2Vec2(0.5f, -2), 1.0f, 0.5f, false);

  const float omega = 2.0f * kPi;
  EXPECT_NEAR(joint->GetStiffness(), 0.4f * omega * omega, 1e-4f);
  EXPECT_NEAR(joint->GetDamping(), 2.0f * 0.4f * 0.5f * omega, 1e-4f);

  float linearStiffness = 0.0f;
  float linearDamping = 0.0f;
  b2LinearStiffness(linearStiffness, linearDamping, 1.0f, 0.5f, ground, box);
  EXPECT_GT(linearStiffness, 2.0f * joint->GetStiffness());
}

// Hand-worked: chassis 2 x 1 box of 2 kg (inertia 5/6), a 1 kg wheel box 1 m
// right of and 1 m below its centre, anchor at the wheel centre. With axis a
// the lever is cross((1, -1), a), so
//   axis (0, 1): 1 / (1/2 + 1 + 1.2 * 1^2) = 1 / 2.7
//   axis (0, 2): 1 / (1/2 + 1 + 1.2 * 2^2) = 1 / 6.3 (the axis is not normalised)
struct WheelCase {
  b2Vec2 axis;
  float effectiveMass;
};

class WheelStiffness : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelStiffness, UsesEffectiveMassAlongTheAxisAsStored) {
  b2compat::World world(b2Vec2(0, 0));
  b2Body* chassis = makeBody(world.world(), b2_dynamicBody, b2Vec2(0, 0));
  addBox(chassis, 1.0f, 0.5f, 1.0f);
  b2Body* wheel = makeBody(world.world(), b2_dynamicBody, b2Vec2(1, -1));
  addBox(wheel, 0.5f, 0.5f, 1.0f);
  b2compat::WheelJointDef def;
  def.Initialize(chassis, wheel, wheel->GetPosition(), GetParam().axis);
  def.frequencyHz = 1.0f;
  def.dampingRatio = 0.5f;
  b2WheelJoint* joint = b2compat::createWheelJoint(world.world(), def);

  const float omega = 2.0f * kPi;
  const float mass = GetParam().effectiveMass;
  EXPECT_NEAR(joint->GetStiffness(), mass * omega * omega, 1e-4f);
  EXPECT_NEAR(joint->GetDamping(), 2.0f * mass * 0.5f * omega, 1e-4f);

  float linearStiffness = 0.0f;
  float linearDamping = 0.0f;
  b2LinearStiffness(linearStiffness, linearDamping, 1.0f, 0.5f, chassis, wheel);
  EXPECT_GT(linearStiffness, 1.5f * joint->GetStiffness());
}

INSTANTIATE_TEST_SUITE_P(Box2dSprings, WheelStiffness,
                         testing::Values(WheelCase{b2Vec2(0, 1), 1.0f / 2.7f},
                                         WheelCase{b2Vec2(0, 2), 1.0f / 6.3f}));

}  // namespace
