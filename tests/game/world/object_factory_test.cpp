// The object factory: the first registration of a kind stays, a replacement
// swaps it or takes it away, a kind without a creator makes nothing, the
// placement reaches the creator as it was filled, and only track components
// come back from createComponent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocos2d.h"
#include "world/GameComponent.h"
#include "world/ObjectFactory.h"

namespace {

using cocos2d::CCNode;
using cocos2d::CCPoint;

class ObjectFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override { cocos2d::CCPoolManager::sharedPoolManager()->push(); }
  void TearDown() override { cocos2d::CCPoolManager::sharedPoolManager()->pop(); }

  // A creator that answers with a node of its own and says which one ran.
  ObjectCreator saying(const std::string& who) {
    return [this, who](const ObjectPlacement&) {
      ran.push_back(who);
      return CreatedObject{.node = CCNode::create()};
    };
  }

  ObjectFactory factory;
  std::vector<std::string> ran;
};

TEST_F(ObjectFactoryTest, TheFirstRegistrationOfAKindStays) {
  factory.add("Crate", saying("first"));
  factory.add("Crate", saying("second"));  // every run set-up registers again
  factory.add("Barrel", nullptr);           // an empty creator registers nothing
  EXPECT_TRUE(factory.has("Crate"));
  EXPECT_FALSE(factory.has("Barrel"));
  EXPECT_NE(factory.create("Crate", ObjectPlacement{}).node, nullptr);
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST_F(ObjectFactoryTest, AReplacementSwapsTheCreatorAndAnEmptyOneTakesTheKindAway) {
  factory.add("Crate", saying("game"));
  factory.replace("Crate", saying("test"));
  factory.create("Crate", ObjectPlacement{});
  factory.replace("Crate", nullptr);
  EXPECT_FALSE(factory.has("Crate"));
  factory.add("Crate", saying("game"));  // the next set-up brings it back
  factory.create("Crate", ObjectPlacement{});
  EXPECT_EQ(ran, (std::vector<std::string>{"test", "game"}));
}

TEST_F(ObjectFactoryTest, AKindWithoutACreatorMakesNothing) {
  factory.add("Crate", saying("crate"));
  const CreatedObject made = factory.create("crate", ObjectPlacement{});  // names are exact
  EXPECT_EQ(made.node, nullptr);
  EXPECT_EQ(made.object, nullptr);
  EXPECT_EQ(made.mainSprite, nullptr);
  EXPECT_TRUE(made.bodies.empty());
  EXPECT_EQ(made.swapper, nullptr);
  EXPECT_EQ(factory.createComponent("Nothing", ObjectPlacement{}), nullptr);
  EXPECT_TRUE(ran.empty());
}

TEST_F(ObjectFactoryTest, TheCreatorGetsThePlacementAsFilled) {
  std::vector<ObjectPlacement> seen;
  factory.add("Gem", [&seen](const ObjectPlacement& p) {
    seen.push_back(p);
    return CreatedObject{};
  });
  ObjectPlacement placement;
  placement.name = "s_gem3";
  placement.params = R"({"value": 3})";
  placement.position = CCPoint(12.5f, -3.0f);
  placement.sectionIndex = 40;
  placement.vertices = {CCPoint(0, 0), CCPoint(1, 0), CCPoint(1, 1)};
  factory.create("Gem", placement);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "s_gem3");
  EXPECT_EQ(seen[0].params, placement.params);
  EXPECT_EQ(seen[0].position, placement.position);
  EXPECT_EQ(seen[0].sectionIndex, 40);
  EXPECT_EQ(seen[0].vertices.size(), 3u);
  // What was left alone keeps its default.
  EXPECT_FLOAT_EQ(seen[0].scale, 1.0f);
  EXPECT_FLOAT_EQ(seen[0].difficulty, 1.0f);
  EXPECT_FLOAT_EQ(seen[0].terrainSpacing, 0.5f);
  EXPECT_EQ(seen[0].host, nullptr);
}

TEST_F(ObjectFactoryTest, OnlyTrackComponentsComeBackAsComponents) {
  GameComponent* component = nullptr;
  factory.add("Ramp", nodeCreator([&component](const ObjectPlacement& p) -> CCNode* {
    component = GameComponent::create(p.start, p.end);
    return component;
  }));
  factory.add("Sign", nodeCreator([](const ObjectPlacement&) { return CCNode::create(); }));
  ObjectPlacement placement;
  placement.start = CCPoint(10, 2);
  placement.end = CCPoint(20, 2);
  GameComponent* ramp = factory.createComponent("Ramp", placement);
  ASSERT_NE(ramp, nullptr);
  EXPECT_EQ(ramp, component);
  EXPECT_EQ(ramp->getEndPoint(), placement.end);
  EXPECT_EQ(factory.createComponent("Sign", placement), nullptr);
  const CreatedObject sign = factory.create("Sign", placement);
  EXPECT_NE(sign.node, nullptr);
  EXPECT_EQ(sign.object, nullptr) << "a node creator makes a node only";
}

}  // namespace
