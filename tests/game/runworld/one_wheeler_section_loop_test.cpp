// A rainbow-style section built from a block with one loop piece: the
// one-wheeler takes the loop piece's edges as a loop (centre = the piece's
// "loopCenter" plus the section's origin) and every other edge of the
// section, which carries the section's other records, as no loop.
#include <gtest/gtest.h>

#include <b2compat/b2compat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/PhysicsWorld.h"
#include "gameplay/GameContentLayer.h"
#include "registered_stage_world.h"
#include "vehicles/bikes/PlayerCarOneWheeler.h"
#include "world/GameContentNode.h"
#include "world/scene/WorldTerrainBlocks.h"
#include "world/sections/JsonComponent.h"
#include "world/stages/BlockStages.h"

namespace {

using runworld_test::RegisteredStageWorld;

// A road 40 long; its middle piece is a loop with its centre at (20, 6).
const char* kLoopBlock = R"({"body": [{"name": "loopyard", "position": {"x": 0, "y": 0}, "fixture": [
  {"name": "ground0", "chain": {"vertices": {"x": [0, 4], "y": [0, 0]}},
   "customProperties": [{"name": "entry", "bool": true}]},
  {"name": "ground1", "chain": {"vertices": {"x": [4, 14], "y": [0, 0]}}},
  {"name": "loop", "chain": {"vertices": {"x": [14, 20, 26, 20, 14.5], "y": [0, 0, 6, 12, 6]}},
   "customProperties": [{"name": "loopCenter", "vec2": {"x": 20, "y": 6}}]},
  {"name": "ground2", "chain": {"vertices": {"x": [26, 36], "y": [0, 0]}},
   "customProperties": [{"name": "coins", "bool": false}]},
  {"name": "ground3", "chain": {"vertices": {"x": [36, 40], "y": [0, 0]}},
   "customProperties": [{"name": "exit", "bool": true}]}
], "customProperties": [{"name": "row", "int": 0}, {"name": "type", "int": 4}]}]})";

// A stage that takes its road block from a file chosen by the test, has no objects file, and
// reports the id on which the one-wheeler looks for loops. Each section from 0 up is a block
// section.
class LoopYard : public StageBootCamp {
 public:
  // The pointer belongs to file, so it holds only while the stage lives and file is left
  // unchanged.
  const char* getBlockFile() override { return file.c_str(); }
  const char* getObjectsFile() override { return nullptr; }
  int getStageId() override { return PlayerCarOneWheeler::kRainbowStage; }
  bool isBlockSection(int n) override { return n >= 0; }
  std::string file;
};

class OneWheelerSectionLoop : public RegisteredStageWorld {
 protected:
  void SetUp() override {
    RegisteredStageWorld::SetUp();
    // A return from the base SetUp does not leave this one, so the harness is checked again before
    // anything is built on it.
    if (!harness || !harness->ok()) return;
    // The process id keeps test processes running side by side from writing the same file.
    path = (std::filesystem::temp_directory_path() / ("loopyard-" + std::to_string(::getpid()) + ".json")).string();
    // The stream is a temporary that closes at the end of this statement, so the block is complete
    // on disk before a stage reads it.
    std::ofstream(path) << kLoopBlock;
    // The maker reads path each time it is called, and hands out a new stage that already knows
    // its file.
    registerChallengeStageMaker([this] {
      auto* stage = new LoopYard();
      stage->file = path;
      return stage;
    });
  }
  void TearDown() override {
    if (!harness || !harness->ok()) return;
    // The provider is shared beyond this fixture, so it is dropped together with the file its
    // block came from.
    TerrainBlockProvider::destroyInstance();
    std::remove(path.c_str());
    RegisteredStageWorld::TearDown();
  }
  std::string path;
};

TEST_F(OneWheelerSectionLoop, OnlyTheLoopPiecesEdgesAreALoop) {
  GameContentLayer* layer = GameContentLayer::create();
  ASSERT_NE(layer, nullptr);
  // The test's own reference keeps the layer alive after it is taken out of the scene, until the
  // release at the end.
  layer->retain();
  harness->scene()->addChild(layer);
  // The length of 40 matches the block's road. The checks below ask the section for its start
  // point and do not rely on the 5000 passed here.
  JsonComponent* section = JsonComponent::create(layer->contentNode, layer->physicsWorld, 40.0f, layer, nullptr, 50,
                                                 51, layer->stage, 5000.0f, 0.0f);
  ASSERT_NE(section, nullptr);
  layer->contentNode->addChild(section, 4);
  ASSERT_TRUE(section->isBlockBuilt());
  section->buildObjects();
  for (int frame = 0; frame < 200; ++frame) section->preFrameUpdate(1.0 / 60.0);

  // Gives the car its stage id only, so no file is set. The section itself was built with the
  // layer's stage.
  LoopYard rainbow;
  auto one = std::make_unique<PlayerCarOneWheeler>(layer->physicsWorld, nullptr, nullptr, &rainbow,
                                                   cocos2d::CCPoint(4900.0f, 50.0f));
  PlayerCarOneWheeler& car = *one;
  PhysicsObject* ground = b2compat::getUserData<PhysicsObject>(section->getBody());
  int loops = 0, others = 0, othersWithRecords = 0;
  cocos2d::CCPoint centre;
  for (b2Fixture* fixture = section->getBody()->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
    // A centre no real loop has, set anew for each edge, so that a value left by an earlier edge
    // cannot pass for this one's.
    car.loopCentre = cocos2d::CCPoint(-1.0f, -1.0f);
    // Cleared for the same reason: a loop bit from the edge before would count this one as a loop
    // as well.
    car.wheelContactBits = 0;
    // The contact is reported by hand with the real ground body and fixture, so each edge is tried
    // once without driving the wheel over it.
    car.onContact(ground, car.wheelBody, fixture);
    const bool loop = (car.wheelContactBits & PlayerCar::kLoopBit) != 0;
    if (loop) {
      ++loops;
      centre = car.loopCentre;
    } else {
      ++others;
      // An edge that carries a record and still is no loop shows that having a record is not
      // enough; it has to be the loop's.
      if (b2compat::getUserData<PhysicsObject>(fixture)) ++othersWithRecords;
      EXPECT_EQ(car.loopCentre, cocos2d::CCPoint(-1.0f, -1.0f)) << "a ground edge moved the loop centre";
    }
  }
  // The loop chain has five points and so four edges. The four road pieces have two points each,
  // which gives four more.
  EXPECT_GE(loops, 4) << "the loop piece's edges";
  EXPECT_GE(others, 4) << "the road's edges";
  EXPECT_GE(othersWithRecords, 1) << "the no-coins piece's edges carry the section's other record";
  // The piece's centre in the section's frame, at the section's place.
  const cocos2d::CCPoint origin = section->getStartPoint();
  // The block puts the centre at x 20 in its own frame, so in the world it lies 20 past the
  // section's start.
  EXPECT_NEAR(centre.x, 20.0f + origin.x, 0.5f);
  // The height is only checked loosely: the block's centre is 6 up, and more than 3 above the
  // origin is enough to tell it from the road.
  EXPECT_GT(centre.y, origin.y + 3.0f);
  // The car was built in the layer's physics world, so it goes first, then the section, then the
  // layer.
  one.reset();
  section->removeFromParentAndCleanup(true);
  layer->removeFromParentAndCleanup(true);
  layer->release();
}

}  // namespace
