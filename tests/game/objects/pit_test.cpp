// Liquid pits: how deep each liquid is, the sensor over the basin and the
// deadly slime's subtype, which liquids steam or gas and how, the strip
// (flat or following the ground, its last column on the end, rebuilt on a
// resize), the shader phases, the Geiger counter by distance, the pause, a
// Jeep's wheels in a real pit, and a drawn water pit.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioTestSeam.h"
#include "cocos2d.h"
#include "engine_testing/PixelHarness.h"
#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "foundation/ShaderPrograms.h"
#include "foundation/VertexBuffer.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "objects/ComponentCreators.h"
#include "objects/Pit.h"
#include "objects/TrackObjectCreators.h"
#include "runworld/countryside_world.h"
#include "runworld/runworld_support.h"
#include "vehicles/cars/PlayerCarJeep.h"
#include "world/CreateStage.h"
#include "world/GameContentNode.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

using namespace cocos2d;
using namespace runworld_test;
using CocosDenshion::AudioCallKind;
using CocosDenshion::AudioTestSeam;

namespace {

// The liquid's shader, registered as start-up does, for as long as it lives.
class PitShader {
 public:
  // Registering fills the task list, and the tasks are run here by hand. A graphics context must
  // exist by then, so the pixel harness has to be made before this object.
  PitShader() {
    registerGameShader(programs, "pit_shader");
    for (LoadTask* task : shaderTaskList) task->run();
  }
  // The list is global: tasks left in it would be run again, or dangle, when the next test builds
  // its shader. The cache is purged before this object gives up its own references to the
  // programs.
  ~PitShader() {
    for (LoadTask* task : shaderTaskList) delete task;
    shaderTaskList.clear();
    CCShaderCache::sharedShaderCache()->purgeSharedShaderCache();
    for (CCGLProgram* program : programs) program->release();
  }
  // A copy would release the same programs a second time.
  PitShader(const PitShader&) = delete;
  PitShader& operator=(const PitShader&) = delete;

 private:
  std::vector<CCGLProgram*> programs;
};

class PitTest : public BareWorld {
 protected:
  // The harness comes first because the shader and the pits' pictures need its graphics context.
  // Without one the test is skipped before anything else is built.
  void SetUp() override {
    harness = std::make_unique<PixelHarness>(64, 64);
    if (!harness->ok()) GTEST_SKIP() << harness->error();
    shader = std::make_unique<PitShader>();
    BareWorld::SetUp();
    physics = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    savedStage = selectedStageIndex;
    savedSound = soundEnabled;
    selectedStageIndex = 16;
  }
  // Runs after a skipped SetUp too, hence the early return. Otherwise the order matters: pits go
  // before the physics world that holds their sensor bodies, and the shader and harness go last
  // because the others use the graphics context.
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    for (Pit* pit : made) pit->release();
    made.clear();
    BareWorld::TearDown();
    physics.reset();
    selectedStageIndex = savedStage;
    soundEnabled = savedSound;
    AudioTestSeam::stopRecording();
    shader.reset();
    harness.reset();
  }
  // The surface runs level at y from startX to startX + width. The pit is created inside a pool of
  // its own and retained before that pool is popped, so the reference in made is the one that
  // keeps it alive and a single release destroys it. The pit is not added to the parent, so tests
  // call its frame updates themselves.
  Pit* make(int type, const char* texture = nullptr, float depth = 1.0f, float startX = 110.0f, float width = 20.0f,
            float y = 2.0f, float step = 0.5f) {
    CCPoolManager::sharedPoolManager()->push();
    Pit* pit = Pit::create(type, parent, physics.get(), layer, step, texture, depth, startX, y, startX + width, y);
    if (pit) {
      pit->retain();
      made.push_back(pit);
    }
    CCPoolManager::sharedPoolManager()->pop();
    return pit;
  }
  // Counts since the recording was last cleared, so a test clears it before each stretch it
  // measures.
  int geigerClicks() const {
    int n = 0;
    for (const auto& call : AudioTestSeam::recordedCalls())
      if (call.kind == AudioCallKind::PlayEffect && call.file == "audio/geiger.ogg") ++n;
    return n;
  }

  std::unique_ptr<PixelHarness> harness;
  std::unique_ptr<PitShader> shader;
  std::unique_ptr<PhysicsWorld> physics;
  std::vector<Pit*> made;
  int savedStage = 1;
  bool savedSound = true;
};

// Every pit here is configured 2.5 deep. Types 1, 2 and 3 answer with fixed depths of 2, 1.5 and
// 1, except that water on stage 2 takes the configured depth like types 4 to 9.
TEST_F(PitTest, EachLiquidHasItsDepthPictureAndBottom) {
  struct Case {
    int type;
    int stage;
    float scale;  // with a configured depth of 2.5
    const char* texture;
    bool flat;
  } cases[] = {
      {1, 16, 2.0f, "mud", false},          {2, 17, 1.5f, "lava", false},
      {3, 18, 1.0f, "water", false},        {3, 2, 2.5f, "water", true},
      {4, 28, 2.5f, "nuclear-slime", true}, {5, 28, 2.5f, "nuclear-slime-deadly", true},
      {6, 8, 2.5f, "water", true},          {7, 19, 2.5f, "water", true},
      {8, 19, 2.5f, "toxic-oil", true},     {9, 17, 2.5f, "lava", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " stage " << c.stage);
    selectedStageIndex = c.stage;
    EXPECT_FLOAT_EQ(Pit::liquidScaleFor(c.type, 2.5f), c.scale);
    EXPECT_STREQ(Pit::liquidFor(c.type).texture, c.texture);
    EXPECT_EQ(Pit::liquidFor(c.type).flatBottom, c.flat);
    EXPECT_EQ(Pit::liquidFor(c.type).geiger, c.type == 4 || c.type == 5);
    Pit* pit = make(c.type, nullptr, 2.5f);
    ASSERT_NE(pit, nullptr);
    EXPECT_FLOAT_EQ(pit->getLiquidScale(), c.scale);
    EXPECT_NE(pit->getTexture(), nullptr) << "liquid picture missing";
    EXPECT_EQ(pit->getIdentity().getType(), 512);
    // Only type 5 carries its number as a subtype; the other liquids all report 0, so a contact
    // can tell the deadly slime apart.
    EXPECT_EQ(pit->getIdentity().getSubtype(), c.type == 5 ? 5 : 0);
    EXPECT_EQ(pit->getZOrder(), 4);
  }
  // Outside the table: a caller's picture is needed, depth 1.
  EXPECT_FLOAT_EQ(Pit::liquidScaleFor(12, 2.5f), 1.0f);
  EXPECT_EQ(make(12), nullptr);
  Pit* named = make(12, "water");
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->getEmitter(), nullptr);
  // A caller's picture wins over the table's.
  Pit* green = make(1, "nuclear-slime");
  // The texture cache returns the same object for the same file, so comparing pointers identifies
  // the picture.
  EXPECT_EQ(green->getTexture(), CCTextureCache::sharedTextureCache()->addImage("nuclear-slime.png"));
}

TEST_F(PitTest, SensorBoxLiesOverTheBasin) {
  Pit* pit = make(1, nullptr, 1.0f, 110.0f, 20.0f, 2.0f);  // mud: 2 deep
  b2Body* sensor = pit->getSensor();
  ASSERT_NE(sensor, nullptr);
  EXPECT_EQ(sensor->GetType(), b2_staticBody);
  EXPECT_EQ(b2compat::getUserData<PhysicsObject>(sensor), static_cast<PhysicsObject*>(&pit->getIdentity()));
  // The box is 20 by 2 around (120.5, 0.75): the centre is shifted half a unit to the right, and y
  // is 2 - 2.5 * 0.5. Its top therefore lies at 1.75, a quarter below the given y, level with the
  // drawn surface.
  EXPECT_NEAR(sensor->GetPosition().x, 110.0f + 10.0f + 0.5f, 1e-5f);
  EXPECT_NEAR(sensor->GetPosition().y, 2.0f - (2.0f + 0.5f) * 0.5f, 1e-5f);
  const b2Fixture* f = sensor->GetFixtureList();
  EXPECT_TRUE(f->IsSensor());
  EXPECT_EQ(f->GetFilterData().categoryBits, 0x200);
  EXPECT_EQ(f->GetFilterData().maskBits, 0x828);
  b2AABB box;
  f->GetShape()->ComputeAABB(&box, sensor->GetTransform(), 0);
  // The AABB carries the polygon skin on each side.
  EXPECT_NEAR(box.upperBound.x - box.lowerBound.x, 20.0f + 2.0f * b2_polygonRadius, 1e-4f);
  EXPECT_NEAR(box.upperBound.y - box.lowerBound.y, 2.0f + 2.0f * b2_polygonRadius, 1e-4f);
  // The sensor goes with the pit.
  made.back()->release();
  // The pit has just been destroyed, so TearDown must not find it here and release it again.
  made.clear();
  EXPECT_EQ(physics->world->GetBodyCount(), 0);
}

TEST_F(PitTest, SteamAndGasByLiquidWithTheirSettings) {
  struct Case {
    int type;
    const char* plist;  // null: none
  } cases[] = {{1, nullptr},
               {2, "lavasteam.plist"},
               {3, nullptr},
               {4, "nuclear-toxicgas.plist"},
               {5, "nuclear-toxicgas.plist"},
               {6, nullptr},
               {7, "pit-acid-gas.plist"},
               {8, "factory-deadlyoil.plist"},
               {9, "lavasteam.plist"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_STREQ(Pit::liquidFor(c.type).emitter, c.plist);
    // The pit spans 50 to 74. The emitter sits at the plain middle, 62, without the half-unit
    // shift that the sensor and the strip have.
    Pit* pit = make(c.type, nullptr, 1.0f, 50.0f, 24.0f, 3.0f);
    CCParticleSystemQuad* e = pit->getEmitter();
    if (!c.plist) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr) << c.plist << " missing";
    EXPECT_EQ(e->getParent(), pit);
    EXPECT_EQ(e->getZOrder(), 4);
    EXPECT_FLOAT_EQ(e->getScaleY(), 0.1f);
    EXPECT_FALSE(e->isPaused());
    EXPECT_FLOAT_EQ(e->getStartSize(), c.type == 2 ? 4.0f : 8.0f);
    EXPECT_FLOAT_EQ(e->getPosVar().x, 20.0f);        // width - 4
    EXPECT_FLOAT_EQ(e->getEmissionRate(), 21.0f);    // width - 3
    EXPECT_FLOAT_EQ(e->getPositionX(), 62.0f);       // the pit's centre
    EXPECT_FLOAT_EQ(e->getPositionY(), 3.0f - 0.25f);  // its surface
    // Types 4 and 5 share one plist, so the green tint checked here for the deadly slime and for
    // type 7 is looked at on the emitter itself and not on the file name.
    if (c.type == 5 || c.type == 7) {
      EXPECT_GT(e->getStartColor().g, e->getStartColor().r);
    }
  }
  AppDelegate app;
  // At tier 0 both effects start at size 2: lava steam comes down from 4 and the oil's gas from 8.
  displayFacts().resolutionTier = 0;
  EXPECT_FLOAT_EQ(make(2)->getEmitter()->getStartSize(), 2.0f);
  EXPECT_FLOAT_EQ(make(8)->getEmitter()->getStartSize(), 2.0f);
}

TEST_F(PitTest, PauseFollowsTheRunAndStopsTheEmitter) {
  Pit* pit = make(2);
  CCParticleSystemQuad* e = pit->getEmitter();
  ASSERT_NE(e, nullptr);
  pit->setPaused(true);
  EXPECT_TRUE(pit->isPaused());
  EXPECT_TRUE(e->isPaused());
  // A full second of emitter updates. The same second is repeated after the pause ends and does
  // yield particles, so the zero here comes from the pause and not from a slow start.
  for (int i = 0; i < 30; ++i) e->update(1.0f / 30.0f);
  EXPECT_EQ(e->getParticleCount(), 0u);
  // Phases keep following the frames the engine delivers.
  pit->preFrameUpdate(0.25);
  EXPECT_FLOAT_EQ(pit->getPhaseT2(), 0.25f);
  pit->setPaused(false);
  EXPECT_FALSE(pit->isPaused());
  EXPECT_FALSE(e->isPaused());
  for (int i = 0; i < 30; ++i) e->update(1.0f / 30.0f);
  EXPECT_GT(e->getParticleCount(), 0u);
  // A pit without an emitter still reports the flag.
  Pit* mud = make(1);
  mud->setPaused(true);
  EXPECT_TRUE(mud->isPaused());
}

// T2 advances by the frame time and T by half of it, each wrapping at 1. After 0.4 and 0.7 seconds
// T2 has reached 1.1 and shows 0.1, while T is at 0.55.
TEST_F(PitTest, ShaderPhasesAdvanceAndWrap) {
  Pit* pit = make(3);
  ASSERT_NE(pit->getProgram(), nullptr) << "pit_shader not registered";
  pit->preFrameUpdate(0.4);
  EXPECT_NEAR(pit->getPhaseT2(), 0.4f, 1e-6f);
  EXPECT_NEAR(pit->getPhaseT(), 0.2f, 1e-6f);
  pit->preFrameUpdate(0.7);
  EXPECT_NEAR(pit->getPhaseT2(), 0.1f, 1e-5f);  // 1.1 wraps
  EXPECT_NEAR(pit->getPhaseT(), 0.55f, 1e-5f);
  // Another 3.33 seconds in small steps carries both phases past 1 more than once, so the range is
  // checked after repeated wraps.
  for (int i = 0; i < 200; ++i) pit->preFrameUpdate(1.0 / 60.0);
  EXPECT_GE(pit->getPhaseT(), 0.0f);
  EXPECT_LT(pit->getPhaseT(), 1.0f);
  EXPECT_LT(pit->getPhaseT2(), 1.0f);
}

TEST_F(PitTest, FlatStripHangsDepthBelowTheSurface) {
  // The ground slopes on purpose: type 4 has a flat bottom, so none of this slope may appear in
  // the strip.
  stage->height = [](float x) { return 5.0f - 0.1f * x; };
  Pit* pit = make(4, nullptr, 1.5f, 10.0f, 7.3f, 4.0f, 0.5f);  // 14 columns of 0.5214
  EXPECT_EQ(pit->getVertexBuffer(), nullptr);  // built on the first frame
  pit->preFrameUpdate(1.0 / 60.0);
  VertexBuffer* vb = pit->getVertexBuffer();
  ASSERT_NE(vb, nullptr);
  // 7.3 / 0.5 is 14.6, cut to 14 columns that are stretched to fill the width. Fifteen column
  // edges with a top and a bottom vertex each make 30.
  EXPECT_EQ(pit->getSegments(), 14);
  EXPECT_EQ(pit->getVertexCount(), 30);
  EXPECT_EQ(vb->vertexCount(), 30u);
  const float surface = 4.0f - 0.25f;
  for (int c = 0; c <= 14; ++c) {
    SCOPED_TRACE(c);
    // Even vertices lie on the surface and odd ones on the bottom. Within a vertex, 0 and 1 are x
    // and y, 3 runs from 0 to 1 along the pit and 4 grows with depth.
    const float* top = vb->vertex(2 * c);
    const float* bottom = vb->vertex(2 * c + 1);
    EXPECT_NEAR(top[0], 10.5f + c * 7.3f / 14.0f, 1e-4f);
    EXPECT_FLOAT_EQ(top[1], surface);
    EXPECT_FLOAT_EQ(top[4], 0.0f);
    EXPECT_NEAR(top[3], c / 14.0f, 1e-6f);
    EXPECT_FLOAT_EQ(bottom[0], top[0]);
    EXPECT_FLOAT_EQ(bottom[1], surface - 1.5f);
    // The divisor is the depth less the quarter the surface is lowered by, so the bottom reads 1.5
    // / 1.25 = 1.2 and passes 1.
    EXPECT_NEAR(bottom[4], 1.5f / (1.5f - 0.25f), 1e-5f);
  }
  // The last column lies exactly on the end, whatever the rounding.
  EXPECT_EQ(vb->vertex(28)[0], 17.3f + 0.5f);
}

TEST_F(PitTest, GroundStripFollowsTheGroundAndIsRebuiltOnResize) {
  float lift = 0.0f;
  // The ground jumps up at x 20. To the left it falls from 0.5 to 0, below the surface at 2.75; to
  // the right it stands at 4.5 or more, so the bottom is held at the surface there. The lift is
  // captured by reference, so the test can lower the ground after the strip is built.
  stage->height = [&lift](float x) { return lift + (x < 20.0f ? 1.0f : 6.0f) - 0.05f * x; };
  Pit* pit = make(1, nullptr, 1.0f, 10.0f, 20.0f, 3.0f, 0.5f);  // mud follows the ground
  pit->preFrameUpdate(0.0);
  VertexBuffer* vb = pit->getVertexBuffer();
  ASSERT_NE(vb, nullptr);
  const float surface = 3.0f - 0.25f;
  auto check = [&](float liftNow) {
    for (int c = 0; c <= pit->getSegments(); ++c) {
      const float x = vb->vertex(2 * c)[0];
      // Columns are drawn half a unit to the right of where the ground is read, so the shift is
      // taken off again before asking for the height.
      float ground = liftNow + (x - 0.5f < 20.0f ? 1.0f : 6.0f) - 0.05f * (x - 0.5f);
      if (ground > surface) ground = surface;  // never above the surface
      ASSERT_NEAR(vb->vertex(2 * c + 1)[1], ground, 1e-4f) << c;
      // Mud is 2 deep, so the divisor is 1.75: the first column reads (2.75 - 0.5) / 1.75, about
      // 1.29, and a column held at the surface reads 0.
      ASSERT_NEAR(vb->vertex(2 * c + 1)[4], (surface - ground) / (2.0f - 0.25f), 1e-4f) << c;
    }
  };
  check(0.0f);
  lift = -1.0f;
  pit->preFrameUpdate(0.0);  // a frame alone does not rebuild
  // Still 1 - 0.05 * 10 from the old ground; with the new lift it would be -0.5.
  EXPECT_NEAR(vb->vertex(1)[1], 0.5f, 1e-4f);
  pit->onScreenResize(CCSize(800, 480));
  EXPECT_EQ(pit->getVertexBuffer(), vb);  // refilled, not replaced
  check(-1.0f);
  // The ground under the last column is read at the end itself.
  EXPECT_EQ(vb->vertex(2 * pit->getSegments())[0], 30.5f);
}

TEST_F(PitTest, GeigerClicksFasterNearerAndNeverFarAway) {
  soundEnabled = true;
  AudioTestSeam::startRecording();
  Pit* pit = make(4, nullptr, 1.0f, 110.0f, 20.0f);
  // Parks the car at carX, drops earlier clicks and counts those of the given frames. The timer
  // carries over from one call to the next.
  auto clicksOver = [&](float carX, int frames) {
    car->x = carX;
    AudioTestSeam::clearRecordedCalls();
    for (int i = 0; i < frames; ++i) pit->preFrameUpdate(1.0 / 60.0);
    return geigerClicks();
  };
  // The timer restarts at 1 on a click: at 60 frames a second a click
  // comes every ceil(60 / rate) frames.
  auto expected = [](float rate) { return 600.0 / std::ceil(60.0 / rate - 1e-6); };
  // The timer may hold any remainder at first; a second over the pit gets it into its regular
  // rhythm before clicks are counted.
  clicksOver(120.0f, 60);  // settle the timer
  // A rate turns into whole frames between clicks: 13 a second means 5 frames and 120 clicks in
  // 600, 2 a second 30 frames and 20 clicks, 7 a second 9 frames and about 67. The allowance of
  // one click covers where in the rhythm the count begins.
  EXPECT_NEAR(clicksOver(120.0f, 600), expected(13.0f), 1.0);  // over the pit: 13 a second
  // Off the pit the rate is 12 less half the distance to the nearer end, so it reaches zero 24
  // units away.
  EXPECT_NEAR(clicksOver(90.0f, 600), expected(2.0f), 1.0);    // 20 before: 12 - 10
  EXPECT_NEAR(clicksOver(140.0f, 600), expected(7.0f), 1.0);   // 10 behind: 12 - 5
  // 12 - 12.5 is below zero. The uncounted frames give a click that was already due time to pass
  // before silence is expected.
  clicksOver(155.0f, 120);  // 25 behind: the timer stops
  EXPECT_EQ(clicksOver(155.0f, 600), 0);
  EXPECT_EQ(clicksOver(80.0f, 600), 0);  // 30 before

  // Sound off: the counter runs and is silent.
  soundEnabled = false;
  EXPECT_EQ(clicksOver(120.0f, 120), 0);
  // Other liquids have no counter.
  soundEnabled = true;
  Pit* water = make(3);
  car->x = 120.0f;
  AudioTestSeam::clearRecordedCalls();
  for (int i = 0; i < 120; ++i) water->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(geigerClicks(), 0);
  // Without a counter the timer is not even started, so it must still be exactly zero.
  EXPECT_EQ(water->getGeigerTimer(), 0.0f);
  (void)pit;
}

TEST_F(PitTest, SpawnerAndBlockSectionsBuildPits) {
  registerComponentCreators();
  const std::string kind = ComponentSpawner::factoryName(ComponentSpawner::kPit);
  ObjectPlacement p;
  p.parent = parent;
  p.physicsWorld = physics.get();
  p.host = layer;
  p.stage = stage;
  p.width = 20;
  // Four terrain points per unit over a width of 20 are what the 80 columns expected further down
  // come from.
  p.terrainSpacing = 0.25f;
  p.start = CCPoint(110.0f, 1.0f);
  p.end = CCPoint(130.0f, 1.0f);
  // The stub stage names no liquid: type 0 without a picture builds nothing.
  EXPECT_EQ(ObjectFactory::shared().createComponent(kind, p), nullptr);

  // The stage is created from the selected index, so the index is set first. This stage names
  // liquid 2, which is how the pit gets its type without the placement giving one.
  selectedStageIndex = 17;
  Stage* volcano = createStage();
  p.stage = volcano;
  auto* pit = dynamic_cast<Pit*>(ObjectFactory::shared().createComponent(kind, p));
  ASSERT_NE(pit, nullptr);
  EXPECT_EQ(pit->getLiquidType(), 2);
  EXPECT_FLOAT_EQ(pit->getLiquidScale(), 1.5f);
  pit->retain();
  // Joins the fixture's pits, so TearDown releases it before the physics world goes.
  made.push_back(pit);
  pit->preFrameUpdate(0.0);
  EXPECT_EQ(pit->getSegments(), 80);  // one column per terrain point
  delete volcano;

  registerTrackObjectCreators();
  ASSERT_TRUE(ObjectFactory::shared().has(object_names::kSectionPit));
  ObjectPlacement s;
  s.host = layer;
  s.physicsWorld = physics.get();
  s.world = physics->world;
  // A section's pit takes its liquid and depth from the placement instead of the stage. Type 8
  // uses the configured depth, so 3 comes back unchanged, and the 12 units between the corners
  // give 24 columns.
  s.liquidKind = 8;
  s.depth = 3.0f;
  s.cornerA = CCPoint(40.0f, 6.0f);
  s.cornerB = CCPoint(52.0f, 6.0f);
  auto* sectionPit = dynamic_cast<Pit*>(ObjectFactory::shared().create(object_names::kSectionPit, s).node);
  ASSERT_NE(sectionPit, nullptr);
  sectionPit->retain();
  made.push_back(sectionPit);
  EXPECT_EQ(sectionPit->getLiquidType(), 8);
  EXPECT_FLOAT_EQ(sectionPit->getLiquidScale(), 3.0f);
  EXPECT_FLOAT_EQ(sectionPit->getStartPoint().x, 40.0f);
  EXPECT_FLOAT_EQ(sectionPit->getEndPoint().x, 52.0f);
  sectionPit->preFrameUpdate(0.0);
  EXPECT_EQ(sectionPit->getSegments(), 24);  // half-unit columns
}

using PitWorldTest = CountrySideWorldTest;

TEST_F(PitWorldTest, AJeepsWheelsInARealPitCarryTheLiquidBitAtEveryStep) {
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  auto* jeep = dynamic_cast<PlayerCarJeep*>(layer->car);
  ASSERT_NE(jeep, nullptr);
  for (int i = 0; i < 120; ++i) layer->stepWorld(true, 1.0f / 60.0f);  // lands and settles
  // Read only after two seconds of settling, so the pit is laid around the place where the car
  // really stands.
  const b2Vec2 at = jeep->chassisBody->GetPosition();
  // Water 6 deep around the car; its surface well above the wheels.
  selectedStageIndex = 2;  // water takes the configured depth on the seasons stage only
  // The pit reaches 8 units to each side. Its surface is 2.75 above the chassis and its bottom
  // 3.25 below, which leaves the wheels well inside the sensor.
  Pit* pit = Pit::create(3, layer->contentNode, layer->physicsWorld, layer, 0.5f, nullptr, 6.0f, at.x - 8.0f,
                         at.y + 3.0f, at.x + 8.0f, at.y + 3.0f);
  // The depth was fixed when the pit was created, so the index can go back before the world runs
  // on.
  selectedStageIndex = 1;
  ASSERT_NE(pit, nullptr);
  layer->contentNode->addChild(pit);
  // One step for the new sensor to meet the wheels before the counting starts.
  layer->stepWorld(true, 1.0f / 60.0f);
  for (int frame = 0; frame < 300; ++frame) {
    const int front = jeep->frontLiquidFrames;
    const int rear = jeep->rearLiquidFrames;
    layer->stepWorld(true, 1.0f / 60.0f);
    // Both counters must grow on every single step: one step without the liquid bit on either
    // wheel fails the test, even if later steps make up for it.
    ASSERT_GT(jeep->frontLiquidFrames, front) << "frame " << frame;
    ASSERT_GT(jeep->rearLiquidFrames, rear) << "frame " << frame;
  }
  // Taken out while the layer's physics world is still there, since the pit's sensor body lives in
  // that world.
  pit->removeFromParentAndCleanup(true);
}

TEST(PitRenderTest, WaterShowsBelowTheSurfaceLineAndNothingAbove) {
  PixelHarness harness(200, 200);
  if (!harness.ok()) GTEST_SKIP() << harness.error();
  const int savedStage = selectedStageIndex;
  selectedStageIndex = 2;
  // Declared after the harness, so it is destroyed before it, while the graphics context still
  // exists.
  PitShader shader;
  {
    // Declared before the pit is made and inside this block, so it outlives the pit that is let go
    // at the end of the block.
    PhysicsWorld physics(b2Vec2(0.0f, -10.0f), nullptr, nullptr);
    CCPoolManager::sharedPoolManager()->push();
    // World units drawn at 10 pixels each: the pit spans x 2..16, surface at y 10.
    CCNode* world = CCNode::create();
    world->setScale(10.0f);
    harness.scene()->addChild(world);
    // The strip starts half a unit to the right and the surface lies a quarter lower, so 1.5 to
    // 15.5 at 10.25 is drawn from 2 to 16 at 10. With a depth of 4 the bottom is at 6, or pixel
    // rows 100 and 60.
    Pit* pit = Pit::create(6, world, &physics, nullptr, 0.5f, nullptr, 4.0f, 1.5f, 10.25f, 15.5f, 10.25f);
    ASSERT_NE(pit, nullptr);
    world->addChild(pit);
    harness.drawFrame(1.0 / 60.0);
    // The strip is built during a frame's update, so a second frame is drawn before any pixel is
    // read.
    harness.drawFrame(1.0 / 60.0);
    int blueBelow = 0, anyAbove = 0;
    for (int x = 30; x < 150; x += 4) {
      for (int y = 65; y < 95; y += 3) {  // between the surface (100) and the bottom (60)
        const ccColor4B c = harness.pixelAt(x, y);
        // Counts a pixel as water when blue is strong and clearly ahead of red, which leaves room
        // for the shader's moving light and dark.
        if (c.b > c.r + 40 && c.b > 100) ++blueBelow;
      }
      for (int y = 106; y < 190; y += 6) {
        const ccColor4B c = harness.pixelAt(x, y);
        if (c.b > c.r + 40 && c.b > 100) ++anyAbove;
      }
    }
    // 30 columns by 10 rows make 300 samples, so up to 49 may miss the blue test, while above the
    // surface not one may pass it.
    EXPECT_GT(blueBelow, 250);
    EXPECT_EQ(anyAbove, 0);
    // Removing the node and popping the pool drop the references to the pit, so its sensor leaves
    // the physics world before that world is destroyed.
    world->removeFromParentAndCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
  }
  selectedStageIndex = savedStage;
}

}  // namespace
