// The soft tyre on a real world and a GL context: how it is built, the
// outline it draws from its ring, its tint, and a loaded tyre that flattens
// on the ground and springs back once lifted.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine_testing/PixelHarness.h"
#include "gl/CCGLContextListeners.h"
#include "gl/CCShaderCache.h"
#include "host/HeadlessHost.h"
#include "test_stage.h"
#include "vehicle_world.h"
#include "vehicles/core/SoftTire.h"

using cocos2d::CCPoint;
using vehicle_test::TestStage;
using vehicle_test::VehicleWorld;

namespace {

// Builds a soft tyre, a hub body with sixteen rim bodies each tied to it by a spring and a slide,
// in a Box2D world with an offscreen GL context. The fixture's factory method puts the tyre into
// the harness scene. Tests then move rim bodies and refill the vertex buffers to read the outline,
// or draw a frame and read pixels. The tyre takes its tint from the shared stage, so a test
// changes the stage and looks again. The context has to exist before a tyre is made, and the scene
// is emptied before the autorelease pool is popped.
struct NightStage : TestStage {
  bool night = false;
  bool hasHeadlights() override { return night; }
};

struct Owner : PhysicsObject {
  // The build test expects this 8 as the category bits of every tyre fixture, while the mask bits
  // come from the 0xB3C6 passed in make().
  Owner() : PhysicsObject(8, 0) {}
};

class SoftTireTest : public testing::Test {
 protected:
  void SetUp() override {
    harness = std::make_unique<cocos2d::PixelHarness>(128, 128);
    // GTEST_SKIP returns from SetUp, so the pool below is not pushed. TearDown still runs after a
    // skip and tests ok() for that reason: it must not pop a pool that was never pushed.
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    // Tyres built by earlier tests without this context loaded their image
    // into another one: load it afresh here.
    cocos2d::CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    cocos2d::CCPoolManager::sharedPoolManager()->push();
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // Members are destroyed only after TearDown, so the scene lets go of its tyres while the
    // world, the stage and the GL context still exist.
    harness->scene()->removeAllChildrenWithCleanup(true);
    cocos2d::CCPoolManager::sharedPoolManager()->pop();
  }
  // x and y become the hub's world position. Density 1.5, friction 0.9 and the mask are fixed here
  // and compared again on the fixtures in the build test, so change them in both places.
  SoftTire* make(float x, float y, float radius, float hubFactor = 0.2f, float springHz = 4.0f,
                 const char* texture = "car-dragster-rear-tire") {
    auto* tire = new SoftTire(texture, &stage, vw.world(), x, y, radius, hubFactor, springHz, 1.5f, 0.9f, 0xB3C6,
                              &owner);
    harness->scene()->addChild(tire);
    return tire;
  }
  // Drawn distance of the outer tread vertex k from the hub, in world units.
  static float outerRadius(SoftTire& tire, std::size_t k) {
    // The tread strip alternates inner vertices (2k) and outer ones (2k + 1), each starting with x
    // and y. The buffer holds whatever the last fill wrote, so call fillVertices() or draw before
    // reading it.
    const float* v = tire.treadBuffer->vertex(2 * k + 1);
    return std::hypot(v[0], v[1]) * tire.getScaleX() * tire.resolutionFactor;
  }
  // Declared first and so destroyed last, which keeps the context alive while the world, stage and
  // owner go.
  std::unique_ptr<cocos2d::PixelHarness> harness;
  VehicleWorld vw;
  NightStage stage;
  Owner owner;
};

// Rim centres lie at 0.865 of the radius and their circles measure 0.135 of it, which together
// make exactly the radius. For 1.2 that is 1.038 + 0.162, with a hub circle of 0.24.
TEST_F(SoftTireTest, BuildsSixteenSprungRimBodiesOnSlidesAroundTheHub) {
  const float radius = 1.2f, hubFactor = 0.2f;
  SoftTire& tire = *make(3.0f, 5.0f, radius, hubFactor, 6.0f);
  ASSERT_EQ(tire.rimBodies.size(), 16u);
  ASSERT_NE(tire.hubBody, nullptr);
  EXPECT_EQ(tire.body, tire.hubBody) << "the sprite follows the hub";
  EXPECT_EQ(tire.getAnchorPoint().x, 0.0f);
  EXPECT_EQ(tire.getShaderProgram(),
            cocos2d::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture_uColor));
  // GL reports a uniform the program lacks as -1, and 0 is a valid location.
  EXPECT_GE(tire.colorUniform, 0);
  ASSERT_TRUE(tire.getTexture());
  EXPECT_NEAR(tire.getContentSize().width * tire.getScaleX() * tire.resolutionFactor, 2 * radius, 1e-4f);

  std::vector<b2Body*> bodies = tire.rimBodies;
  bodies.push_back(tire.hubBody);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    b2Body* body = bodies[i];
    // The hub was appended after the sixteen rim bodies, so it has index 16.
    const bool hub = i == 16;
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_TRUE(body->IsBullet());
    EXPECT_EQ(b2compat::getUserData<PhysicsObject>(body), &owner);
    const b2Fixture* f = body->GetFixtureList();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetNext(), nullptr);
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, hub ? radius * hubFactor : 0.135f * radius);
    EXPECT_FLOAT_EQ(f->GetDensity(), 1.5f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.9f);
    EXPECT_EQ(f->GetRestitution(), 0.0f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 8);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xB3C6);
    if (hub) {
      EXPECT_EQ(body->GetPosition(), b2Vec2(3.0f, 5.0f));
      continue;
    }
    // The step is a sixteenth of a full turn, counted anticlockwise from +x. Body 4 is therefore
    // at the top of the ring and body 12 at the bottom, which later tests rely on.
    const float angle = static_cast<float>(i) * 0.3926991f;
    const b2Vec2 expected = b2Vec2(3.0f, 5.0f) + 0.865f * radius * b2Vec2(std::cos(angle), std::sin(angle));
    EXPECT_NEAR(body->GetPosition().x, expected.x, 1e-5f) << i;
    EXPECT_NEAR(body->GetPosition().y, expected.y, 1e-5f) << i;
  }

  int springs = 0, slides = 0;
  // This walks all joints of the world, so the counts and the hub check hold only while this one
  // tyre is the sole source of joints.
  for (b2Joint* j = vw.world()->GetJointList(); j; j = j->GetNext()) {
    EXPECT_FALSE(j->GetCollideConnected());
    EXPECT_EQ(j->GetBodyB(), tire.hubBody);
    if (j->GetType() == b2JointType::e_distanceJoint) {
      auto* spring = static_cast<b2DistanceJoint*>(j);
      ++springs;
      EXPECT_NEAR(spring->GetLength(), 0.865f * radius, 1e-5f);
      EXPECT_FLOAT_EQ(b2compat::springFrequency(j), 6.0f);
      EXPECT_FLOAT_EQ(b2compat::springDampingRatio(j), 0.5f);
      // Box2D treats a distance joint with equal minimum and maximum lengths as rigid, so the rest
      // length must lie strictly between them.
      EXPECT_LT(spring->GetMinLength(), spring->GetLength()) << "a spring, not a rod";
      EXPECT_GT(spring->GetMaxLength(), spring->GetLength());
    } else if (j->GetType() == b2JointType::e_prismaticJoint) {
      auto* slide = static_cast<b2PrismaticJoint*>(j);
      ++slides;
      EXPECT_TRUE(slide->IsLimitEnabled());
      EXPECT_FALSE(slide->IsMotorEnabled());
      // With the axis pointing inwards, a negative translation brings the rim body closer to the
      // hub. It may move in by one hub radius, 0.24 here, and not outwards past its rest place.
      EXPECT_NEAR(slide->GetLowerLimit(), -radius * hubFactor, 1e-6f);
      EXPECT_EQ(slide->GetUpperLimit(), 0.0f);
      // The axis points from the rim body to the hub.
      const b2Vec2 toHub = tire.hubBody->GetPosition() - j->GetBodyA()->GetPosition();
      // A local axis is compared with a world vector, which is right only while the rim body has
      // not been turned.
      EXPECT_NEAR(b2Dot(slide->GetLocalAxisA(), toHub) / toHub.Length(), 1.0f, 1e-5f);
    }
  }
  EXPECT_EQ(springs, 16);
  EXPECT_EQ(slides, 16);
}

// Both tyres share one owner, and so the same user data on their bodies. Ownership has to be
// decided by the bodies themselves, or the last two checks would fail.
TEST_F(SoftTireTest, OwnsItsHubAndRimBodiesOnly) {
  SoftTire& tire = *make(0.0f, 2.0f, 1.0f);
  SoftTire& other = *make(10.0f, 2.0f, 1.0f);
  b2BodyDef def;
  b2Body* chassis = vw.world()->CreateBody(&def);
  EXPECT_TRUE(tire.ownsBody(tire.hubBody));
  for (b2Body* rim : tire.rimBodies) EXPECT_TRUE(tire.ownsBody(rim));
  EXPECT_FALSE(tire.ownsBody(nullptr));
  EXPECT_FALSE(tire.ownsBody(chassis));
  EXPECT_FALSE(tire.ownsBody(other.hubBody));
  EXPECT_FALSE(tire.ownsBody(other.rimBodies[3]));
}

TEST_F(SoftTireTest, OutlineAtRestIsTheRadiusAndMapsTheTextureByDirection) {
  const float radius = 1.5f, hubFactor = 0.3f;
  SoftTire& tire = *make(0.0f, 4.0f, radius, hubFactor);
  tire.fillVertices();
  const float scale = tire.getScaleX() * tire.resolutionFactor;
  const float* centre = tire.fanBuffer->vertex(0);
  EXPECT_EQ(centre[0], 0.0f);
  EXPECT_EQ(centre[2], 0.5f);
  EXPECT_EQ(centre[3], 0.5f);
  // Seventeen rounds for sixteen directions: the last one checks the vertices that close the
  // circle.
  for (std::size_t i = 0; i <= 16; ++i) {
    const b2Vec2 d = tire.directions[i % 16];
    const float* inner = tire.fanBuffer->vertex(i + 1);
    EXPECT_NEAR(inner[0] * scale, d.x * radius * hubFactor, 1e-5f) << i;
    EXPECT_NEAR(inner[1] * scale, d.y * radius * hubFactor, 1e-5f) << i;
    // u from the direction's y, v from its x.
    EXPECT_NEAR(inner[2], 0.5f + 0.5f * hubFactor * d.y, 1e-6f) << i;
    // A direction of (1, 0) with hub factor 0.3 gives u 0.5 and v 0.65 on the inner ring, and v
    // 1.0 on the outer one.
    EXPECT_NEAR(inner[3], 0.5f + 0.5f * hubFactor * d.x, 1e-6f) << i;
    const float* strip = tire.treadBuffer->vertex(2 * i);
    // The fan's edge and the strip's inner edge must be equal to the bit, or a seam could show
    // between hub and tread.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(strip[c], inner[c]) << i;
    EXPECT_NEAR(outerRadius(tire, i % 16), radius, 1e-4f) << i;
    const float* outer = tire.treadBuffer->vertex(2 * i + 1);
    EXPECT_NEAR(outer[2], 0.5f + 0.5f * d.y, 1e-6f) << i;
    EXPECT_NEAR(outer[3], 0.5f + 0.5f * d.x, 1e-6f) << i;
  }
  // The closing vertices repeat direction 0.
  EXPECT_EQ(tire.fanBuffer->vertex(17)[0], tire.fanBuffer->vertex(1)[0]);
  EXPECT_EQ(tire.treadBuffer->vertex(33)[0], tire.treadBuffer->vertex(1)[0]);
}

// The drawn distance is the rim body's distance, held to the radius, plus 0.135 of the radius for
// the rim circle. So 0.5 gives 0.635 and 3.0 gives 1.135, a little outside the resting outline.
TEST_F(SoftTireTest, TreadIsDrawnBetweenTheRimAndTheFullRadius) {
  const float radius = 1.0f;
  SoftTire& tire = *make(0.0f, 4.0f, radius);
  const b2Vec2 centre = tire.hubBody->GetPosition();
  struct Case {
    float distance;  // of rim body 4 from the hub
    float drawn;     // its outer vertex from the hub
  };
  const Case cases[] = {
      {0.0f, 0.135f},     // pressed onto the centre: never inside it
      {0.5f, 0.635f},
      {1.0f, 1.135f},     // at the radius
      {3.0f, 1.135f},     // pulled far out: held at the radius
  };
  for (const Case& c : cases) {
    // Moving the body by hand without a world step keeps the spring and slide from pulling it back
    // before the outline is read.
    tire.rimBodies[4]->SetTransform(centre + c.distance * tire.directions[4], 0.0f);
    tire.fillVertices();
    EXPECT_NEAR(outerRadius(tire, 4), c.drawn, 1e-4f) << c.distance;
    EXPECT_NEAR(outerRadius(tire, 5), radius, 1e-4f) << "the neighbours keep their place";
  }
}

TEST_F(SoftTireTest, TreadFollowsTheRingNowBeforeTheFirstStepAndBlendsStepsAfter) {
  SoftTire& tire = *make(0.0f, 4.0f, 1.0f);
  const b2Vec2 centre = tire.hubBody->GetPosition();
  // Before any step: the current place.
  tire.rimBodies[0]->SetTransform(centre + 0.5f * tire.directions[0], 0.0f);
  tire.fillVertices();
  EXPECT_NEAR(outerRadius(tire, 0), 0.635f, 1e-4f);
  // After a saved step: half-way between the saved and the current place.
  tire.savePreviousTransform();
  // The first save is what switches blending on; until then the fill ignores the alpha.
  EXPECT_TRUE(tire.interpolate);
  EXPECT_EQ(tire.rimPositions[0], tire.rimBodies[0]->GetPosition());
  tire.rimBodies[0]->SetTransform(centre + 0.7f * tire.directions[0], 0.0f);
  // The saved distance is 0.5 and the current one 0.7. Alpha 0.5 blends them to 0.6, and the rim
  // circle's 0.135 makes 0.735.
  for (const auto& [alpha, drawn] : {std::pair{0.0f, 0.635f}, {0.5f, 0.735f}, {1.0f, 0.835f}}) {
    tire.interpolationAlpha = alpha;
    tire.fillVertices();
    EXPECT_NEAR(outerRadius(tire, 0), drawn, 1e-4f) << alpha;
  }
}

TEST_F(SoftTireTest, TintFollowsTheStage) {
  SoftTire& tire = *make(0.0f, 4.0f, 1.0f);
  struct Case {
    bool night;
    int mode;
    float grey, alpha;
  };
  // Headlights win over the game mode: with them on the tint is 0.6 grey in both modes. Without
  // them mode 1 gives black and mode 0 leaves the image as it is.
  const Case cases[] = {{false, 0, 1.0f, 1.0f}, {true, 0, 0.6f, 1.0f}, {false, 1, 0.0f, 1.0f}, {true, 1, 0.6f, 1.0f}};
  for (const Case& c : cases) {
    stage.night = c.night;
    stage.gameMode = c.mode;
    const auto tint = tire.tint();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(tint[static_cast<std::size_t>(i)], c.grey) << c.night << c.mode;
    EXPECT_EQ(tint[3], c.alpha);
  }
}

// Radius 40 points in the 128 × 128 picture: one point per pixel.
TEST_F(SoftTireTest, DrawsTintedAndKeepsItsBuffersAcrossFramesAndProgramChanges) {
  // The tyre covers 24 to 104 on both axes and its hub has radius 8. Pixel (64, 94) is thus on the
  // tread, (64, 64) on the hub and (2, 2) outside.
  SoftTire& tire = *make(64.0f, 64.0f, 40.0f);
  const std::byte* fanHost = tire.fanBuffer->data();
  const std::byte* treadHost = tire.treadBuffer->data();
  const GLuint fanName = tire.fanBuffer->name();
  // The fan has a centre and 17 ring vertices, the strip 17 pairs: 18 + 34.
  EXPECT_EQ(tire.fanBuffer->vertexCount() + tire.treadBuffer->vertexCount(), 52u);

  // Reading the error clears a flag left by earlier calls, so the check further down does not
  // report it.
  glGetError();
  harness->drawFrame(0.0);
  const cocos2d::ccColor4B plain = harness->pixelAt(64, 64 + 30);  // on the tread
  EXPECT_GT(plain.a, 200);
  harness->drawFrame(0.0);
  EXPECT_EQ(tire.fanBuffer->data(), fanHost) << "drawing allocates nothing";
  EXPECT_EQ(tire.treadBuffer->data(), treadHost);
  EXPECT_EQ(tire.fanBuffer->name(), fanName);

  const cocos2d::ccColor4B background = harness->pixelAt(2, 2);
  EXPECT_FALSE(cocos2d::colorNear(plain, background, 10)) << "the tread is drawn";

  stage.gameMode = 1;
  harness->drawFrame(0.0);
  EXPECT_TRUE(cocos2d::colorNear(harness->pixelAt(64, 94), cocos2d::ccColor4B{0, 0, 0, plain.a}, 3));
  EXPECT_TRUE(cocos2d::colorNear(harness->pixelAt(64, 64), cocos2d::ccColor4B{0, 0, 0, plain.a}, 3)) << "hub too";
  stage.gameMode = 0;
  stage.night = true;
  harness->drawFrame(0.0);
  const cocos2d::ccColor4B grey = harness->pixelAt(64, 94);
  EXPECT_NEAR(grey.r, plain.r * 0.6f, 3.0f);
  EXPECT_NEAR(grey.g, plain.g * 0.6f, 3.0f);

  // The owner gives the tyre the plain program: the tint is gone, no GL error.
  tire.setShaderProgram(cocos2d::CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
  harness->drawFrame(0.0);
  // The new program has no such uniform, so the old location must not survive the switch. GL
  // ignores a uniform write to location -1 without raising an error.
  EXPECT_EQ(tire.colorUniform, -1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(cocos2d::colorNear(harness->pixelAt(64, 94), plain, 3)) << "untinted again";
}

TEST_F(SoftTireTest, RecreatesItsBuffersAfterALostContext) {
  SoftTire& tire = *make(64.0f, 64.0f, 40.0f);
  harness->drawFrame(0.0);
  // Both colours serve as reference after the loss. Matching them needs the texture and the
  // program back too, not just the buffers.
  const cocos2d::ccColor4B before = harness->pixelAt(64, 94);
  const cocos2d::ccColor4B hub = harness->pixelAt(64, 64);
  const unsigned generation = cocos2d::ccGLContextGeneration();
  std::string error;
  ASSERT_TRUE(cocos2d::HeadlessGLContext::forceContextLoss(&error)) << error;
  // If the generation stayed the same, no context was lost and the rest would prove nothing.
  ASSERT_NE(cocos2d::ccGLContextGeneration(), generation);
  glGetError();
  harness->drawFrame(0.0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(cocos2d::colorNear(harness->pixelAt(64, 94), before, 3));
  EXPECT_TRUE(cocos2d::colorNear(harness->pixelAt(64, 64), hub, 3));
  EXPECT_TRUE(glIsBuffer(tire.fanBuffer->name()));
  EXPECT_TRUE(glIsBuffer(tire.treadBuffer->name()));
}

TEST_F(SoftTireTest, LoadedTyreFlattensOnTheGroundAndSpringsBackWhenLifted) {
  vw.addFlatGround(0.0f);
  // The dragster's rear tyre. (A much smaller hub, 0.2 of the radius, is too
  // light about its axle for the sixteen slides: the solver blows it apart.)
  const float radius = 1.2f, hubFactor = 0.4f;
  // The tread starts 0.02 above the ground, and the slides let each rim body move in by 0.48.
  SoftTire& tire = *make(0.0f, radius + 0.02f, radius, hubFactor, 6.0f);
  vw.physics.addSprite(&tire);
  // A 3 kg load on the hub: a chassis corner of the size the tyres carry.
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position = tire.hubBody->GetPosition();
  b2Body* load = vw.world()->CreateBody(&def);
  b2CircleShape shape;
  shape.m_radius = 0.1f;
  b2FixtureDef fixture;
  fixture.shape = &shape;
  // Density is mass over area, and a circle of radius 0.1 has the area pi times 0.01, which gives
  // 3 kg.
  fixture.density = 3.0f / (b2_pi * 0.01f);
  // The load sits inside the hub, so it must collide with nothing or the contact would push the
  // two apart.
  fixture.filter.maskBits = 0;
  load->CreateFixture(&fixture);
  b2WeldJointDef weld;
  weld.Initialize(load, tire.hubBody, def.position);
  b2Joint* holder = vw.world()->CreateJoint(&weld);

  auto spoke = [&tire](std::size_t k) { return (tire.rimBodies[k]->GetPosition() - tire.hubBody->GetPosition()).Length(); };
  for (int i = 0; i < 180; ++i) vw.physics.step(1.0 / 60.0);
  // Index 12 is the lowest rim body and 4 the highest only because the tyre is loaded straight
  // down and does not roll.
  const float bottom = spoke(12), top = spoke(4);
  EXPECT_LT(bottom, 0.865f * radius - 0.1f) << "squashed where it meets the ground";
  // The slide's limit sets this floor: 1.038 - 0.48, less 0.02 of solver slack, is 0.538.
  EXPECT_GE(bottom, 0.865f * radius - hubFactor * radius - 0.02f) << "never past the hub";
  EXPECT_NEAR(top, 0.865f * radius, 0.03f);
  tire.fillVertices();
  EXPECT_LT(outerRadius(tire, 12), radius - 0.1f) << "and drawn flat there";
  EXPECT_GT(tire.hubBody->GetPosition().y, 0.0f);

  // Lifted off the ground: the ring springs back round.
  vw.world()->DestroyJoint(holder);
  // The weld has to go first: destroying a body also destroys its joints, which would leave holder
  // dangling.
  vw.world()->DestroyBody(load);
  vw.world()->SetGravity(b2Vec2(0.0f, 0.0f));
  // Ring and hub get the same velocity, so the lift itself does not stretch the springs.
  for (b2Body* b : tire.rimBodies) b->SetLinearVelocity(b2Vec2(0.0f, 3.0f));
  tire.hubBody->SetLinearVelocity(b2Vec2(0.0f, 3.0f));
  for (int i = 0; i < 180; ++i) vw.physics.step(1.0 / 60.0);
  for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(spoke(k), 0.865f * radius, 0.02f) << k;
  EXPECT_GT(tire.hubBody->GetPosition().y, radius + 1.0f) << "off the ground";
}

}  // namespace
