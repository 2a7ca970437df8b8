// The shared vehicle state: liquids, effect level, rear point, bounding box,
// hazards through the world's answers, and the frame's recorded pushes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/PhysicsSprite.h"
#include "test_stage.h"
#include "vehicle_world.h"

using cocos2d::CCPoint;
using vehicle_test::Pedal;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

// A chassis of the given outline and nothing else.
class BoxCar : public PlayerCar {
 public:
  // The outline is in chassis coordinates and the body stands unrotated at (10, 5), so the world
  // points the tests expect are the outline plus that offset.
  BoxCar(VehicleWorld& vw, Stage* stage, std::vector<b2Vec2> outline)
      : PlayerCar(1, nullptr, nullptr, nullptr, stage) {
    world = vw.world();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(10.0f, 5.0f);
    chassisBody = world->CreateBody(&def);
    // The pointer is stored as its PhysicsObject base; readers have to ask for that same type to
    // get a valid pointer back.
    b2compat::setUserData<PhysicsObject>(chassisBody, this);
    b2FixtureDef fixture;
    fixture.density = 1.0f;
    b2compat::addPolygon(chassisBody, fixture, outline, "test chassis");
  }
  // Hands the two wheel contact masks straight to the shared update, so a test picks what each
  // wheel touches by setting front and rear. The time step is ignored.
  void update(float) override { updateCommon(front, rear); }
  int front = 0;
  int rear = 0;
};

// Counter-clockwise from the lower left corner. The order matters: two vertices share x = -1, and
// the rear point test relies on the lower one coming first.
const std::vector<b2Vec2> kBox = {{-1.0f, -0.5f}, {1.0f, -0.5f}, {1.0f, 0.5f}, {-1.0f, 0.5f}};

class PlayerCarTest : public testing::Test {
 protected:
  void SetUp() override { rebuild(); }
  // A new car reads the stage's current answers.
  void rebuild() {
    // The body belongs to the Box2D world, so the old chassis has to be destroyed while the old
    // car still names it. On the first call there is no car yet.
    if (car) vw.world()->DestroyBody(car->chassisBody);
    car = std::make_unique<BoxCar>(vw, &stage, kBox);
    vw.car = car.get();
    car->contentLayer = &vw.queries;
    car->gameLayer = &vw.run;
  }
  // Members are destroyed in reverse order, so the car goes before the stage and the world it
  // points at.
  VehicleWorld vw;
  TestStage stage;
  std::unique_ptr<BoxCar> car;
};

TEST_F(PlayerCarTest, DryWheelsResetDampingEveryStep) {
  car->chassisBody->SetLinearDamping(3.0f);
  car->chassisBody->SetAngularDamping(2.0f);
  // Start the counters away from zero so that the zeros expected below prove a reset.
  car->frontLiquidFrames = car->rearLiquidFrames = 4;
  car->update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(car->chassisBody->GetLinearDamping(), 0.0f);
  EXPECT_FLOAT_EQ(car->chassisBody->GetAngularDamping(), 0.0f);
  EXPECT_EQ(car->frontLiquidFrames, 0);
  EXPECT_EQ(car->rearLiquidFrames, 0);
  car->dryDamping = 0.3f;
  car->update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(car->chassisBody->GetLinearDamping(), 0.3f);
}

TEST_F(PlayerCarTest, LiquidDampingAndBuoyancyByWheel) {
  struct Case {
    int front, rear;
    float linear, angular;
    int frontFrames, rearFrames;
    float torqueSign;  // the lift at x+1 (front) turns the car counter-clockwise
  };
  // Both wheels in liquid set both dampings to 4. One wheel alone gives half the linear damping
  // and leaves the angular one as it was. The extra 64 in the last row must not change that.
  const Case cases[] = {
      {512, 512, 4.0f, 4.0f, 1, 1, 0.0f},
      {512, 0, 2.0f, 7.0f, 1, 0, 1.0f},
      {0, 512 | 64, 2.0f, 7.0f, 0, 1, -1.0f},
  };
  for (const Case& c : cases) {
    // 7 is a marker no rule produces: it survives with one wheel in liquid and is overwritten by 4
    // with both.
    car->chassisBody->SetAngularDamping(7.0f);
    car->chassisBody->SetLinearVelocity(b2Vec2(0, 0));
    car->chassisBody->SetAngularVelocity(0.0f);
    car->frontLiquidFrames = car->rearLiquidFrames = 0;
    car->front = c.front;
    car->rear = c.rear;
    car->update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(car->chassisBody->GetLinearDamping(), c.linear);
    EXPECT_FLOAT_EQ(car->chassisBody->GetAngularDamping(), c.angular);
    EXPECT_EQ(car->frontLiquidFrames, c.frontFrames);
    EXPECT_EQ(car->rearLiquidFrames, c.rearFrames);
    // Buoyancy acts as a force, so it shows as spin only after the world has integrated a step.
    vw.box2d.step(1.0f / 60.0f, 8, 3);
    const float spin = car->chassisBody->GetAngularVelocity();
    if (c.torqueSign == 0.0f)
      EXPECT_NEAR(spin, 0.0f, 1e-5f);
    else
      EXPECT_GT(spin * c.torqueSign, 0.0f);
  }
}

TEST_F(PlayerCarTest, EffectLevelFollowsFrameRateOneStepAtATimeWithinBounds) {
  vw.queries.fps = 20.0f;
  for (int i = 0; i < 10; ++i) {
    const int before = car->effectLevel;
    car->update(1.0f / 60.0f);
    // One level down per update, stopping at 5. Ten updates are enough to reach the bound from the
    // starting level, as the check after the loop confirms.
    EXPECT_EQ(car->effectLevel, std::max(5, before - 1));
  }
  EXPECT_EQ(car->effectLevel, 5);
  vw.queries.fps = 48.0f;  // between the bounds: stays
  car->update(1.0f / 60.0f);
  EXPECT_EQ(car->effectLevel, 5);
  vw.queries.fps = 144.0f;
  // From 5, eight updates reach 13; the other four show that the level stops there.
  for (int i = 0; i < 12; ++i) car->update(1.0f / 60.0f);
  EXPECT_EQ(car->effectLevel, 13);
}

TEST_F(PlayerCarTest, RearPointIsTheRearmostNegativeVertexOrTheOrigin) {
  EXPECT_FLOAT_EQ(car->getRearExtremePoint().x, 9.0f);
  EXPECT_FLOAT_EQ(car->getRearExtremePoint().y, 4.5f);  // ties keep the earlier vertex
  // No vertex has a negative x here, so the answer falls back to the body's own position, (10, 5).
  BoxCar forward(vw, &stage, {{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}});
  EXPECT_FLOAT_EQ(forward.getRearExtremePoint().x, 10.0f);
  EXPECT_FLOAT_EQ(forward.getRearExtremePoint().y, 5.0f);
}

TEST_F(PlayerCarTest, BoundingBoxStartsFromTheChassisWithoutADriver) {
  CCPoint centre;
  const CCPoint size = car->getBoundingBox(centre);
  EXPECT_NEAR(size.x, 2.0f, 0.05f);
  EXPECT_NEAR(size.y, 1.0f, 0.05f);
  // The centre is relative to the chassis: it is near 0 although the body stands at x = 10.
  EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
  // Cached: moving the car later changes nothing.
  car->chassisBody->SetTransform(b2Vec2(50, 50), 1.0f);
  EXPECT_EQ(car->getBoundingBox(centre).x, size.x);
}

TEST_F(PlayerCarTest, BoundingBoxGrowsOverTheSeatedDriver) {
  car->createDriver(CCPoint(10.0f, 5.5f), vw.world(), 0, nullptr, nullptr);
  ASSERT_NE(car->headBody, nullptr);
  CCPoint centre;
  const CCPoint size = car->getBoundingBox(centre);
  EXPECT_NEAR(size.x, 2.0f, 0.05f);
  EXPECT_GT(size.y, 2.0f);  // the head sits well above the roof
  // The box's bottom stays at -0.5, so a height of 2 already puts the centre near 0.5.
  EXPECT_GT(centre.y, 0.4f);
}

TEST_F(PlayerCarTest, WorldFloorAboveTheChassisCrashes) {
  stage.floor = true;
  // The world is never stepped in this test, so the chassis stays at y = 5 and only the floor
  // moves: first below it, then above.
  stage.floorHeight = 4.0f;
  car->update(1.0f / 60.0f);
  EXPECT_FALSE(car->isCrashed());
  stage.floorHeight = 6.0f;
  car->update(1.0f / 60.0f);
  EXPECT_TRUE(car->isCrashed());
  EXPECT_EQ(car->airFrames, 0);
}

class TintCounter : public PhysicsSprite {
 public:
  // Records the colour without passing it on, so the list holds each tint in call order.
  void setColor(const cocos2d::ccColor3B& colour) override { colours.push_back(colour); }
  std::vector<cocos2d::ccColor3B> colours;
};

TEST_F(PlayerCarTest, ToxicPitTintsTheDriverEvenWithoutAHazard) {
  // The hazard flag has to be set before the rebuild, because the car reads it when it is built.
  stage.toxic = true;
  rebuild();
  TintCounter sprite;
  car->registerDirtSprite(&sprite);
  vw.run.toxic = 20.0f;
  car->front = 512;
  // In order: something lies under the car, it is a hazard, and its kind.
  vw.queries.component = {true, false, 0};
  car->update(1.0f / 60.0f);
  ASSERT_EQ(sprite.colours.size(), 1u);
  // Red falls by two per point of the meter: 255 - 2 * 20 = 215.
  EXPECT_EQ(sprite.colours[0].r, 215);
  EXPECT_EQ(sprite.colours[0].g, 255);
  EXPECT_TRUE(vw.run.calls.empty());  // no hazard: the meter stays
  EXPECT_FLOAT_EQ(car->chassisBody->GetLinearDamping(), 2.0f);
  vw.queries.component = {true, true, 3};
  car->update(1.0f / 60.0f);
  EXPECT_EQ(vw.run.calls, std::vector<std::string>{"toxic"});
  // A hazard under one wheel thickens things differently: 4 * 0.5 * 0.8 = 1.6 instead of the plain
  // 2.
  EXPECT_FLOAT_EQ(car->chassisBody->GetLinearDamping(), 4.0f * 0.5f * 0.8f);
  vw.queries.component = {false, false, 0};
  car->update(1.0f / 60.0f);
  EXPECT_EQ(sprite.colours.size(), 2u);  // nothing under the car: no tint
}

TEST_F(PlayerCarTest, AcidTintsRedAndRagnarokKindSevenKills) {
  stage.corrosive = true;
  rebuild();
  TintCounter sprite;
  car->registerDirtSprite(&sprite);
  vw.run.toxic = 100.0f;
  car->rear = 512;
  vw.queries.component = {true, true, 7};
  car->update(1.0f / 60.0f);
  ASSERT_EQ(sprite.colours.size(), 1u);
  EXPECT_EQ(sprite.colours[0].r, 255);
  // The same rule as for the toxic pit, on green this time: 255 - 2 * 100 = 55. Kind 7 does not
  // kill in this mode.
  EXPECT_EQ(sprite.colours[0].g, 55);
  EXPECT_FALSE(car->isCrashed());
  stage.corrosive = false;
  // The car is not rebuilt here, so the outcome can change only because the update asks the stage
  // again. Kind 6 is the counter-example to 7.
  stage.gameMode = 1;
  vw.queries.component = {true, true, 6};
  car->update(1.0f / 60.0f);
  EXPECT_FALSE(car->isCrashed());
  vw.queries.component = {true, true, 7};
  car->update(1.0f / 60.0f);
  EXPECT_TRUE(car->isCrashed());
}

TEST_F(PlayerCarTest, RegistrationTreatsSpritesByStageAndTintsOnlyDriverParts) {
  struct Case {
    bool night, toxic;
    int mode;
    std::size_t tinted;  // of the driver part; body sprites never join
    int lastRed;
  };
  const Case cases[] = {
      {false, false, 0, 0, -1},  // nothing to do
      {true, false, 0, 0, 100},  // night: grey
      {false, false, 1, 1, 0},   // Ragnarok: black, and a hazard stage
      {true, true, 0, 1, 100},   // toxic night: tinted later, grey now
  };
  for (const Case& c : cases) {
    struct NightStage : TestStage {
      bool night = false;
      bool hasHeadlights() override { return night; }
    } lit;
    lit.night = c.night;
    lit.toxic = c.toxic;
    lit.gameMode = c.mode;
    BoxCar carOnStage(vw, &lit, kBox);
    TintCounter body, part;
    carOnStage.registerBodySprite(&body);
    carOnStage.registerDirtSprite(&part);
    EXPECT_EQ(carOnStage.tintList().size(), c.tinted);
    // A negative lastRed means that no colour may have been set at all.
    if (c.lastRed < 0) {
      EXPECT_TRUE(body.colours.empty());
    } else {
      // Stops the test before back() is called on an empty list.
      ASSERT_FALSE(body.colours.empty());
      EXPECT_EQ(body.colours.back().r, c.lastRed);
      EXPECT_EQ(part.colours.back().r, c.lastRed);
    }
  }
}

TEST_F(PlayerCarTest, WheelDustNeedsGroundAndSkid) {
  // Made by hand with a reference count of one, which the release at the end gives back. Only
  // EXPECTs lie between, so a failed check still reaches it.
  auto* dust = new cocos2d::CCParticleSystemQuad();
  dust->initWithTotalParticles(10);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  b2Body* wheel = vw.world()->CreateBody(&def);
  // Negative is clockwise in Box2D, which rolls a car to the right. The wheel itself has no linear
  // velocity, so its spin is all slip.
  wheel->SetAngularVelocity(-20.0f);  // spinning forward on the spot
  car->throttleState = 1;
  car->updateWheelEffects(dust, wheel, 0, 0.4f, 0.0f);  // in the air
  EXPECT_FLOAT_EQ(dust->getEmissionRate(), 0.0f);
  car->updateWheelEffects(dust, wheel, 64, 0.4f, 0.0f);
  EXPECT_FLOAT_EQ(dust->getEmissionRate(), 20.0f);
  EXPECT_FLOAT_EQ(dust->getStartColor().a, 1.0f);  // |skid| 6: full colour
  EXPECT_LT(dust->getBaseVelocity().x, 0.0f);       // thrown back
  wheel->SetAngularVelocity(-0.2f);  // rolling nearly without slip
  car->updateWheelEffects(dust, wheel, 64, 0.4f, 0.0f);
  EXPECT_FLOAT_EQ(dust->getEmissionRate(), 0.0f);
  dust->release();
}

TEST_F(PlayerCarTest, NitroPushIsRecordedPerFrameAndAppliedEveryStep) {
  vw.run.nitro = 60.0f;
  // Without gravity the nitro push is the only thing that changes the velocity.
  car->chassisBody->SetGravityScale(0.0f);
  car->beginFrameForces();
  car->preStep();
  // Two fixed steps in one slow frame both get the push.
  for (int i = 0; i < 2; ++i) {
    // Box2D clears the applied forces after a step, so the recorded push has to be applied again
    // before each one.
    car->applyFrameForces();
    vw.box2d.step(1.0f / 60.0f, 8, 3);
  }
  const float mass = car->chassisBody->GetMass();
  // The 2 by 1 box at density 1 has mass 2, so two steps of 1/60 s at force 60 give 2 * 60 / 2 /
  // 60 = 1.
  EXPECT_NEAR(car->chassisBody->GetLinearVelocity().x, 2.0f * 60.0f / mass / 60.0f, 1e-3f);
  // Starting a frame drops the recorded push. With no nitro nothing new is recorded, so the speed
  // stays at the value reached before.
  car->beginFrameForces();
  vw.run.nitro = 0.0f;
  car->preStep();
  car->applyFrameForces();
  vw.box2d.step(1.0f / 60.0f, 8, 3);
  EXPECT_NEAR(car->chassisBody->GetLinearVelocity().x, 2.0f * 60.0f / mass / 60.0f, 1e-3f);
}

TEST_F(PlayerCarTest, HeadLampLightsWhatIsInItsBeam) {
  car->createDriver(CCPoint(10.0f, 5.5f), vw.world(), 0, nullptr, nullptr);
  cocos2d::ccColor3B light;
  CCPoint lamp(car->headBody->GetPosition().x, car->headBody->GetPosition().y);
  // Changes the point in place, from the head's position to the lamp's; the targets below are
  // measured from there.
  car->rotateOffset(lamp);
  const float beam = car->getNormalizedAngle();
  // Close and straight along the beam: fully lit.
  car->getHeadLampLight(light, CCPoint(lamp.x + std::cos(beam) * 2.0f, lamp.y + std::sin(beam) * 2.0f));
  EXPECT_GT(light.r, 240);
  // Behind the lamp, or too far: the floor grey.
  car->getHeadLampLight(light, CCPoint(lamp.x - std::cos(beam) * 2.0f, lamp.y - std::sin(beam) * 2.0f));
  EXPECT_EQ(light.r, 51);
  car->getHeadLampLight(light, CCPoint(lamp.x + std::cos(beam) * 25.0f, lamp.y + std::sin(beam) * 25.0f));
  EXPECT_EQ(light.r, 51);
}

}  // namespace
