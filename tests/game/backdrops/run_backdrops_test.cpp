// The run's set-up puts the sun, clouds and planet under the sky only where
// the stage asks for them, the clouds and planet only with the scrolling
// background on, after the moon and before the parallax backdrops.
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/GameContentLayer.h"
#include "objects/backdrops/Cloud.h"
#include "objects/backdrops/Earth.h"
#include "objects/backdrops/Sun.h"
#include "runworld/registered_stage_world.h"
#include "world/backdrops/Moon.h"
#include "world/backdrops/Parallax.h"
#include "world/backdrops/Sky.h"

namespace {

using namespace cocos2d;
using namespace runworld_test;

// Runs the real set-up of a game layer against a stage whose decorations are switched on and off
// case by case, then looks through the sky's children to see what was added and in what order. A
// case fills in the wanted flags and the scrolling setting before it creates the layer, because
// the stage is built and questioned during creation. Position in the child list stands for drawing
// order here.
class DecoratedStage : public SetUpStage {
 public:
  bool sun = false, clouds = false, planet = false;
  int cloudKind = 1;
  bool hasSun() override { return sun; }
  bool hasClouds() override { return clouds; }
  int getCloudKind() override { return cloudKind; }
  bool hasPlanet() override { return planet; }
  const char* getSkyTexture() override { return "sky-bg"; }
};

class RunBackdropsTest : public RegisteredStageWorld {
 protected:
  void SetUp() override {
    RegisteredStageWorld::SetUp();
    if (IsSkipped()) return;
    // The maker captures the fixture and reads the wanted flags when it is called, so one
    // registration serves every case. Moon and parallax are always on, because the order checks
    // need both as neighbours.
    registerChallengeStageMaker([this] {
      auto* stage = new DecoratedStage();
      stage->sun = wanted.sun;
      stage->clouds = wanted.clouds;
      stage->planet = wanted.planet;
      stage->cloudKind = wanted.cloudKind;
      stage->moon = true;
      stage->parallax = true;
      return stage;
    });
  }
  // Gives the place of the first child of the class or one derived from it, and -1 when there is
  // none or the sky has no child array yet.
  template <class T>
  static int indexOf(CCNode* sky) {
    CCArray* children = sky->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
      if (dynamic_cast<T*>(children->objectAtIndex(i))) return static_cast<int>(i);
    return -1;
  }
  struct Wanted {
    bool sun = false, clouds = false, planet = false;
    int cloudKind = 1;
  } wanted;
};

TEST_F(RunBackdropsTest, SetUpAddsEachDecorationOnlyWhereTheStageAsks) {
  struct Case {
    bool sun, clouds, planet, scrolling;
    bool expectSun, expectClouds, expectPlanet;
  };
  // The last row asks for everything with scrolling off, and only the sun is left: it does not
  // depend on that setting, while the clouds and the planet do.
  const Case cases[] = {
      {false, false, false, true, false, false, false}, {true, false, true, true, true, false, true},
      {false, true, false, true, false, true, false},   {true, true, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sun << c.clouds << c.planet << c.scrolling);
    wanted.sun = c.sun;
    wanted.clouds = c.clouds;
    wanted.planet = c.planet;
    // Differs from the default of 1, so a height mode of 0 further down shows that the value came
    // through the stage.
    wanted.cloudKind = 0;
    scrollingBackground = c.scrolling;
    GameContentLayer* layer = GameContentLayer::create();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->sky, nullptr);
    EXPECT_EQ(indexOf<Sun>(layer->sky) >= 0, c.expectSun);
    EXPECT_EQ(indexOf<Cloud>(layer->sky) >= 0, c.expectClouds);
    EXPECT_EQ(indexOf<Earth>(layer->sky) >= 0, c.expectPlanet);
    if (c.expectClouds) {
      auto* clouds = static_cast<Cloud*>(layer->sky->getChildren()->objectAtIndex(indexOf<Cloud>(layer->sky)));
      EXPECT_EQ(clouds->heightMode, 0);
      EXPECT_EQ(clouds->owner, layer);
      EXPECT_EQ(clouds->size, CCDirector::sharedDirector()->getWinSize());
      EXPECT_GT(indexOf<Cloud>(layer->sky), indexOf<Moon>(layer->sky));
      // A missing parallax gives -1 and fails this check, so it also proves that the backdrop is
      // there.
      EXPECT_LT(indexOf<Cloud>(layer->sky), indexOf<Parallax>(layer->sky));
    }
    if (c.expectPlanet && c.scrolling) {
      EXPECT_GT(indexOf<Earth>(layer->sky), indexOf<Moon>(layer->sky));
      EXPECT_LT(indexOf<Earth>(layer->sky), indexOf<Parallax>(layer->sky));
    }
    if (c.expectSun && c.scrolling) {
      EXPECT_LT(indexOf<Sun>(layer->sky), indexOf<Moon>(layer->sky));  // the sun comes first
    }
  }
}

}  // namespace
