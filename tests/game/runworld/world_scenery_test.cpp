// Trees, parcel stacks and ice shards planted by the frame hook in a real
// world: one of each per frame, groups with breaks, parcel stacks of 2 to 4,
// shard sizes 2 to 4, and nothing on the current bridge while the spacing
// still advances.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "gameplay/ComponentSpawner.h"
#include "gameplay/GameContentLayer.h"
#include "registered_stage_world.h"
#include "world/GameContentNode.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

class SceneryStage : public SetUpStage {
 public:
  bool trees = false, shards = false;
  bool hasTrees() override { return trees; }
  bool hasPackages() override { return trees; }
  bool hasIceShards() override { return shards; }
  int getTreeGroupSize(int) override { return 2; }
  float getTreeGap(float, int) override { return 5.0f; }
};

// Records what the frame asks for; trees and shards become plain objects
// the layer owns, parcels plain nodes.
class SceneryCreators {
 public:
  SceneryCreators() {
    for (const char* kind : {object_names::kTree, object_names::kIceShard, object_names::kParcel}) {
      ObjectFactory::shared().replace(kind, [this, kind](const ObjectPlacement& p) {
        made[kind].push_back(p);
        if (std::string(kind) == object_names::kParcel) return CreatedObject{.node = CCNode::create()};
        return CreatedObject{.object = new PhysicsObject(0x100, 0)};
      });
    }
  }
  ~SceneryCreators() {
    for (const char* kind : {object_names::kTree, object_names::kIceShard, object_names::kParcel})
      ObjectFactory::shared().replace(kind, nullptr);
  }
  std::map<std::string, std::vector<ObjectPlacement>> made;
};

class WorldSceneryTest : public RegisteredStageWorld {
 protected:
  void SetUp() override {
    RegisteredStageWorld::SetUp();
    if (IsSkipped()) return;
    registerChallengeStageMaker([this] {
      auto* s = new SceneryStage();
      s->trees = trees;
      s->shards = shards;
      return s;
    });
  }
  GameContentLayer* build() {
    GameContentLayer* layer = GameContentLayer::create();
    if (layer) layer->gameLayer = &run;
    return layer;
  }
  bool trees = false, shards = false;
  SceneryCreators creators;
  RecordingRun run;
};

TEST_F(WorldSceneryTest, TreesComeInGroupsWithParcelStacksOfTwoToFour) {
  trees = true;
  GameContentLayer* layer = build();
  ASSERT_NE(layer, nullptr);
  layer->nextTreeX = -200.0f;  // far behind the view's edge: one per frame
  for (int frame = 0; frame < 9; ++frame) layer->preFrameUpdate(1.0 / 60.0);

  const std::vector<ObjectPlacement>& planted = creators.made[object_names::kTree];
  ASSERT_EQ(planted.size(), 9u);
  // Three per group (the count passes the group size 2), then a 35-unit break.
  const float expected[] = {-200, -195, -190, -150, -145, -140, -100, -95, -90};
  for (std::size_t i = 0; i < planted.size(); ++i) EXPECT_FLOAT_EQ(planted[i].position.x, expected[i]) << i;
  EXPECT_EQ(layer->trees.size(), 9u);

  // Parcels: 2, 3 and 4 per tree in groups 0, 1 and 2, in the scenery list.
  EXPECT_EQ(creators.made[object_names::kParcel].size(), 3u * 2 + 3u * 3 + 3u * 4);
  EXPECT_EQ(layer->sceneryNodes.size(), creators.made[object_names::kParcel].size());
  const std::vector<ObjectPlacement>& parcels = creators.made[object_names::kParcel];
  EXPECT_FLOAT_EQ(parcels[0].position.x, -200.0f);  // n = 1: from the tree on
  EXPECT_FLOAT_EQ(parcels[6].position.x, -150.0f - 0.8f);  // n = 2: one step before the tree
  layer->gameLayer = nullptr;
}

TEST_F(WorldSceneryTest, NothingGrowsOnTheCurrentBridgeButTheSpacingAdvances) {
  trees = true;
  shards = true;
  GameContentLayer* layer = build();
  ASSERT_NE(layer, nullptr);
  // A bridge over -97..-93 as the bridge spawner's current component.
  ObjectPlacement span;
  span.start = CCPoint(-97.0f, 0.0f);
  span.end = CCPoint(-93.0f, 0.0f);
  TestComponent* bridge = TestComponent::create(span);
  std::unique_ptr<ComponentSpawner> bridges(ComponentSpawner::create(ComponentSpawner::kBridge, layer->stage,
                                                                     layer->contentNode, layer));
  bridge->retain();
  bridges->current = bridge;
  layer->bridgeSpawner = bridges.get();

  layer->nextTreeX = -100.0f;
  layer->nextShardX = -100.0f;
  for (int frame = 0; frame < 3; ++frame) layer->preFrameUpdate(1.0 / 60.0);
  layer->bridgeSpawner = nullptr;

  std::vector<float> treeXs;
  for (const ObjectPlacement& p : creators.made[object_names::kTree]) treeXs.push_back(p.position.x);
  // -95 lies on the bridge (start <= x + 1, end >= x - 2); -100 and -90 do not.
  EXPECT_EQ(treeXs, (std::vector<float>{-100.0f, -90.0f}));
  EXPECT_EQ(layer->treeCount, 2);
  EXPECT_FLOAT_EQ(layer->nextTreeX, -85.0f);
  ASSERT_FALSE(creators.made[object_names::kIceShard].empty());
  for (const ObjectPlacement& p : creators.made[object_names::kIceShard]) {
    EXPECT_FALSE(p.position.x >= -98.0f && p.position.x <= -91.0f) << p.position.x;
    EXPECT_GE(p.variant, 2);
    EXPECT_LE(p.variant, 4);
  }
  EXPECT_LT(layer->nextShardX, 0.0f);
  EXPECT_GE(layer->nextShardX, -100.0f + 3.0f);  // three frames, each at least one unit
  layer->gameLayer = nullptr;
}

}  // namespace
