// The HUD pieces beside the pedals and gauges: the distance bar's scale on a
// narrow window, its scroll and its goal and record markers parking at the
// bar's end, the garage vehicle's single gauge, the nitro button and the
// Seasons year label.
#include <gtest/gtest.h>

#include <string>

#include "../vehicles/test_stage.h"
#include "foundation/DynamicFont.h"
#include "foundation/SaveStore.h"
#include "foundation/ScrollViewEx.h"
#include "gamelayer_support.h"
#include "gameplay/NitroButton.h"
#include "platform/HostConfig.h"
#include "stage_record_support.h"

namespace {

using namespace cocos2d;
using gamelayer_test::CountingGameLayer;
using gamelayer_test::GameLayerTest;
using gamelayer_test::ScopedStageRecord;

struct BarCase {
  const char* family;
  float width;
  float scale;
  float x;
};

class DistanceBarScaleTest : public GameLayerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(DistanceBarScaleTest, ANarrowWindowShrinksAndShiftsTheBar) {
  const BarCase c = GetParam();
  platform::ScopedHostValue family("device_family", std::string(c.family));
  CountingGameLayer* run = CountingGameLayer::create(&car);
  run->onScreenResize(CCSize(c.width, 480));
  EXPECT_NEAR(run->distanceBar->getScale(), c.scale, 1e-4);
  EXPECT_NEAR(run->distanceBar->getPositionX(), c.x, 1e-3);
  EXPECT_NEAR(run->distanceBar->getPositionY(), 240.0f - 5.0f - 10.0f * c.scale, 1e-3);
}

// The full-screen button (desktop only) makes the bar 500 wide instead of 400.
INSTANTIATE_TEST_SUITE_P(Windows, DistanceBarScaleTest,
                         ::testing::Values(BarCase{"Windows.Desktop", 640, 240.0f / 500 * 0.66f + 0.33f, -120},
                                           BarCase{"Windows.Mobile", 640, 240.0f / 400 * 0.66f + 0.33f, -120},
                                           BarCase{"Windows.Desktop", 800, 400.0f / 500 * 0.66f + 0.33f, -200},
                                           BarCase{"Windows.Mobile", 800, 1.0f, -200},
                                           BarCase{"Windows.Desktop", 900, 1.0f, -200}));

TEST_F(GameLayerTest, TheBarScrollsWithTheDistanceAndRecyclesItsStrokes) {
  layer->scrollDistanceBar(1234.0f);
  EXPECT_FLOAT_EQ(layer->barDistance, 1234.0f);
  EXPECT_FLOAT_EQ(layer->barTrack->getPositionX(), 50.0f - 1234.0f);
  EXPECT_FLOAT_EQ(layer->barScroll->getContentOffset().x, -150.0f - 1234.0f);
  // 1234 m is in the fourth block of 400 m: the strokes cover 1100 m to 1900 m.
  for (int i = 0; i < 9; ++i) {
    ASSERT_NE(layer->barStrokes[i], nullptr);
    EXPECT_FLOAT_EQ(layer->barStrokes[i]->getPositionX(), (11.0f + static_cast<float>(i)) * 100.0f);
  }
  layer->scrollDistanceBar(399.0f);
  EXPECT_FLOAT_EQ(layer->barStrokes[0]->getPositionX(), -100.0f);
}

TEST_F(GameLayerTest, TheBarTakesNoTouches) {
  scene()->addChild(layer);
  frame();
  // The middle of the bar's visible strip, in view coordinates.
  const CCPoint inside = layer->barScroll->convertToWorldSpace(CCPoint(200, 50));
  CCTouch* touch = new CCTouch();
  touch->autorelease();
  touch->setTouchInfo(0, inside.x, 480.0f - inside.y);
  EXPECT_FALSE(layer->barScroll->ccTouchBegan(touch, nullptr));
}

class MarkerTest : public GameLayerTest {
 protected:
  ScopedStageRecord stageRecord;  // first goal at 1000 m
};

TEST_F(MarkerTest, AFarGoalParksAtTheBarsEndThenRidesTheTrack) {
  CountingGameLayer* run = CountingGameLayer::create(&car);
  ASSERT_EQ(run->nextGoalDistance, 1000);
  ASSERT_TRUE(run->goalLabel && run->goalArrow && run->barDistanceLabel);
  EXPECT_TRUE(run->goalMarker->isVisible());
  EXPECT_EQ(run->goalMarker->getParent(), run->distanceBar);
  EXPECT_EQ(run->goalMarker->getPosition(), CCPoint(430, 20));
  EXPECT_TRUE(run->goalLabel->isVisible());
  EXPECT_FALSE(run->goalArrow->isVisible());
  EXPECT_STREQ(run->goalLabel->getString(), "1000m");
  EXPECT_STREQ(run->barDistanceLabel->getString(), "0m");

  run->showLevelComplete(650);  // exactly 350 m short: still parked
  EXPECT_EQ(run->goalMarker->getParent(), run->distanceBar);
  run->showLevelComplete(651);
  EXPECT_EQ(run->goalMarker->getParent(), run->barTrack);
  EXPECT_EQ(run->goalMarker->getPosition(), CCPoint(1000, 0));
  EXPECT_FALSE(run->goalLabel->isVisible());
  EXPECT_TRUE(run->goalArrow->isVisible());
  EXPECT_STREQ(run->barDistanceLabel->getString(), "651m");

  run->showLevelComplete(1000);  // reached
  EXPECT_FALSE(run->goalMarker->isVisible());
}

TEST_F(MarkerTest, TheRecordParksBelowAParkedGoal) {
  stageRecord.record->setVehicleBest(selectedCarIndex, 2000);
  CountingGameLayer* run = CountingGameLayer::create(&car);
  ASSERT_TRUE(run->recordLabel && run->recordArrow);
  EXPECT_TRUE(run->recordMarker->isVisible());
  EXPECT_EQ(run->recordMarker->getParent(), run->distanceBar);
  EXPECT_EQ(run->recordMarker->getPosition(), CCPoint(430, -20));
  EXPECT_STREQ(run->recordLabel->getString(), "2000m");
  run->showLevelComplete(700);  // the goal rides the track: the end is free
  EXPECT_EQ(run->recordMarker->getPosition(), CCPoint(430, 20));
  run->showLevelComplete(1700);
  EXPECT_EQ(run->recordMarker->getParent(), run->barTrack);
  EXPECT_EQ(run->recordMarker->getPosition(), CCPoint(2000, 0));
  EXPECT_TRUE(run->recordArrow->isVisible());
  run->showLevelComplete(2001);  // beaten
  EXPECT_FALSE(run->recordMarker->isVisible());
}

// Each bar label is laid out again only when its own number changes: a goal or
// record moved while the distance stands still is shown, whatever another
// label shows.
TEST_F(MarkerTest, EachLabelFollowsItsOwnNumber) {
  stageRecord.record->setVehicleBest(selectedCarIndex, 2000);
  CountingGameLayer* run = CountingGameLayer::create(&car);
  run->showLevelComplete(700);
  ASSERT_STREQ(run->barDistanceLabel->getString(), "700m");
  ASSERT_STREQ(run->goalLabel->getString(), "1000m");
  ASSERT_STREQ(run->recordLabel->getString(), "2000m");
  const CCSize recordSize = run->recordLabel->getContentSize();

  // The goal takes the number the record showed, the record a new one.
  run->nextGoalDistance = 2000;
  stageRecord.record->setVehicleBest(selectedCarIndex, 2500);
  run->updateDistanceMarkers();
  EXPECT_STREQ(run->barDistanceLabel->getString(), "700m");
  EXPECT_STREQ(run->goalLabel->getString(), "2000m");
  EXPECT_STREQ(run->recordLabel->getString(), "2500m");
  EXPECT_EQ(run->goalLabel->getContentSize(), recordSize);  // laid out as the record was
}

TEST_F(MarkerTest, NoRecordNoMarker) {
  CountingGameLayer* run = CountingGameLayer::create(&car);
  EXPECT_FALSE(run->recordMarker->isVisible());
}

TEST_F(GameLayerTest, AGarageVehicleWithoutBoostShowsOneGaugeNearTheCentre) {
  selectedCarIndex = 0;
  CountingGameLayer* single = CountingGameLayer::create(&car, nullptr, 4);
  EXPECT_FALSE(single->showBoostGauge);
  EXPECT_FALSE(single->boostGauge->isVisible());
  EXPECT_EQ(single->rpmGauge->getPosition(), CCPoint(1.0f, -185.0f));
  // Another engine keeps both gauges; the kind means nothing for other vehicles.
  CountingGameLayer* both = CountingGameLayer::create(&car, nullptr, 2);
  EXPECT_TRUE(both->boostGauge->isVisible());
  selectedCarIndex = 1;
  CountingGameLayer* jeep = CountingGameLayer::create(&car, nullptr, 4);
  EXPECT_TRUE(jeep->showBoostGauge);
  EXPECT_EQ(jeep->rpmGauge->getPosition(), CCPoint(-85.0f, -185.0f));
}

// The HUD asks the run's vehicle: only the garage car answers an electric
// engine or an engine kind; every other vehicle keeps the base's answers.
TEST_F(GameLayerTest, TheGarageCarsEngineQuestionsGoToTheRunsVehicle) {
  selectedCarIndex = 0;
  car.electric = true;
  CountingGameLayer* run = CountingGameLayer::create(&car, nullptr, 4);
  EXPECT_TRUE(run->customEngineElectric());
  EXPECT_EQ(run->customEngineKind(), 4);
  PlayerCar plain;
  CountingGameLayer* other = CountingGameLayer::create(&plain);
  EXPECT_FALSE(other->customEngineElectric());
  EXPECT_EQ(other->customEngineKind(), 0);
  CountingGameLayer* none = CountingGameLayer::create(nullptr);
  EXPECT_FALSE(none->customEngineElectric());
  EXPECT_EQ(none->customEngineKind(), 0);
  car.electric = false;
  selectedCarIndex = 1;
}

struct NitroCase {
  int boosters;
  float gauge;
  const char* label;
};

class HudNitroTest : public GameLayerTest, public ::testing::WithParamInterface<NitroCase> {};

TEST_P(HudNitroTest, TheButtonShowsTheBoostersOwned) {
  const int saved = SaveStore::getInt("vtx1-nitro", 0);
  SaveStore::setInt("vtx1-nitro", GetParam().boosters);
  CountingGameLayer* run = CountingGameLayer::create(&car);
  SaveStore::setInt("vtx1-nitro", saved);
  ASSERT_NE(run->nitroButton, nullptr);
  ASSERT_TRUE(run->nitroButton->gauge && run->nitroButton->countLabel);
  EXPECT_EQ(run->nitroButton->getParent(), run->hudMenu);
  EXPECT_FLOAT_EQ(run->nitroButton->gauge->getPercentage(), GetParam().gauge);
  EXPECT_STREQ(run->nitroButton->countLabel->getString(), GetParam().label);
  // Pressing it asks the run for a booster.
  run->nitroButton->activate();
  EXPECT_EQ(run->nitroStarts, 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, HudNitroTest,
                         ::testing::Values(NitroCase{0, 0.0f, "0"}, NitroCase{3, 100.0f, "3"}));

struct RagnarokStage : vehicle_test::TestStage {
  int hasNoFuel() override { return 1; }
};

// The button stands just below the brake pedal's top edge: at the gauges'
// left edge, or right of the pedal on the Ragnarok HUD (which has no gauges).
TEST_F(GameLayerTest, TheNitroButtonStandsBesideTheBrakePedal) {
  RagnarokStage ragnarok;
  CountingGameLayer* styled = CountingGameLayer::create(&car, &ragnarok);
  for (float width : {640.0f, 800.0f, 1200.0f}) {
    for (CountingGameLayer* run : {layer, styled}) {
      run->onScreenResize(CCSize(width, 480));
      ASSERT_NE(run->nitroButton, nullptr);
      const CCRect pedal = run->brakePedal->boundingBox();
      const CCPoint button = run->nitroButton->getPosition();
      const float x = run == styled ? pedal.getMaxX() + 40.0f : run->rpmGauge->boundingBox().getMinX() - 10.0f;
      // A button that would overlap the pedal moves 10 up and right.
      EXPECT_GE(button.x, x - 1e-3f) << width;
      EXPECT_LE(button.x, x + 10.0f + 1e-3f) << width;
      EXPECT_GE(button.y, pedal.getMaxY() - 35.0f - 1e-3f) << width;
      EXPECT_LE(button.y, pedal.getMaxY() - 25.0f + 1e-3f) << width;
      EXPECT_NEAR(button.x - x, button.y - (pedal.getMaxY() - 35.0f), 1e-3f) << "both or neither nudged";
    }
  }
}

class SeasonsTest : public GameLayerTest {
 protected:
  ScopedStageRecord stageRecord{2, "SEASONS"};
};

TEST_F(SeasonsTest, TheYearLabelCountsEveryFourthBlock) {
  CountingGameLayer* run = CountingGameLayer::create(&car);
  ASSERT_NE(run->seasonLabel, nullptr);
  ASSERT_NE(run->seasonLabel->bitmapLabel, nullptr);
  auto label = [&] { return std::string(run->seasonLabel->bitmapLabel->getString()); };
  EXPECT_EQ(label(), "YEAR 1");
  struct Step {
    int block;
    int years;
  };
  for (const Step step : {Step{1, 0}, Step{4, 1}, Step{6, 1}, Step{8, 2}, Step{-4, 3}, Step{-3, 3}}) {
    run->showSeasonYearCompleted(step.block);
    EXPECT_EQ(run->yearsCompleted, step.years) << "block " << step.block;
  }
  EXPECT_EQ(label(), "YEAR 4");
  run->onScreenResize(CCSize(800, 480));
  EXPECT_EQ(run->seasonLabel->getPosition(), CCPoint(0, 240 - 65));
}

TEST_F(MarkerTest, OtherStagesHaveNoYearLabelAndCountNoYears) {
  CountingGameLayer* run = CountingGameLayer::create(&car);
  EXPECT_EQ(run->seasonLabel, nullptr);
  run->showSeasonYearCompleted(4);
  EXPECT_EQ(run->yearsCompleted, 0);
}

}  // namespace
