// Level objects that take part through the world's hooks: zombies, presents
// and trigger fields, wrecked cars (real contacts in a real world), block
// sections (season reports and swapper, pick-up snapping, GL restore).
#include <b2compat/b2compat.h>

#include <map>

#include "world/WorldObjectHooks.h"
#include "objects/Package.h"
#include "runworld_support.h"

using namespace runworld_test;

namespace {

// Answers the layer's stage questions from plain fields, so a test can switch a feature on or off
// between two steps on the same stage.
class HookStage : public StubStage {
 public:
  bool zombies = false, triggers = false, swapper = false;
  int yearLength = 0;
  float density = 1.0f;
  bool hasZombieContacts() override { return zombies; }
  bool hasTriggerContacts() override { return triggers; }
  bool hasBackgroundSwapper() override { return swapper; }
  int getSeasonYearLength() override { return yearLength; }
  float getCollectableDensity() override { return density; }
};

// Keeps the body it was last asked about; asked stays null when the layer never put the question,
// which is how the tests tell "not asked" from "asked and refused".
class TestZombie : public PhysicsObject, public WorldZombie {
 public:
  explicit TestZombie(bool joined) : PhysicsObject(0x8000, 0), joined_(joined) {}
  bool isJoinedTo(b2Body* body) override {
    asked = body;
    return joined_;
  }
  void markSupported() override { ++hits; }
  b2Body* asked = nullptr;
  int hits = 0;

 private:
  bool joined_;
};

// Records each object that set it off and the run handed over with it. One touch may report more
// than once, so tests check who is in the list and not how many.
class TestTriggerField : public PhysicsObject, public WorldTriggerField {
 public:
  TestTriggerField() : PhysicsObject(0x100, 7) {}
  void onTriggered(PhysicsObject* present, RunEvents* r) override {
    presents.push_back(present);
    run = r;
  }
  std::vector<PhysicsObject*> presents;
  RunEvents* run = nullptr;
};

// Stores the bodies reported as hit, to show that the layer passes the wreck's own body and not
// the car's.
class TestWreck : public PhysicsObject, public WorldWreckedCar {
 public:
  TestWreck() : PhysicsObject(0x2000, 2) {}
  void markPartHit(b2Body* part) override { hitParts.push_back(part); }
  std::vector<b2Body*> hitParts;
};

class ContactHooksTest : public BareWorld {
 protected:
  void SetUp() override {
    BareWorld::SetUp();
    hookStage = new HookStage();
    // The layer's pointer is about to be overwritten, so the stage made by the base set-up has to
    // be deleted here.
    delete layer->stage;
    layer->stage = hookStage;
    physics.world()->SetContactListener(layer);
  }
  b2Body* addBody(b2BodyType type, b2Vec2 at, float radius, PhysicsObject* owner) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    b2Body* body = physics.world()->CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = radius;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
    // Mixed-in classes are stored as their PhysicsObject base, as the world reads them.
    b2compat::setUserData(body, owner);
    return body;
  }
  void step() { physics.step(1.0f / 60.0f); }

  HookStage* hookStage = nullptr;
  b2compat::World physics{b2Vec2(0, 0)};
};

TEST_F(ContactHooksTest, AZombiePartStillOnItsTorsoTouchingSolidGroundSupportsItOnZombieStagesOnly) {
  // The girder outlives the loop, but each case has its own zombie with fresh counters.
  PhysicsObject girder(0x40, 0);
  struct Case {
    bool zombieStage, joined;
    int hits;
  };
  for (const Case& c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
    hookStage->zombies = c.zombieStage;
    TestZombie zombie(c.joined);
    // One of the two bodies has to be dynamic, because Box2D makes no contact between two static
    // ones. Their centres are 0.4 apart and the radii add up to 1.0, so they overlap from the
    // first step.
    b2Body* girderBody = addBody(b2_dynamicBody, b2Vec2(50, 0), 0.5f, &girder);
    b2Body* zombieBody = addBody(b2_staticBody, b2Vec2(50.4f, 0), 0.5f, &zombie);
    step();
    EXPECT_EQ(zombie.hits > 0, c.hits > 0) << c.zombieStage << c.joined;
    // Asked about its own touching part, never the ground's body.
    EXPECT_EQ(zombie.asked, c.zombieStage ? zombieBody : nullptr);
    (void)girderBody;
    // Both bodies go before the zombie leaves scope, since its body still points at it. This also
    // keeps the next case free of old contacts.
    physics.world()->DestroyBody(girderBody);
    physics.world()->DestroyBody(zombieBody);
  }
}

TEST_F(ContactHooksTest, APresentReachingATriggerFieldSetsItOffInEitherOrder) {
  hookStage->triggers = true;
  Package present;
  present.setSubtype(6);
  Package parcel;  // subtype 0: no present
  TestTriggerField field;
  // Both packages overlap the field, at 0.5 from its centre with radii adding up to 0.8, but are
  // 1.0 apart and so do not touch each other. The field's list can therefore differ only by
  // subtype.
  addBody(b2_staticBody, b2Vec2(50, 0), 0.5f, &field);
  addBody(b2_dynamicBody, b2Vec2(50.5f, 0), 0.3f, &present);
  addBody(b2_dynamicBody, b2Vec2(49.5f, 0), 0.3f, &parcel);
  step();
  ASSERT_FALSE(field.presents.empty());
  for (PhysicsObject* p : field.presents) EXPECT_EQ(p, &present);
  EXPECT_EQ(field.run, &run);

  // The bodies stay where they are; only the stage's answer changes, and it is read again for the
  // new step.
  hookStage->triggers = false;
  field.presents.clear();
  step();
  EXPECT_TRUE(field.presents.empty());
}

TEST_F(ContactHooksTest, AWreckedCarMarksThePartTheCarHit) {
  TestWreck wreck;
  b2Body* chassis = addBody(b2_dynamicBody, b2Vec2(0, 0), 0.5f, car);
  // The circles overlap by 0.2: the radii add up to 0.8 and the centres are 0.6 apart.
  b2Body* part = addBody(b2_staticBody, b2Vec2(0.6f, 0), 0.3f, &wreck);
  (void)chassis;
  step();
  ASSERT_FALSE(wreck.hitParts.empty());
  EXPECT_EQ(wreck.hitParts.front(), part);
  ASSERT_FALSE(car->contacts.empty());  // the car hears of it as well
  EXPECT_EQ(car->contacts.front(), &wreck);
}

// A block section with a season block, a swapper and marked pick-up records.
class TestSwapper : public WorldSeasonSwapper {
 public:
  void update(float distance) override { distances.push_back(distance); }
  std::vector<float> distances;
};

// A block section whose answers are set by hand: its mode, block number, records and optional
// swapper. It is a component as well, so it can sit in the block spawner's window and be found
// there by position.
class TestSection : public GameComponent, public WorldBlockSection {
 public:
  static TestSection* create(float start, float end, int block) {
    auto* s = new TestSection();
    s->initSpan(cocos2d::CCPoint(start, 0), cocos2d::CCPoint(end, 0));
    s->block = block;
    s->autorelease();
    return s;
  }
  int blockMode() const override { return mode; }
  // With no records x comes back unchanged. The comparison is strict, so on a tie the earlier
  // record wins: with 50 and 110, an x of 80 is 30 from both and gives 50. The snapping test
  // relies on this.
  float findClosestRecord(float x) override {
    float best = records.empty() ? x : records.front();
    for (float r : records)
      if (std::fabs(r - x) < std::fabs(best - x)) best = r;
    return best;
  }
  int lookupBlockField() override { return block; }
  // Null means that the section has no swapper. Otherwise the pointer leads into the section
  // itself and is valid only as long as the section is.
  WorldSeasonSwapper* backgroundSwapper() override { return hasSwapper ? &swapper : nullptr; }
  void uploadVertexBuffers() override { ++uploads; }

  int mode = 1, block = 0, uploads = 0;
  bool hasSwapper = false;
  std::vector<float> records;
  TestSwapper swapper;
};

class BlockSectionHooksTest : public BareWorld {
 protected:
  void SetUp() override {
    BareWorld::SetUp();
    hookStage = new HookStage();
    hookStage->blocks = true;
    delete layer->stage;
    layer->stage = hookStage;
    // The inherited pointer must follow, as the stage it pointed to has just been deleted.
    stage = hookStage;
    layer->blockSpawner = addSpawner(ComponentSpawner::kBlockSection);
  }
  // The window is filled in call order, so tests add their sections from left to right. The retain
  // is needed because create returns an autoreleased object, which the pool would otherwise free.
  TestSection* addSection(float start, float end, int block) {
    TestSection* s = TestSection::create(start, end, block);
    s->retain();  // the spawner's window holds one reference
    layer->blockSpawner->window.push_back(s);
    return s;
  }
  HookStage* hookStage = nullptr;
};

TEST_F(BlockSectionHooksTest, SeasonBlocksReportProgressAndTheWrapOfAYear) {
  hookStage->swapper = true;
  hookStage->yearLength = 3;
  // Four sections of 50 units with blocks 0, 1, 2, 0: the last one starts the second year of a
  // three-block cycle.
  for (int i = 0; i < 4; ++i) addSection(static_cast<float>(i) * 50.0f, static_cast<float>(i + 1) * 50.0f, i % 3);
  std::vector<int> reported;
  struct Recorder : RecordingRun {
    std::vector<int>* into = nullptr;
    void showSeasonYearCompleted(int block) override { into->push_back(block); }
  } recorder;
  // Halting cuts the rest of the frame short; the season report still has to come through.
  recorder.halted = true;
  recorder.into = &reported;
  layer->gameLayer = &recorder;
  // 10 lies in the first block and reports nothing, 60 enters block 1, 70 stays in it, 110 enters
  // block 2 and 160 wraps to block 0. Only a change of block is reported.
  for (float x : {10.0f, 60.0f, 70.0f, 110.0f, 160.0f}) {
    car->x = x;
    layer->preFrameUpdate(1.0 / 60.0);
  }
  EXPECT_EQ(reported, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(layer->seasonBlock, 0);
}

TEST_F(BlockSectionHooksTest, TheNextSectionsSwapperHearsTheDistanceToItsStart) {
  hookStage->swapper = true;
  run.halted = true;
  addSection(0.0f, 50.0f, 0);
  TestSection* next = addSection(50.0f, 100.0f, 1);
  next->hasSwapper = true;
  car->x = 20.0f;
  layer->preFrameUpdate(1.0 / 60.0);
  hookStage->swapper = false;  // stages without a swapper never drive one
  layer->preFrameUpdate(1.0 / 60.0);
  // The next section starts at 50 and the car is at 20, which gives 30. A single entry shows that
  // the second frame, with the stage's swapper off, added none.
  EXPECT_EQ(next->swapper.distances, std::vector<float>{30.0f});
}

TEST_F(BlockSectionHooksTest, PickupsSnapToMarkedRecordsAndRetryFurtherOnARepeat) {
  hookStage->density = 0.0f;  // no coins: only the placement's x is looked at
  // Set far above the few placements made here, so that no fuel comes due among them.
  layer->fuelEvery = 1000;
  b2compat::World physics{b2Vec2(0, 0)};
  layer->world = physics.world();
  TestSection* section = addSection(0.0f, 400.0f, 0);
  section->records = {50.0f, 110.0f};
  layer->nextPickupX = 20.0f;

  // The next position is counted from the snapped place, not from the requested one: 50 + 30 = 80.
  layer->placePickups();  // 20 snaps to 50
  EXPECT_FLOAT_EQ(layer->nextPickupX, 80.0f);
  EXPECT_FLOAT_EQ(layer->blockSnapAdvance, 0.0f);
  // A tie between the records at 50 and 110 goes to 50, which is already in recentPlacements. The
  // call places nothing and leaves nextPickupX alone; only blockSnapAdvance grows, so the next
  // call searches from 110.
  layer->placePickups();  // 80 snaps to 50 again: nothing, try 30 further
  EXPECT_FLOAT_EQ(layer->nextPickupX, 80.0f);
  EXPECT_FLOAT_EQ(layer->blockSnapAdvance, 30.0f);
  EXPECT_EQ(layer->placementCount, 1);
  layer->placePickups();  // 80 + 30 snaps to 110
  EXPECT_FLOAT_EQ(layer->nextPickupX, 140.0f);
  EXPECT_FLOAT_EQ(layer->blockSnapAdvance, 0.0f);
  EXPECT_EQ(layer->recentPlacements, (std::vector<float>{50.0f, 110.0f}));

  // With snapping, 140 would go back to the record at 110. Here it is used as it is, and the next
  // position is 140 + 30 = 170.
  section->mode = 0;  // a section without a block keeps X
  layer->placePickups();
  EXPECT_FLOAT_EQ(layer->nextPickupX, 170.0f);
  // The world belongs to this test's local physics object, so the layer must let go of it before
  // that object is destroyed.
  layer->world = nullptr;
}

// Two sections are in the window, so the test fails if only one of them is uploaded, and the exact
// count fails if one is uploaded twice.
TEST_F(BlockSectionHooksTest, RestoringGLBuffersUploadsEveryBlockSectionOnce) {
  TestSection* a = addSection(0.0f, 50.0f, 0);
  TestSection* b = addSection(50.0f, 100.0f, 1);
  layer->restoreGLBuffers();
  EXPECT_EQ(a->uploads, 1);
  EXPECT_EQ(b->uploads, 1);
}

}  // namespace
