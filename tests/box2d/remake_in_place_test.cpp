// A fixture made again in place must leave the world exactly as destroying
// it and making it again would: the run's end wall relies on that.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include "physics_fixtures.h"

namespace {

using b2test::kStep;

enum class WallEachStep { destroyAndMake, remakeInPlace, keep, destroyAndMakeMoved, remakeMovedInPlace };

struct ContactCount : b2ContactListener {
  int begun = 0;
  int ended = 0;
  void BeginContact(b2Contact*) override { ++begun; }
  void EndContact(b2Contact*) override { ++ended; }
};

// A heap of boxes and balls thrown against a tall wall on a floor; the
// wall is handled the given way before every step (the moved ones creep on
// and change friction every step).
class WallScene {
 public:
  explicit WallScene(WallEachStep mode) : mode_(mode), world_(b2Vec2(0.0f, -10.0f)) {
    world_.world()->SetContactListener(&contacts);
    ground_ = b2test::makeBody(world_.world(), b2_staticBody, b2Vec2(0.0f, 0.0f));
    wallDef_.friction = 0.6f;
    b2compat::addEdge(ground_, wallDef_, b2Vec2(-20.0f, 0.0f), b2Vec2(20.0f, 0.0f));
    makeWall();
    for (int i = 0; i < 16; ++i) {
      b2Body* body = b2test::makeBody(world_.world(), b2_dynamicBody,
                                      b2Vec2(-1.0f - 0.9f * static_cast<float>(i % 4), 0.6f + 0.9f * static_cast<float>(i / 4)));
      if (i % 2 == 0) {
        b2test::addBox(body, 0.4f, 0.3f, 1.0f);
      } else {
        b2test::addCircle(body, 0.35f, 1.0f);
      }
      body->SetLinearVelocity(b2Vec2(6.0f, 0.5f * static_cast<float>(i % 3)));
    }
  }

  void step() {
    if (mode_ == WallEachStep::destroyAndMake) {
      ground_->DestroyFixture(wall_);
      makeWall();
    } else if (mode_ == WallEachStep::remakeInPlace) {
      EXPECT_TRUE(b2compat::remakeInPlace(wall_));
    } else if (mode_ == WallEachStep::destroyAndMakeMoved) {
      ground_->DestroyFixture(wall_);
      moveOn();
      makeWall();
    } else if (mode_ == WallEachStep::remakeMovedInPlace) {
      moveOn();
      EXPECT_TRUE(b2compat::remakeEdgeInPlace(wall_, bottom(), top(), wallDef_.friction));
    }
    world_.step(kStep, 8, 3);
  }

  // Every body's place, angle and speeds, bit for bit, in list order.
  std::vector<float> state() const {
    std::vector<float> values;
    for (const b2Body* body = world_.world()->GetBodyList(); body; body = body->GetNext()) {
      values.insert(values.end(), {body->GetPosition().x, body->GetPosition().y, body->GetAngle(),
                                   body->GetLinearVelocity().x, body->GetLinearVelocity().y,
                                   body->GetAngularVelocity()});
    }
    return values;
  }

  ContactCount contacts;
  b2Fixture* wall() const { return wall_; }

 private:
  b2Vec2 bottom() const { return b2Vec2(wallX_, -50.0f); }
  b2Vec2 top() const { return b2Vec2(wallX_, 50.0f); }
  void makeWall() { wall_ = b2compat::addEdge(ground_, wallDef_, bottom(), top()); }
  void moveOn() {
    wallX_ += 0.01f;
    wallDef_.friction = wallDef_.friction > 0.5f ? 0.2f : 0.6f;
  }

  WallEachStep mode_;
  b2compat::World world_;
  b2Body* ground_ = nullptr;
  b2FixtureDef wallDef_;
  b2Fixture* wall_ = nullptr;
  float wallX_ = 0.0f;
};

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Steps the three scenes side by side for 180 steps: `inPlace` must match
// `remade` bit for bit at every step and in its contact counts, keep its
// wall fixture, and `contrast` must part from `remade` at some step (the
// scene is one where the difference matters).
void expectStepsAsRemade(WallScene& remade, WallScene& inPlace, WallScene& contrast) {
  b2Fixture* const wall = inPlace.wall();
  bool contrastDiffered = false;
  for (int i = 0; i < 180; ++i) {
    remade.step();
    inPlace.step();
    contrast.step();
    ASSERT_TRUE(sameBits(remade.state(), inPlace.state())) << "step " << i;
    contrastDiffered = contrastDiffered || !sameBits(remade.state(), contrast.state());
  }
  EXPECT_EQ(inPlace.contacts.begun, remade.contacts.begun);
  EXPECT_EQ(inPlace.contacts.ended, remade.contacts.ended);
  EXPECT_EQ(inPlace.wall(), wall);
  EXPECT_TRUE(contrastDiffered);
}

TEST(RemakeInPlaceTest, StepsAsDestroyingAndMakingTheFixtureAgainBitForBit) {
  WallScene remade(WallEachStep::destroyAndMake);
  WallScene inPlace(WallEachStep::remakeInPlace);
  WallScene kept(WallEachStep::keep);
  // Keeping the fixture would change the run.
  ASSERT_NO_FATAL_FAILURE(expectStepsAsRemade(remade, inPlace, kept));
  EXPECT_GT(remade.contacts.ended, 100);  // the wall's contacts went every step
}

TEST(RemakeInPlaceTest, AnEdgeMadeAgainElsewhereStepsAsANewEdgeBitForBit) {
  WallScene remade(WallEachStep::destroyAndMakeMoved);
  WallScene inPlace(WallEachStep::remakeMovedInPlace);
  WallScene kept(WallEachStep::remakeInPlace);
  // The moves and frictions matter to the heap.
  ASSERT_NO_FATAL_FAILURE(expectStepsAsRemade(remade, inPlace, kept));
  EXPECT_FLOAT_EQ(inPlace.wall()->GetFriction(), remade.wall()->GetFriction());
}

TEST(RemakeInPlaceTest, AnEdgeAddEdgeWouldRefuseIsLeftAsItWas) {
  b2compat::World world(b2Vec2(0.0f, -10.0f));
  b2Body* ground = b2test::makeBody(world.world(), b2_staticBody, b2Vec2(0.0f, 0.0f));
  b2FixtureDef def;
  def.friction = 0.4f;
  b2Fixture* edge = b2compat::addEdge(ground, def, b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(b2compat::remakeEdgeInPlace(edge, b2Vec2(2.0f, 0.0f), b2Vec2(2.0f, 0.001f), 0.9f));
  EXPECT_FALSE(b2compat::remakeEdgeInPlace(edge, b2Vec2(nan, 0.0f), b2Vec2(3.0f, 0.0f), 0.9f));
  auto* shape = static_cast<b2EdgeShape*>(edge->GetShape());
  EXPECT_EQ(shape->m_vertex1, b2Vec2(0.0f, 0.0f));
  EXPECT_EQ(shape->m_vertex2, b2Vec2(1.0f, 0.0f));
  EXPECT_FLOAT_EQ(edge->GetFriction(), 0.4f);

  // A moving body's edge would need its mass made again: refused.
  b2Body* moving = b2test::makeBody(world.world(), b2_dynamicBody, b2Vec2(0.0f, 5.0f));
  b2Fixture* movingEdge = b2compat::addEdge(moving, def, b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f));
  EXPECT_FALSE(b2compat::remakeEdgeInPlace(movingEdge, b2Vec2(0.0f, 0.0f), b2Vec2(2.0f, 0.0f), 0.4f));
  // A box is no edge.
  EXPECT_FALSE(b2compat::remakeEdgeInPlace(b2test::addBox(ground, 1.0f, 1.0f, 0.0f), b2Vec2(0.0f, 0.0f),
                                           b2Vec2(2.0f, 0.0f), 0.4f));
  EXPECT_TRUE(b2compat::remakeEdgeInPlace(edge, b2Vec2(0.0f, 0.0f), b2Vec2(2.0f, 1.0f), 0.9f));
  EXPECT_EQ(shape->m_vertex2, b2Vec2(2.0f, 1.0f));
  EXPECT_FALSE(shape->m_oneSided);
  EXPECT_FLOAT_EQ(edge->GetFriction(), 0.9f);
  EXPECT_FLOAT_EQ(edge->GetAABB(0).upperBound.x, 2.0f + b2_polygonRadius);
}

TEST(RemakeInPlaceTest, DoesNothingWithoutAnAdapterWorldOrWhileLocked) {
  b2World raw(b2Vec2(0.0f, -10.0f));
  b2Body* body = b2test::makeBody(&raw, b2_staticBody, b2Vec2(0.0f, 0.0f));
  b2Fixture* edge = b2compat::addEdge(body, b2FixtureDef{}, b2Vec2(0.0f, 0.0f), b2Vec2(1.0f, 0.0f));
  EXPECT_FALSE(b2compat::remakeInPlace(edge));
  EXPECT_FALSE(b2compat::remakeInPlace(nullptr));

  // Asked from inside a step (a contact callback), it refuses.
  struct Asker : b2ContactListener {
    b2Fixture* fixture = nullptr;
    int refused = 0;
    void BeginContact(b2Contact*) override { refused += b2compat::remakeInPlace(fixture) ? 0 : 1; }
  } asker;
  b2compat::World world(b2Vec2(0.0f, -10.0f));
  b2Body* floor = b2test::makeBody(world.world(), b2_staticBody, b2Vec2(0.0f, 0.0f));
  asker.fixture = b2compat::addEdge(floor, b2FixtureDef{}, b2Vec2(-5.0f, 0.0f), b2Vec2(5.0f, 0.0f));
  b2test::addBox(b2test::makeBody(world.world(), b2_dynamicBody, b2Vec2(0.0f, 0.35f)), 0.3f, 0.3f, 1.0f);
  world.world()->SetContactListener(&asker);
  for (int i = 0; i < 10; ++i) world.step(kStep, 8, 3);
  EXPECT_GT(asker.refused, 0);
}

}  // namespace
