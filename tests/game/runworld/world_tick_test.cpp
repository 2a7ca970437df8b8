#include <vector>

#include "foundation/GameState.h"
#include "runworld_support.h"
#include "world/GameContentNode.h"
#include "world/ObjectFactory.h"
#include "world/ObjectNames.h"

using namespace cocos2d;
using namespace runworld_test;

namespace {

// Registers plain nodes as pick-ups and parcels, recording the kinds made.
class NodeCreators {
  static constexpr const char* kKinds[] = {object_names::kCoin, object_names::kTrackGem,
                                           object_names::kTrackFuelCanister, object_names::kQuestGoal};

 public:
  NodeCreators() {
    for (const char* kind : kKinds) {
      ObjectFactory::shared().replace(kind, [this, kind](const ObjectPlacement& p) {
        made.push_back(kind);
        CCNode* node = CCNode::create();
        node->setPosition(p.position);
        return CreatedObject{.node = node};
      });
    }
  }
  // The factory outlives this object and its creators hold a pointer to it, so they must be taken
  // out before the list they write to is gone.
  ~NodeCreators() {
    for (const char* kind : kKinds) ObjectFactory::shared().replace(kind, nullptr);
  }
  std::vector<std::string> made;
};

class WorldTickTest : public BareWorld {
 protected:
  void SetUp() override {
    // Must come first, since the layer used below is made by the base fixture.
    BareWorld::SetUp();
    // The bare layer has no world; give it the two containers the tick fills.
    contentNode = GameContentNode::create();
    layer->addChild(contentNode);
    layer->contentNode = contentNode;
    batch = CCNode::create();
    contentNode->addChild(batch);
  }
  GameContentNode* contentNode = nullptr;
  CCNode* batch = nullptr;
};

TEST_F(WorldTickTest, QueuedPickupsAreCreatedOnePerTickInOrder) {
  NodeCreators creators;
  // The second field picks the kind here: 0 gives a fuel canister and 17 the quest goal. The third
  // is the x position, hence 11 for the goal.
  layer->pendingPickups = {{4, 0, 10, 1, 0}, {4, 17, 11, 1, 0}, {4, 0, 12, 1, 0}};
  layer->spawnPendingCollectables();
  EXPECT_EQ(layer->pendingPickups.size(), 2u);
  EXPECT_EQ(creators.made, std::vector<std::string>{object_names::kTrackFuelCanister});
  layer->spawnPendingCollectables();
  ASSERT_NE(layer->questGoal, nullptr);
  EXPECT_FLOAT_EQ(layer->questGoal->getPositionX(), 11.0f);
  layer->spawnPendingCollectables();
  EXPECT_TRUE(layer->pendingPickups.empty());
  EXPECT_EQ(creators.made,
            (std::vector<std::string>{object_names::kTrackFuelCanister, object_names::kQuestGoal,
                                      object_names::kTrackFuelCanister}));
  EXPECT_EQ(layer->sceneryNodes.size(), 2u);  // the quest goal is not culled as scenery
}

TEST_F(WorldTickTest, RecordsThatCannotBePlacedAreDropped) {
  NodeCreators creators;
  // No coin atlas in this world, and type 7 is no pick-up.
  layer->pendingPickups = {{2, 0, 10, 1, 1}, {7, 0, 11, 1, 1}};
  layer->spawnPendingCollectables();
  layer->spawnPendingCollectables();
  EXPECT_TRUE(layer->pendingPickups.empty());
  EXPECT_TRUE(creators.made.empty());
  EXPECT_TRUE(layer->coinNodes.empty());
}

TEST_F(WorldTickTest, SceneryGoesBeforeCoinsOnePerTick) {
  CCNode* parcel = CCNode::create();
  parcel->setPosition(CCPoint(10, 0));
  contentNode->addChild(parcel);
  layer->sceneryNodes.push_back(parcel);
  CCNode* coin = CCNode::create();
  coin->setPosition(CCPoint(12, 0));
  batch->addChild(coin);
  layer->coinNodes.push_back(coin);
  // Both nodes are now far behind, at 10 and 12 against 100, yet the first call takes only the
  // parcel.
  car->x = 100.0f;
  layer->cullPassedObjects();
  EXPECT_TRUE(layer->sceneryNodes.empty());
  // The parcel can still be read after removal because its autorelease reference lasts until the
  // pool is drained.
  EXPECT_EQ(parcel->getParent(), nullptr);
  EXPECT_EQ(layer->coinNodes.size(), 1u);
  layer->cullPassedObjects();
  EXPECT_TRUE(layer->coinNodes.empty());
  EXPECT_EQ(batch->getChildrenCount(), 0u);
}

TEST_F(WorldTickTest, NodeQueuedTwiceIsRemovedOnce) {
  CCNode* node = CCNode::create();
  contentNode->addChild(node);
  layer->queueRemoval(node);
  layer->queueRemoval(node);
  // A second entry would have the same node removed twice.
  EXPECT_EQ(layer->removalQueue.size(), 1u);
}

TEST_F(WorldTickTest, CoinRewardsSaturate) {
  const int saved = totalCoins;
  // Only 7 more coins fit below the int limit, so adding 100 stops there instead of wrapping to a
  // negative total. The run is still told the full 100.
  totalCoins = 2147483640;
  layer->addCoins(100);
  EXPECT_EQ(totalCoins, 2147483647);
  EXPECT_EQ(run.coins, std::vector<int>{100});
  EXPECT_FLOAT_EQ(layer->coinSoundTimer, 0.1f);
  totalCoins = saved;
}

TEST_F(WorldTickTest, CureLargerThanTheMeterEmptiesIt) {
  run.toxic = 30.0f;
  layer->decreaseToxicLevel(10.0f);
  EXPECT_FLOAT_EQ(run.toxic, 20.0f);
  // 20 minus 50 would be -30; the level stops at 0.
  layer->decreaseToxicLevel(50.0f);
  EXPECT_FLOAT_EQ(run.toxic, 0.0f);
}

}  // namespace
