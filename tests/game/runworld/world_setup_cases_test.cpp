// Set-up's edge cases on configured stages: the challenge seed, Christmas
// mode, the block and objects files (present, missing, absent), and when
// the new world steps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/AppDelegate.h"
#include "foundation/PhysicsObject.h"
#include "foundation/PhysicsWorld.h"
#include "gameplay/ChallengeEngine.h"
#include "gameplay/GameContentLayer.h"
#include "world/scene/WorldSceneObjects.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "registered_stage_world.h"
#include "vehicles/core/PlayerCar.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

namespace fs = std::filesystem;

using WorldSetUpCasesTest = RegisteredStageWorld;

// The stage hook writes into one shared vector, which is cleared before each build so that the
// seed from stage 0 cannot leak into the check for stage 5. Stage 0 must record exactly one seed,
// the one ChallengeEngine reports, and stage 5 none.
TEST_F(WorldSetUpCasesTest, OnlyTheChallengeStageIsSeededWithTheDaysSeed) {
  std::vector<unsigned> seeds;
  for (int id : {0, 5}) {
    configure = [&seeds, id](SetUpStage& s) {
      s.id = id;
      s.seeds = &seeds;
    };
    seeds.clear();
    ASSERT_NE(GameContentLayer::create(), nullptr);
    if (id == 0) {
      EXPECT_EQ(seeds, std::vector<unsigned>{ChallengeEngine::getInstance()->getSeed()});
    } else {
      EXPECT_TRUE(seeds.empty());
    }
  }
}

// Both conditions are compared by value: only remote 1 with climate 2 turns the mode on. The case
// with remote 2 on the same climate shows that a merely non-zero switch is not enough.
TEST_F(WorldSetUpCasesTest, ChristmasModeNeedsTheRemoteSwitchAndASnowyStage) {
  struct Case {
    int remote;
    int climate;
    bool christmas;
  };
  AppDelegate app;
  for (const Case& c : {Case{1, 2, true}, Case{1, 1, false}, Case{0, 2, false}, Case{2, 2, false}}) {
    // Other keys get the caller's own fallback, so only the Christmas switch varies. The lambda
    // refers to the loop's case and is replaced on the next pass before another layer is created.
    app.remoteInt = [&c](const std::string& key, int fallback) { return key == "xmas_mode" ? c.remote : fallback; };
    configure = [&c](SetUpStage& s) { s.climate = c.climate; };
    GameContentLayer* layer = GameContentLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->christmasMode, c.christmas) << "remote " << c.remote << " climate " << c.climate;
  }
}

// Gives each test a small block file and objects file on disk, and afterwards drops the parsed
// contents together with the files.
class SceneFilesTest : public RegisteredStageWorld {
 protected:
  void SetUp() override {
    RegisteredStageWorld::SetUp();
    // The process id keeps test processes running side by side out of each other's files. Tests in
    // one process reuse the path, which TearDown empties in between.
    dir = fs::temp_directory_path() / ("world-files-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Kept as members because the stage is handed their c_str() pointers, which must stay valid
    // while the layer is being created.
    blocks = (dir / "blocks.json").string();
    objects = (dir / "objects.json").string();
    // One block with an entry piece and an exit piece, 10 wide.
    std::ofstream(blocks) << R"({"body": [{"name": "start", "fixture": [)"
                             R"({"chain": {"vertices": {"x": [0, 1], "y": [0, 0]}},)"
                             R"( "customProperties": [{"name": "entry", "bool": true}]},)"
                             R"({"chain": {"vertices": {"x": [9, 10], "y": [0, 0]}},)"
                             R"( "customProperties": [{"name": "exit", "bool": true}]}]}]})";
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it.
    std::ofstream(objects) << R"({"body": [{"name": "o_Crate"}]})";
  }
  void TearDown() override {
    // Both singletons outlive a test; without this, the next one could find bodies left from this
    // one.
    TerrainBlockProvider::destroyInstance();
    JsonObjectParser::destroyInstance();
    fs::remove_all(dir);
    RegisteredStageWorld::TearDown();
  }
  fs::path dir;
  std::string blocks, objects;
};

TEST_F(SceneFilesTest, ABlockStageReadsItsBlockAndObjectsFiles) {
  configure = [this](SetUpStage& s) {
    s.blocks = true;
    s.blockFile = blocks.c_str();
    s.objectsFile = objects.c_str();
  };
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->blockSpawner, nullptr);
  EXPECT_NE(TerrainBlockProvider::getInstance()->findBlock("start"), nullptr);
  EXPECT_NE(JsonObjectParser::getInstance()->findBody("o_Crate"), nullptr);
}

// The directory exists but this file was never written, so loading fails on opening it. Set-up
// must still return a layer with a car.
TEST_F(SceneFilesTest, MissingFilesLeaveNoBlocksAndTheRunStillStarts) {
  const std::string missing = (dir / "missing.json").string();
  configure = [&missing](SetUpStage& s) {
    s.blocks = true;
    s.blockFile = missing.c_str();
    s.objectsFile = missing.c_str();
  };
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  EXPECT_NE(layer->car, nullptr);
  EXPECT_TRUE(TerrainBlockProvider::getInstance()->getBlocks().empty());
  EXPECT_TRUE(JsonObjectParser::getInstance()->getBodies().empty());
}

TEST_F(SceneFilesTest, AStageWithoutFilesLeavesTheLoadedOnesAlone) {
  // Loaded by hand before set-up, so the names checked below show that a stage without files
  // neither reloads nor clears them.
  TerrainBlockProvider::getInstance()->load(blocks);
  JsonObjectParser::getInstance()->load(objects);
  selectedStageIndex = 1;  // CountrySide: no blocks, no objects
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->stage->getStageId(), 1);
  EXPECT_EQ(TerrainBlockProvider::getInstance()->getLoadedName(), blocks);
  EXPECT_EQ(JsonObjectParser::getInstance()->getLoadedName(), objects);
}

TEST_F(WorldSetUpCasesTest, TheWorldStepsAfterEntryWhileRunningOrWhenForced) {
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  RecordingRun run;
  layer->gameLayer = &run;
  // Registered objects hear every fixed step.
  struct StepCounter : PhysicsObject {
    explicit StepCounter(PhysicsWorld* world) : PhysicsObject(world, 0, 0) {}
    void physicsStep(double) override { ++count; }
    int count = 0;
  } counter(layer->physicsWorld);
  // Tells whether a frame of 1/60 s ran at least one fixed step; the exact number does not matter.
  const auto steps = [layer, &counter](bool force) {
    const int before = counter.count;
    layer->stepWorld(force, 1.0f / 60.0f);
    return counter.count > before;
  };
  EXPECT_FALSE(steps(false));  // before the entry transition ends
  // Force overrides the wait for the entry transition, and further down the halted run as well.
  EXPECT_TRUE(steps(true));
  layer->onEnterTransitionDidFinish();
  EXPECT_TRUE(steps(false));
  run.halted = true;  // pause screen or result
  EXPECT_FALSE(steps(false));
  EXPECT_TRUE(steps(true));
  // The run is a local that the layer only points to, so the pointer is cleared before the run
  // goes out of scope.
  layer->gameLayer = nullptr;
}

}  // namespace
