// The vampire driver's cape on the Jeep: hung from the driver's body with
// the cut-corner shape, listed and drawn behind the driver, and streaming
// behind as the car drives off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "attachment_support.h"
#include "foundation/GameState.h"
#include "foundation/VertexBuffer.h"
#include "remote_settings.h"
#include "vehicles/attachments/Cape.h"
#include "vehicles/cars/PlayerCarJeep.h"

namespace {

// A real Jeep is built on a long flat ground, and the cape its constructor hangs is looked up
// among the scene's children. SetUp() makes the ground, build() sets the Halloween switch and
// creates the car, and capes() finds what was added. The switch is a global that TearDown() puts
// back, and the car is destroyed before the physics world and the stage it was given.
class HauntedCapeHookTest : public attachment_test::GLScene {
 protected:
  void SetUp() override {
    GLScene::SetUp();
    // A skip inside the base SetUp() only returns from that function, so it has to be asked for
    // here before going on without a scene.
    if (IsSkipped()) return;
    soundEnabled = false;
    selectedCarIndex = PlayerCarJeep::kIndex;
    savedHalloween = halloweenContent;
    b2BodyDef def;
    ground = physics.world->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(-50.0f, 0.0f), b2Vec2(500.0f, 0.0f));
    b2FixtureDef fixture;
    fixture.shape = &edge;
    fixture.friction = 1.0f;
    fixture.filter.categoryBits = 0x40;
    ground->CreateFixture(&fixture);
  }
  void TearDown() override {
    halloweenContent = savedHalloween;
    // The world must let go of the car before the car is destroyed. The scene is emptied in
    // between, since the cape keeps the car as its owner, and the base class comes last because it
    // ends the GL context.
    physics.vehicle = nullptr;
    if (harness && harness->ok()) harness->scene()->removeAllChildrenWithCleanup(true);
    car.reset();
    GLScene::TearDown();
  }
  void build(bool halloween) {
    // Must be set before the car is made: the cape is hung during construction, and a later change
    // would not add one.
    halloweenContent = halloween;
    car = std::make_unique<PlayerCarJeep>(&physics, world(), ground, &stage, cocos2d::CCPoint(2.0f, 1.0f), false);
    physics.vehicle = car.get();
  }
  std::vector<Cape*> capes() {
    std::vector<Cape*> found;
    cocos2d::CCObject* child = nullptr;
    CCARRAY_FOREACH(world()->getChildren(), child) {
      if (auto* cape = dynamic_cast<Cape*>(child)) found.push_back(cape);
    }
    return found;
  }
  PhysicsWorld physics{b2Vec2(0.0f, -10.0f), nullptr, nullptr};
  attachment_test::GroundStage stage;
  b2Body* ground = nullptr;
  std::unique_ptr<PlayerCarJeep> car;
  bool savedHalloween = false;
};

TEST_F(HauntedCapeHookTest, VampireDriverWearsTheCapeBehindHisBody) {
  if (!vehicle_test::startAdLibraryWithFestivals()) GTEST_SKIP() << "the ad library runs with other settings";
  build(true);
  const std::vector<Cape*> found = capes();
  ASSERT_EQ(found.size(), 1u);
  Cape& cape = *found[0];
  EXPECT_EQ(cape.anchorBody, car->torsoBody);
  EXPECT_EQ(cape.owner, car.get());
  EXPECT_EQ(cape.stage, &stage);
  EXPECT_TRUE(cape.pennant);
  EXPECT_FLOAT_EQ(cape.length, 2.4f);
  EXPECT_FLOAT_EQ(cape.width, 0.5f);
  // No step has run since the build, so the torso is still where it was when the cape was hung.
  const b2Vec2 attach = car->torsoBody->GetPosition() + b2Vec2(-0.15f, 0.3f);
  EXPECT_NEAR(cape.attachPoint.x, attach.x, 1e-5f);
  EXPECT_NEAR(cape.attachPoint.y, attach.y, 1e-5f);
  for (b2Body* b : cape.bodies) EXPECT_FLOAT_EQ(b->GetLinearDamping(), 1.0f);
  EXPECT_EQ(cape.getZOrder(), car->torsoSprite->getZOrder());
  // Same depth, added first: drawn behind the driver.
  EXPECT_LT(world()->getChildren()->indexOfObject(&cape), world()->getChildren()->indexOfObject(car->torsoSprite));
  // A count rather than a flag, so that a cape listed twice fails too.
  int listed = 0;
  physics.sprites.forEach([&](PhysicsSprite* s) { listed += s == &cape; });
  EXPECT_EQ(listed, 1);
}

TEST_F(HauntedCapeHookTest, PlainDriverHasNoCape) {
  build(false);
  EXPECT_TRUE(capes().empty());
}

TEST_F(HauntedCapeHookTest, CapeStreamsBehindTheDriverAsTheCarDrivesOff) {
  if (!vehicle_test::startAdLibraryWithFestivals()) GTEST_SKIP() << "the ad library runs with other settings";
  build(true);
  ASSERT_EQ(capes().size(), 1u);
  Cape& cape = *capes()[0];
  // Three seconds of full gas, with the forces of each frame prepared before the world steps.
  for (int frame = 0; frame < 180; ++frame) {
    car->beginFrameForces();
    car->onGas();
    car->preStep();
    physics.step(1.0 / 60.0);
  }
  // Without real speed the checks below would say little, as the cape already starts out behind
  // the driver.
  ASSERT_GT(car->getLinearVelocity().x, 2.0f) << "the car is under way";
  const float torsoX = car->torsoBody->GetPosition().x;
  for (b2Body* top : cape.topBodies) EXPECT_LT(top->GetPosition().x, torsoX + 0.1f);
  EXPECT_LT(cape.topBodies.back()->GetPosition().x, torsoX - 1.0f) << "the far end trails well behind";
  harness->drawFrame(0.0);
  for (int i = 0; i < cape.vertexCount; ++i)
    EXPECT_TRUE(attachment_test::finite(cape.vertexBuffer->vertex(static_cast<std::size_t>(i)), 5)) << i;
}

}  // namespace
