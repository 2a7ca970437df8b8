// Track sections of a block-built stage in a run: placed ahead of the car
// and retired behind it, driven across, and the section's own answers
// (edges per frame, secrets, rows, snapping, lead-in, re-upload, teardown).
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "foundation/PhysicsWorld.h"
#include "foundation/VertexBuffer.h"
#include "gameplay/Achievement.h"
#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "registered_stage_world.h"
#include "support/run_achievements.h"
#include "world/GameContentNode.h"
#include "world/IdolRegistry.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"
#include "world/scene/JsonObjectNode.h"
#include "world/scene/WorldSceneObjects.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"
#include "world/stages/BlockStages.h"

namespace {

using runworld_test::RecordingRun;
using runworld_test::RegisteredStageWorld;

// When the variable is unset the path falls back to "tests/...", which resolves only if the
// working directory is the one that holds the tests folder.
std::string fixture(const char* name) {
  const char* root = std::getenv("VELTRAX_TEST_SOURCE_DIR");
  return std::string(root ? root : "tests") + "/game/runworld/fixtures/" + name;
}

// The boot camp on the fixture blocks, without a scene file; `id` lets a
// test ask as another stage number where a rule depends on it.
class FixtureBootCamp : public StageBootCamp {
 public:
  // The pointer leads into the member string, so it holds only while the stage lives and file is
  // not reassigned.
  const char* getBlockFile() override { return file.c_str(); }
  const char* getObjectsFile() override { return nullptr; }
  int getStageId() override { return id; }
  std::string file = fixture("blocks_small.json");
  int id = 8;
};

// Box2D keeps a body's fixtures in a linked list, so the count walks it; a body without fixtures
// gives 0.
int fixtureCount(b2Body* body) {
  int n = 0;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

int bodyCount(b2World* world) {
  int n = 0;
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) ++n;
  return n;
}

// Shared ground for the section tests: each one makes a layer on the fixture stage, adds sections
// through the spawner or by hand, and drops the layer before TearDown runs.
class BlockSectionWorld : public RegisteredStageWorld {
 protected:
  void SetUp() override {
    RegisteredStageWorld::SetUp();
    // Without a working harness no stage maker is registered here, so the setup ends early.
    if (!harness || !harness->ok()) return;
    registerChallengeStageMaker([] { return new FixtureBootCamp(); });
  }
  void TearDown() override {
    // The block provider is a singleton. Dropping it here keeps blocks that one test loaded,
    // through loadText for instance, from reaching the next.
    TerrainBlockProvider::destroyInstance();
    RegisteredStageWorld::TearDown();
  }
  // Returns the layer with an extra reference held for the test, so the pointer stays good even
  // once the layer is off the scene. Each call needs a matching dropLayer; a failed create comes
  // back as null and holds nothing.
  GameContentLayer* makeLayer() {
    GameContentLayer* layer = GameContentLayer::create();
    if (layer) {
      layer->retain();
      harness->scene()->addChild(layer);
    }
    return layer;
  }
  void dropLayer(GameContentLayer* layer) {
    // The layer leaves the scene and is cleaned up while the test's reference still keeps it
    // alive; the release comes after that.
    layer->removeFromParentAndCleanup(true);
    layer->release();
  }
  // Window components of other types are skipped and the window's order is kept, so front() is the
  // section furthest behind and back() the one furthest ahead. Sections from makeSection are not
  // in the window and do not show up here.
  std::vector<JsonComponent*> sections(GameContentLayer* layer) {
    std::vector<JsonComponent*> out;
    for (GameComponent* c : layer->blockSpawner->window)
      if (auto* s = dynamic_cast<JsonComponent*>(c)) out.push_back(s);
    return out;
  }
  // A section made directly, as the spawner would, on the layer's world.
  JsonComponent* makeSection(GameContentLayer* layer, GameComponent* previous, int index, float x) {
    // The width comes from the stage for this index, not from the caller. Tests that chain
    // sections must therefore step x themselves, as with 100 and 130 for a 30-unit ramp.
    JsonComponent* s = JsonComponent::create(layer->contentNode, layer->physicsWorld, layer->stage->getSectionLength(index),
                                             layer, previous, index, index + 1, layer->stage, x, 0.0f);
    // The section joins the world node before its objects are built, and takes z-order 4 whatever
    // its ground mode, unlike sections the spawner places.
    layer->contentNode->addChild(s, 4);
    s->buildObjects();
    return s;
  }
};

TEST_F(BlockSectionWorld, TheJeepDrivesAcrossJoinsWithSectionsPlacedAheadAndRetiredBehind) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  RecordingRun run;
  run.gas = true;
  // The layer keeps a plain pointer to a local of this test, which is why it is cleared again
  // before the layer is dropped.
  layer->gameLayer = &run;
  layer->stepWorld(true, 1.0f / 30.0f);
  layer->preFrameUpdate(0.0);
  layer->onEnterTransitionDidFinish();

  const float startX = layer->car->getPosition(true).x;
  std::set<int> drivenOver;
  bool sawBlock = false, sawOpen = false;
  // 60 * 40 = 2400 steps of 1/60 second, or 40 simulated seconds of driving with the gas held
  // down.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    layer->stepWorld(false, 1.0f / 60.0f);
    harness->driveFrame(frame);
    const cocos2d::CCPoint at = layer->car->getPosition(true);
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << frame;
    auto* here = dynamic_cast<JsonComponent*>(layer->blockSpawner->componentAt(at.x));
    // The cast also gives null for a component of another type, so this fails both on a gap in the
    // track and on a foreign component.
    ASSERT_NE(here, nullptr) << "no section under the car at " << at.x;
    drivenOver.insert(here->getIndex());
    // Never below the ground it is over (the chassis sits above it).
    if (!here->isBlockBuilt()) {
      // Block sections are left out because their getHeightAt gives the start height for any x,
      // which says nothing about a slope. One unit of slack is allowed under the line.
      ASSERT_GT(at.y, here->getHeightAt(at.x) - 1.0f) << frame;
    }
    for (JsonComponent* s : sections(layer)) {
      // Open ground, mode 2, is drawn one layer below the other sections.
      ASSERT_EQ(s->getZOrder(), s->groundMode() == 2 ? 3 : 4) << s->getIndex();
      // A section may trail the car by up to 90 units. With the car at 300, one ending at 215 is
      // still fine, while one ending at 205 is 95 behind and fails.
      ASSERT_LE(at.x - s->getEndPoint().x, 70.0f + 20.0f) << "section " << s->getIndex() << " kept too long";
      ASSERT_TRUE(s->isBuilt());
      sawBlock = sawBlock || s->isBlockBuilt();
      sawOpen = sawOpen || s->groundMode() == 2;
    }
    // The window reaches ahead of the car.
    ASSERT_GT(layer->blockSpawner->window.back()->getEndPoint().x, at.x + 40.0f) << frame;
  }
  EXPECT_GT(layer->car->getPosition(true).x - startX, 100.0f);
  // The set holds each index once however many frames the car spends there, so four entries mean
  // four different sections were driven over.
  EXPECT_GE(drivenOver.size(), 4u);  // several joins crossed
  EXPECT_TRUE(sawBlock);
  EXPECT_TRUE(sawOpen);
  EXPECT_GT(sections(layer).front()->getIndex(), 0);  // the first ones were retired
  layer->gameLayer = nullptr;
  dropLayer(layer);
}

TEST_F(BlockSectionWorld, EdgesArriveAFewPerFrameExceptInTheFirstSections) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  struct Case {
    int index;
    int perFrame;
  } cases[] = {{0, 10000}, {1, 4}, {2, 6}, {3, 4}, {4, 6}};  // 2 and 4 are blocks
  float x = 1000.0f;
  for (const Case& c : cases) {
    JsonComponent* s = makeSection(layer, nullptr, c.index, x);
    // Steps of 200 units keep the sections well clear of each other.
    x += 200.0f;
    // Read before the update, since the update moves edges from this queue onto the body.
    const std::size_t queued = s->pendingEdgeCount();
    ASSERT_GT(queued, 0u) << c.index;
    s->preFrameUpdate(1.0 / 60.0);
    // The body's fixtures after a single update are the edges of that one frame. A queue shorter
    // than the limit is taken whole: 3 queued edges under a limit of 4 give 3 fixtures.
    EXPECT_EQ(static_cast<std::size_t>(fixtureCount(s->getBody())), std::min<std::size_t>(queued, c.perFrame))
        << "section " << c.index;
  }
  dropLayer(layer);
}

TEST_F(BlockSectionWorld, ABlockSectionAnswersItsRowItsStartHeightAndItsSecretOnce) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  JsonComponent* ramp = makeSection(layer, nullptr, 2, 500.0f);
  JsonComponent* flat = makeSection(layer, ramp, 4, 530.0f);
  ASSERT_TRUE(ramp->isBlockBuilt() && flat->isBlockBuilt());
  EXPECT_EQ(ramp->lookupBlockField(), 0);
  EXPECT_EQ(flat->lookupBlockField(), 1);
  EXPECT_FLOAT_EQ(ramp->getWidth(), 30.0f);
  // A block section does not follow its slope here: near the start, in the middle and near the end
  // the answer is exactly the start height.
  for (float x : {501.0f, 515.0f, 529.0f}) EXPECT_EQ(ramp->getHeightAt(x), ramp->getStartPoint().y);
  ASSERT_NE(ramp->getSecret(), nullptr);
  EXPECT_EQ(flat->getSecret(), nullptr);
  // The sections are not in the spawner's window: ask the secret itself, as claimSecretAt does.
  EXPECT_TRUE(ramp->getSecret()->markFound());
  EXPECT_FALSE(ramp->getSecret()->markFound());
  dropLayer(layer);
}

TEST_F(BlockSectionWorld, SecretsAreClaimedOnceThroughTheWorld) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  // The spawner's section 2 is the ramp with the secret.
  layer->blockSpawner->advanceTo(200.0f);
  JsonComponent* ramp = nullptr;
  for (JsonComponent* s : sections(layer))
    if (s->isBlockBuilt() && s->getSecret()) ramp = s;
  ASSERT_NE(ramp, nullptr);
  // The secret covers a place inside the ramp, so the claim is made 13 units past its start,
  // wherever the spawner put it.
  const float inside = ramp->getStartPoint().x + 13.0f;
  EXPECT_TRUE(layer->claimSecretAt(inside));
  EXPECT_FALSE(layer->claimSecretAt(inside));
  dropLayer(layer);
}

TEST_F(BlockSectionWorld, PickupsSnapToCoinPiecesOnStagesThatDoNotTakeTheFirst) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  // The cast relies on SetUp having registered a maker that returns FixtureBootCamp. The id can
  // change in mid-test because the stage is asked for it again on later calls.
  static_cast<FixtureBootCamp*>(layer->stage)->id = 5;  // not among the first-piece stages
  JsonComponent* ramp = makeSection(layer, nullptr, 2, 100.0f);  // coins allowed on 100..130
  JsonComponent* flat = makeSection(layer, ramp, 4, 130.0f);      // no coins
  // The answer is a spot one unit inside the ramp, which starts at 100. Asking from 110, within
  // the section, or from 95, before it, leads to the same 101.
  EXPECT_FLOAT_EQ(ramp->findClosestRecord(110.0f), 101.0f);
  EXPECT_FLOAT_EQ(ramp->findClosestRecord(95.0f), 101.0f);
  EXPECT_FLOAT_EQ(flat->findClosestRecord(140.0f), 140.0f);  // no coin piece: x stays
  static_cast<FixtureBootCamp*>(layer->stage)->id = 8;
  EXPECT_FLOAT_EQ(ramp->findClosestRecord(110.0f), 110.0f);  // the boot camp takes the first piece as it is
  dropLayer(layer);
}

TEST_F(BlockSectionWorld, ALeadInIsFlatEverywhere) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  // Index -1 marks the lead-in. It runs from -300 to -250, so the samples below reach from one
  // unit after its start to one unit before its end.
  JsonComponent* lead = JsonComponent::create(layer->contentNode, layer->physicsWorld, 50.0f, layer, nullptr, -1, 0,
                                              layer->stage, -300.0f, 0.0f);
  ASSERT_NE(lead, nullptr);
  layer->contentNode->addChild(lead, 4);
  lead->buildObjects();
  EXPECT_FALSE(lead->isBlockBuilt());
  ASSERT_EQ(lead->getRecords().size(), 1u);
  // 200 segments over 50 units is four per unit, each 0.25 wide.
  EXPECT_EQ(lead->getRecords()[0].segments, 200);  // 50 units
  const float h = lead->getHeightAt(-299.0f);
  for (float x : {-280.0f, -260.0f, -251.0f}) EXPECT_FLOAT_EQ(lead->getHeightAt(x), h);
  lead->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(lead->pendingEdgeCount(), 0u);  // a lead-in takes all its edges at once
  dropLayer(layer);
}

TEST_F(BlockSectionWorld, ARebuiltContextGetsTheSameStripsAgain) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  JsonComponent* s = sections(layer).front();
  // Buffer 0 belongs to record 0, whose fill is the copy kept in main memory that the buffer is
  // compared with.
  VertexBuffer* buffer = s->fillBuffer(0);
  ASSERT_NE(buffer, nullptr);
  const std::vector<float>& host = s->getRecords()[0].fill;
  // Only the buffer's floats are wiped; the record's copy stays whole, and the strips can be
  // brought back from it.
  std::fill(buffer->floats(), buffer->floats() + host.size(), 0.0f);  // as after a lost context
  layer->restoreGLBuffers();
  EXPECT_TRUE(std::equal(host.begin(), host.end(), buffer->floats()));
  dropLayer(layer);
}

TEST_F(BlockSectionWorld, ObjectsHandedToTheWorldNodeLeaveWithTheRunBeforeItsWorld) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  b2World* world = layer->physicsWorld->world;
  // Made in a pool of its own, so the world node is its only owner.
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  JsonComponent* s = makeSection(layer, nullptr, 3, 400.0f);
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  // A placed object that owns a body in the world.
  JsonObjectNode* object = JsonObjectNode::create(world);
  b2BodyDef def;
  def.type = b2_dynamicBody;
  object->addBody(world->CreateBody(&def));
  s->placeOnWorldNode(object, 2);
  // Counted once the section's body and the object's body both exist, so the drop by one below
  // shows the object's body outliving its section.
  const int before = bodyCount(world);
  s->removeFromParentAndCleanup(true);  // the section goes; its object waits in the queue
  EXPECT_EQ(layer->contentNode->queuedRemovals(), 1u);
  EXPECT_EQ(bodyCount(world), before - 1);  // the section's own body went at once
  // The run ends right away: the queued object must go before the world does
  // (AddressSanitizer reports it otherwise).
  dropLayer(layer);
}

// The seasons' kind of stage on the fixture blocks: weather and a swapper.
class SeasonCamp : public FixtureBootCamp {
 public:
  bool hasBackgroundSwapper() override { return true; }
  int getSectionSeason(int) override { return 2; }
  const char* getSwapSkyTexture(int) override { return "seasons-autumn-sky"; }
};

class SeasonSwapper : public WorldSeasonSwapper {
 public:
  void update(float) override {}
};

class BackdropSectionWorld : public BlockSectionWorld {
 protected:
  void SetUp() override {
    BlockSectionWorld::SetUp();
    if (!harness || !harness->ok()) return;
    // Registered after the base setup, so that this stage takes the place of the plain fixture
    // camp.
    registerChallengeStageMaker([] { return new SeasonCamp(); });
    ObjectFactory& factory = ObjectFactory::shared();
    factory.replace(object_names::kWeather, [this](const ObjectPlacement& p) {
      weather.push_back(p);
      return CreatedObject{.node = cocos2d::CCNode::create()};
    });
    factory.replace(object_names::kSeasonSwapper, [this](const ObjectPlacement& p) {
      swappers.push_back(p);
      CreatedObject made;
      made.swapper = std::make_unique<SeasonSwapper>();
      return made;
    });
  }
  void TearDown() override {
    // The factory is shared between tests, so both makers are taken out before the vectors they
    // write to are gone.
    ObjectFactory::shared().replace(object_names::kWeather, nullptr);
    ObjectFactory::shared().replace(object_names::kSeasonSwapper, nullptr);
    BlockSectionWorld::TearDown();
  }
  std::vector<ObjectPlacement> weather;
  std::vector<ObjectPlacement> swappers;
};

TEST_F(BackdropSectionWorld, WeatherOverEachSectionAndASwapperWhereTheBlockRowChanges) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  // Making the layer can already place sections with weather and swappers; only those made below
  // should count.
  weather.clear();
  swappers.clear();
  // Popping the pool drops the references held by create, which leaves the nodes to their real
  // owners when a section is removed further down.
  cocos2d::CCPoolManager::sharedPoolManager()->push();
  // The blocks named for 1 and 2 are "ramp" (row 0), for 4 "flat" (row 1).
  JsonComponent* lead = makeSection(layer, nullptr, 1, 580.0f);
  JsonComponent* ramp = makeSection(layer, lead, 2, 600.0f);
  JsonComponent* flat = makeSection(layer, ramp, 4, 630.0f);
  cocos2d::CCPoolManager::sharedPoolManager()->pop();
  // One weather node for each of the three sections, in build order, so entry 2 belongs to the
  // section at 630.
  ASSERT_EQ(weather.size(), 3u);
  EXPECT_FLOAT_EQ(weather[2].position.x, 630.0f);
  EXPECT_FLOAT_EQ(weather[2].position.y, flat->getOrigin().y);
  EXPECT_EQ(weather[2].season, 2);
  EXPECT_FLOAT_EQ(weather[2].sectionWidth, 30.0f);
  ASSERT_NE(flat->getWeather(), nullptr);
  EXPECT_EQ(flat->getWeather()->getZOrder(), -1);
  EXPECT_EQ(flat->getWeather()->getParent(), layer->contentNode);

  EXPECT_EQ(lead->backgroundSwapper(), nullptr);  // nothing before it
  EXPECT_EQ(ramp->backgroundSwapper(), nullptr);  // row 0 -> 0
  ASSERT_NE(flat->backgroundSwapper(), nullptr);  // row 0 -> 1
  ASSERT_EQ(swappers.size(), 1u);
  EXPECT_EQ(swappers[0].sectionIndex, 4);
  EXPECT_STREQ(swappers[0].skyTexture, "seasons-autumn-sky");
  EXPECT_EQ(swappers[0].host, layer);

  // A section that goes hands its weather to the world node's queue.
  const std::size_t queued = layer->contentNode->queuedRemovals();
  flat->removeFromParentAndCleanup(true);
  EXPECT_EQ(layer->contentNode->queuedRemovals(), queued + 1);
  dropLayer(layer);
}

TEST_F(BackdropSectionWorld, WithoutBlocksThereIsNoRowToCompareAndNoSwapper) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  // Replaces the blocks after the layer has been made from the fixture file, so the two sections
  // below find none under any name.
  TerrainBlockProvider::getInstance()->loadText("{\"body\": []}", "empty");
  swappers.clear();
  JsonComponent* first = makeSection(layer, nullptr, 2, 600.0f);
  JsonComponent* second = makeSection(layer, first, 3, 630.0f);
  EXPECT_EQ(second->backgroundSwapper(), nullptr);
  EXPECT_TRUE(swappers.empty());
  EXPECT_EQ(second->lookupBlockField(), 0);  // no block reads as row 0
  dropLayer(layer);
}

TEST_F(BlockSectionWorld, TheJunglesFirstSectionStartsTheTreasureCountAfresh) {
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  auto* stage = static_cast<FixtureBootCamp*>(layer->stage);
  for (int id : {8, 30}) {
    // Each pass starts from a registry with one collected idol. Building section 0 clears that
    // mark on stage 30 and leaves it on stage 8.
    IdolRegistry::shared().reset();
    IdolRegistry::shared().add("idol-a");
    IdolRegistry::shared().markCollected("idol-a");
    stage->id = id;
    makeSection(layer, nullptr, 0, 900.0f + static_cast<float>(id) * 100.0f);
    EXPECT_EQ(IdolRegistry::shared().isCollected("idol-a"), id != 30) << id;
  }
  stage->id = 8;
  // The registry is shared by the whole process, so it is left empty for later tests.
  IdolRegistry::shared().reset();
  dropLayer(layer);
}

TEST_F(BlockSectionWorld, DeepLevelStartsOnTheNorseAndJungleStagesUnlockTheirAchievements) {
  const test_support::RunAchievementReports reports;
  GameContentLayer* layer = makeLayer();
  ASSERT_NE(layer, nullptr);
  auto* stage = static_cast<FixtureBootCamp*>(layer->stage);
  // The table is global and the loop rewrites entries 65 and 73, so a full copy is kept and put
  // back at the end.
  const std::map<int, Achievement> saved = achievementTable;
  // A single flat block, 10 units long and open at both ends, whose name carries the levelStart
  // part these cases turn on.
  TerrainBlockProvider::getInstance()->loadText(
      R"({"body": [{"name": "cave_levelStart", "fixture": [{"name": "ground", "chain": {"vertices":
          {"x": [0, 10], "y": [0, 0]}}, "customProperties": [{"name": "entry", "bool": true},
          {"name": "exit", "bool": true}]}]}]})",
      "level-starts");
  const struct {
    int stage;
    int index;
    int unlocked;  // 0: none
  } cases[] = {{15, 12, 65}, {30, 12, 73}, {15, 10, 0}, {30, 11, 73}, {8, 12, 0}};
  for (const auto& c : cases) {
    // Both are locked again before each case; otherwise an unlock from the case before would still
    // show.
    for (int id : {65, 73}) {
      achievementTable[id].id = id == 65 ? "RAGNAROK_LEVEL" : "JUNGLE_LEVEL";
      achievementTable[id].unlocked = false;
    }
    stage->id = c.stage;
    makeSection(layer, nullptr, c.index, 2000.0f + static_cast<float>(c.index) * 50.0f);
    // Both entries are checked each time, so unlocking the other stage's achievement fails as
    // well.
    EXPECT_EQ(achievementTable[65].unlocked, c.unlocked == 65) << c.stage << " section " << c.index;
    EXPECT_EQ(achievementTable[73].unlocked, c.unlocked == 73) << c.stage << " section " << c.index;
  }
  achievementTable = saved;
  stage->id = 8;
  dropLayer(layer);
}

}  // namespace
