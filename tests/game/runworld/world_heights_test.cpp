// The ground queries over track components: the offset a component leaves
// at its end, a bridge's deck against its start height, the formula blend
// behind a component, and the nearest-component lookup.
#include <cmath>

#include "runworld_support.h"

using namespace runworld_test;

namespace {

class WorldHeightsTest : public BareWorld {
 protected:
  // The first bridge (120..133), placed by the test creator registered for bridges.
  ComponentSpawner* placeBridge() {
    stage->bridges = true;
    ComponentSpawner* s = addSpawner(ComponentSpawner::kBridge);
    layer->bridgeSpawner = s;
    s->advanceTo(0.0f);
    return s;
  }
};

TEST_F(WorldHeightsTest, TheEndOfAComponentAddsItsOffsetOncePerAccumulatingQuery) {
  RecordingCreator creator(ComponentSpawner::kBridge);
  creator.configure = [](TestComponent& c) { c.groundOffset = 2.0f; };
  placeBridge();
  EXPECT_FLOAT_EQ(layer->getTerrainHeight(133.0f, false, false), 2.0f);
  EXPECT_FLOAT_EQ(layer->terrainYOffset, 0.0f);
  EXPECT_FLOAT_EQ(layer->getTerrainHeight(133.005f, false, true), 2.0f);
  EXPECT_FLOAT_EQ(layer->terrainYOffset, 2.0f);
  // Later ground keeps the offset; querying the end again adds it again.
  EXPECT_FLOAT_EQ(layer->getTerrainHeight(140.0f, false, false), 2.0f);
  EXPECT_FLOAT_EQ(layer->getTerrainHeight(133.0f, false, true), 4.0f);
  EXPECT_FLOAT_EQ(layer->terrainYOffset, 4.0f);
}

TEST_F(WorldHeightsTest, OnABridgeTheGroundIsItsStartHeightWhileTheTerrainSags) {
  RecordingCreator creator(ComponentSpawner::kBridge);
  ComponentSpawner* bridge = placeBridge();
  const float middle = 126.5f;
  EXPECT_FLOAT_EQ(layer->getGroundHeight(middle), 0.0f);
  EXPECT_FLOAT_EQ(layer->getTerrainHeight(middle, false, false), bridge->heightAt(middle));
  EXPECT_LT(layer->getTerrainHeight(middle, false, false), -20.0f);  // the deck hangs between its ends
}

TEST_F(WorldHeightsTest, BeyondAComponentTheFormulaCarriesOnBlendedOverFiveUnits) {
  stage->height = [](float x) { return 0.1f * x; };
  RecordingCreator creator(ComponentSpawner::kBridge);
  ComponentSpawner* bridge = placeBridge();
  ASSERT_FLOAT_EQ(bridge->lastWidthNeg, -13.0f);
  // Raw: the formula where it stands. Blended: shifted back by the width from
  // 5 units past the start on.
  EXPECT_FLOAT_EQ(layer->getTerrainHeight(140.0f, true, false), 14.0f);
  EXPECT_NEAR(layer->getTerrainHeight(140.0f, false, false), 0.1f * (140.0f - 13.0f), 1e-4);
}

TEST_F(WorldHeightsTest, NearestComponentByKind) {
  EXPECT_EQ(layer->findComponentNear(ComponentSpawner::kLoop, 0.0f), nullptr);  // no loop spawner
  stage->loops = true;
  ComponentSpawner* loops = addSpawner(ComponentSpawner::kLoop);
  EXPECT_EQ(layer->findComponentNear(ComponentSpawner::kLoop, 0.0f), nullptr);  // nothing placed yet

  // Two loops by hand: previous at 100..120, current at 300..320.
  ObjectPlacement p;
  p.start = cocos2d::CCPoint(100, 0);
  p.end = cocos2d::CCPoint(120, 0);
  GameComponent* previous = TestComponent::create(p);
  p.start = cocos2d::CCPoint(300, 0);
  p.end = cocos2d::CCPoint(320, 0);
  GameComponent* current = TestComponent::create(p);
  previous->retain();
  current->retain();
  loops->previous = previous;
  loops->current = current;

  struct Case {
    float x;
    GameComponent* expected;
  };
  for (const Case& c : {Case{0.0f, previous}, Case{199.0f, previous}, Case{200.0f, previous}, Case{201.0f, current}})
    EXPECT_EQ(layer->findComponentNear(ComponentSpawner::kLoop, c.x), c.expected) << c.x;
  loops->previous = nullptr;
  previous->release();
  EXPECT_EQ(layer->findComponentNear(ComponentSpawner::kLoop, 0.0f), current);
}

}  // namespace
