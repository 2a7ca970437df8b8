// A fixture made again in place must leave the world exactly as destroying
// it and making it again would: the run's end wall relies on that.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "physics_fixtures.h"

namespace {

using b2test::kStep;

enum class WallEachStep { destroyAndMake, remakeInPlace, keep };

struct ContactCount : b2ContactListener {
  int begun = 0;
  int ended = 0;
  void BeginContact(b2Contact*) override { ++begun; }
  void EndContact(b2Contact*) override { ++ended; }
};

// A heap of boxes and balls thrown against a tall wall on a floor; the
// wall is handled the given way before every step.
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
  void makeWall() { wall_ = b2compat::addEdge(ground_, wallDef_, b2Vec2(0.0f, -50.0f), b2Vec2(0.0f, 50.0f)); }

  WallEachStep mode_;
  b2compat::World world_;
  b2Body* ground_ = nullptr;
  b2FixtureDef wallDef_;
  b2Fixture* wall_ = nullptr;
};

bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(RemakeInPlaceTest, StepsAsDestroyingAndMakingTheFixtureAgainBitForBit) {
  WallScene remade(WallEachStep::destroyAndMake);
  WallScene inPlace(WallEachStep::remakeInPlace);
  WallScene kept(WallEachStep::keep);
  b2Fixture* const wall = inPlace.wall();
  bool keptDiffered = false;
  for (int i = 0; i < 180; ++i) {
    remade.step();
    inPlace.step();
    kept.step();
    ASSERT_TRUE(sameBits(remade.state(), inPlace.state())) << "step " << i;
    keptDiffered = keptDiffered || !sameBits(remade.state(), kept.state());
  }
  EXPECT_EQ(inPlace.contacts.begun, remade.contacts.begun);
  EXPECT_EQ(inPlace.contacts.ended, remade.contacts.ended);
  EXPECT_GT(remade.contacts.ended, 100);  // the wall's contacts went every step
  EXPECT_EQ(inPlace.wall(), wall);
  // The scene is one where keeping the fixture would change the run.
  EXPECT_TRUE(keptDiffered);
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
