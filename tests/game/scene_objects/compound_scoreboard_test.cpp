// The compound object's fade and flips, and the scoreboard's jump readout,
// its blinking on a record and its leaving the car before the car goes.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/QZSprite.h"
#include "objects/CompoundObject.h"
#include "objects/ScoreBoard.h"
#include "scene_objects_support.h"
#include "world/StageInfo.h"
#include "world/scene/WorldSceneObjects.h"

using namespace cocos2d;
using scene_objects_test::SceneWorld;

namespace {

// Builds compound objects from hand-made image records and a scoreboard, then drives them by
// calling preFrameUpdate or onJumpLanded directly, without stepping the physics. The compound
// tests move the scripted car and read sprite opacity, flips and texture size. The scoreboard
// tests put a one-stage list in place of the game's global one, since the readout takes its best
// jump from the selected stage and car, and follow the board's registration among the car's
// listeners.
JsonObjectImage image(const char* file, CCPoint centre, float height, bool fade = false, bool repeat = false) {
  JsonObjectImage i;
  i.file = file;
  i.centre = centre;
  i.scale = height;
  i.aspectScale = 2.0f;
  i.fade = fade;
  i.repeatTexture = repeat;
  i.base = true;
  return i;
}

class CompoundTest : public SceneWorld {
 protected:
  // Each call makes a new static body at x 50, the point the fade distances below are measured
  // from. Settings that cannot be read give null, and nothing is added to the scene.
  CompoundObject* make(const std::string& params, const std::vector<JsonObjectImage>& images) {
    body = sceneBody(b2Vec2(50, 0), false);
    CompoundObject* object = CompoundObject::createFromJson(nullptr, physics->world, body, physics.get(), images, params);
    if (object) root->addChild(object);
    return object;
  }
  b2Body* body = nullptr;
};

TEST_F(CompoundTest, TheFadeImageTurnsClearByTheCarsDistance) {
  CompoundObject* object = make("", {image("scene-ball", CCPoint(0, 0), 2.0f), image("scene-crate", CCPoint(1, 0), 1.0f, true)});
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->getFadeSprite(), nullptr);
  addCar(0, 0);
  struct Case {
    float carX;
    int opacity;
  };
  // The opacities fit 255 * (d - 4) / 7 cut to a whole number, where d is the car's horizontal
  // distance from x 50: 41 and 59 give d 9 and 182, 42.5 gives 7.5 and 127. At 4 or less it is 0,
  // and from 11 on it is 255. The car's height of 3 plays no part; with it, d 9 would become 9.49
  // and the opacity about 200.
  for (const Case& c : {Case{41.0f, 182}, Case{59.0f, 182}, Case{53.9f, 0}, Case{50.0f, 0}, Case{39.0f, 255},
                        Case{-100.0f, 255}, Case{42.5f, 127}}) {
    moveCar(c.carX, 3.0f);
    object->preFrameUpdate(1.0 / 60.0);
    EXPECT_EQ(object->getFadeSprite()->getOpacity(), c.opacity) << "car at x " << c.carX;
  }
}

TEST_F(CompoundTest, ImagesAreFlippedUnlessToldNotToAndRepeatStripsTile) {
  CompoundObject* flipped = make("", {image("scene-ball", CCPoint(2, 1), 2.0f)});
  CompoundObject* plain = make(R"({"flipSprite":false,"fadeDistance":3})",
                               {image("scene-crate", CCPoint(0, 0), 1.0f, false, true)});
  ASSERT_NE(flipped, nullptr);
  ASSERT_NE(plain, nullptr);
  auto* a = dynamic_cast<CCSprite*>(flipped->getChildren()->objectAtIndex(0));
  auto* b = dynamic_cast<CCSprite*>(plain->getChildren()->objectAtIndex(0));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->isFlipX());
  EXPECT_TRUE(a->isFlipY());
  EXPECT_FALSE(b->isFlipX());
  EXPECT_FALSE(b->isFlipY());
  EXPECT_FLOAT_EQ(a->getPositionX(), 2.0f);
  EXPECT_FLOAT_EQ(plain->getFadeDistance(), 3.0f);
  EXPECT_FLOAT_EQ(b->getTextureRect().size.width, 256.0f) << "aspect 2 strip of 128-pixel tiles";
  EXPECT_FLOAT_EQ(b->getTextureRect().size.height, 64.0f);
  EXPECT_EQ(make("{broken", {}), nullptr);
}

class ScoreBoardTest : public SceneWorld {
 protected:
  void SetUp() override {
    SceneWorld::SetUp();
    savedStage = selectedStageIndex;
    savedCar = selectedCarIndex;
    savedList.swap(stageInfoList);
    stageInfoList.push_back(std::make_unique<StageInfo>(1, "test", "TEST", "TEST", "", 0, "", 100, 100, 1));
    selectedStageIndex = 0;
    selectedCarIndex = 1;
  }
  void TearDown() override {
    // The scene and car go first, while the test's stage list and indices are still in place for
    // whatever they read on the way out.
    SceneWorld::TearDown();
    stageInfoList.swap(savedList);
    selectedStageIndex = savedStage;
    selectedCarIndex = savedCar;
  }
  StageInfo& record() { return *stageInfoList[0]; }

  std::vector<std::unique_ptr<StageInfo>> savedList;
  int savedStage = 0, savedCar = 0;
};

TEST_F(ScoreBoardTest, ReadsZeroUntilTheFirstLandingThenTheJumpAndTheBest) {
  ScoreBoard* board = ScoreBoard::create(physics.get(), "scene-scoreboard", 3.0f);
  ASSERT_NE(board, nullptr);
  ASSERT_NE(board->getLabel(), nullptr);
  EXPECT_STREQ(board->getLabel()->getString(), "0m (BEST 0m)");
  // The record is stored after the board was made, so the BEST 40m below shows that the best is
  // read on landing, not kept from creation.
  record().setVehicleJumpRecord(1, 40);
  board->onJumpLanded(35, false);
  EXPECT_STREQ(board->getLabel()->getString(), "35m (BEST 40m)");
  EXPECT_EQ(board->getLabel()->numberOfRunningActions(), 0u) << "no record, no blinking";
  record().setVehicleJumpRecord(1, 45);  // the car stores the best before it tells listeners
  board->onJumpLanded(45, true);
  EXPECT_STREQ(board->getLabel()->getString(), "45m (BEST 45m)");
  EXPECT_EQ(board->getLabel()->numberOfRunningActions(), 1u);
  board->onJumpLanded(50, true);
  EXPECT_EQ(board->getLabel()->numberOfRunningActions(), 2u) << "another record blinks on top";
}

TEST_F(ScoreBoardTest, JoinsTheCarOnItsFirstFrameAndLeavesItWhenTheSceneGoes) {
  addCar(0, 0);
  ScoreBoard* board = ScoreBoard::create(physics.get(), "scene-scoreboard", 3.0f);
  ASSERT_NE(board, nullptr);
  board->retain();  // outlives its parent, as the autorelease pool may keep it
  root->addChild(board);
  // The root is not part of a running scene, so entering and leaving are called by hand.
  root->onEnter();
  EXPECT_TRUE(car->listeners.empty()) << "not before its first frame";
  board->preFrameUpdate(1.0 / 60.0);
  EXPECT_EQ(car->listeners.count(board), 1u);
  // The run ends: the section leaves the scene, then the car is deleted,
  // then the board goes. Nothing may touch the deleted car.
  root->onExit();
  EXPECT_TRUE(car->listeners.empty());
  root->removeAllChildrenWithCleanup(true);
  car.reset();
  // The world holds a plain pointer to the car, which the reset has just left dangling.
  physics->vehicle = nullptr;
  board->release();
}

}  // namespace
