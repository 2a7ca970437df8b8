// The stages' own edge cases: ranges, switch points, tables and the
// stateful answers (section counters, zoom easing, section origin).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/AppDelegate.h"
#include "foundation/DisplayFacts.h"
#include "foundation/GameState.h"
#include "reference_table.h"
#include "world/stages/BlockStages.h"
#include "world/stages/ProceduralStages.h"
#include "world/stages/SpecialStages.h"
#include "world/stages/ThemedStages.h"

namespace {

// The six positions cover both sides of zero, zero itself and far distances, because a formula
// that divides by zero or overflows gives NaN or infinity there, which isfinite rejects.
TEST(FormulaStages, EveryGroundIsFiniteForNegativeAndFarX) {
  for (int number = 1; number <= 31; ++number) {
    const std::unique_ptr<Stage> stage = makeStage(number);
    for (float x : {-5000.0f, -100.0f, -0.001f, 0.0f, 10000.0f, 50000.0f}) {
      EXPECT_TRUE(std::isfinite(stage->getHeight(x))) << number << " at " << x;
      EXPECT_TRUE(std::isfinite(stage->getCeilingHeight(x))) << number << " at " << x;
    }
  }
}

TEST(FormulaStages, CaveCeilingsStartFiftyAboveTheGround) {
  for (int number : {6, 9, 12}) EXPECT_EQ(makeStage(number)->getCeilingHeight(0.0f), 50.0f) << number;
}

// The crest used below, 157.0796, is a quarter period of sin(x / 100), so that sine is not
// positive from about 314.16 to 628.32. The samples run from 320 to 612.5, inside that half, and
// exact equality there means mars adds nothing at all to the cave value.
TEST(FormulaStages, MarsCeilingIsTheCaveCeilingWhereItsSlowSineIsNotPositive) {
  const std::unique_ptr<Stage> mars = makeStage(9);
  const std::unique_ptr<Stage> cave = makeStage(6);
  for (float x = 320.0f; x < 620.0f; x += 7.5f)
    EXPECT_EQ(mars->getCeilingHeight(x), cave->getCeilingHeight(x)) << x;
  // At the crest of the slow sine the ceiling is 50 higher.
  EXPECT_NEAR(mars->getCeilingHeight(157.0796f) - cave->getCeilingHeight(157.0796f), 50.0f, 1e-3f);
}

TEST(FormulaStages, GapsStayWithinTheirRanges) {
  struct Case {
    int number;
    // True asks getPitGap; otherwise stage 20 is asked for getLoopGap and the others for
    // getBridgeGap.
    bool pits;
    float low, high;
  };
  for (const Case& c : {Case{1, false, 70, 210}, Case{3, false, 110, 330}, Case{16, true, 70, 210},
                        Case{17, true, 70, 210}, Case{18, true, 70, 140}, Case{20, false, 70, 210}}) {
    const std::unique_ptr<Stage> stage = makeStage(c.number);
    for (int i = 0; i < 500; ++i) {
      const float gap = c.pits ? stage->getPitGap(static_cast<float>(i))
                       : c.number == 20 ? stage->getLoopGap(static_cast<float>(i))
                                        : stage->getBridgeGap(static_cast<float>(i));
      ASSERT_GE(gap, c.low) << c.number << " index " << i;
      ASSERT_LE(gap, c.high) << c.number << " index " << i;
    }
  }
}

// Each pair takes the last index before a change and the first one after it, so an off-by-one in
// the comparison fails: arctic gives 3 at 19 and 4 at 20.
TEST(FormulaStages, IntervalSwitchPoints) {
  const std::unique_ptr<Stage> arctic = makeStage(4);
  EXPECT_EQ(arctic->getCollectableInterval(19), 3);
  EXPECT_EQ(arctic->getCollectableInterval(20), 4);
  const std::unique_ptr<Stage> mars = makeStage(9);
  EXPECT_EQ(mars->getCollectableInterval(2), 5);
  EXPECT_EQ(mars->getCollectableInterval(3), 6);
  EXPECT_EQ(makeStage(31)->getCollectableInterval(7), 3);  // neon keeps the default
}

TEST(ThemedStages, RollercoasterAndBuildingEdgeCases) {
  EXPECT_EQ(makeStage(20)->getHeight(0.0f), 0.0f);
  const std::unique_ptr<Stage> roofs = makeStage(22);
  EXPECT_EQ(roofs->getBuildingSize(0), 40);
  EXPECT_EQ(roofs->getBuildingSize(1), 20);
  // This gap derives from the building before it, the size of building 11 plus 6, so changing that
  // size changes the gap too.
  EXPECT_EQ(roofs->getBuildingGap(12), roofs->getBuildingSize(11) + 6);
  EXPECT_STREQ(roofs->getBuildingSprite(1), "building-01");
  EXPECT_STREQ(roofs->getBuildingSprite(2), "building-02");
  EXPECT_FLOAT_EQ(roofs->getFloorHeight(1000.0f), 303.0f);
  EXPECT_FLOAT_EQ(roofs->getFloorHeight(3000.0f), 324.0f);
  EXPECT_EQ(roofs->getHeight(123.0f), 0.0f);

  const std::unique_ptr<Stage> site = makeStage(24);
  for (int n = 1; n < 300; ++n) {
    const int size = site->getBuildingSize(n);
    // Wrapping the name in std::string makes == compare text; two const char pointers would
    // compare addresses. Sprite and size must agree, so a change to one rule needs the other
    // checked.
    if (std::string(site->getBuildingSprite(n)) == "construction-building1")
      EXPECT_TRUE(size == 0 || size == 10) << n;
    else
      EXPECT_TRUE(size == 10 || size == 15 || size == 20) << n;
  }
}

// The lists count from 0 and answer -1 outside their range. The checks take the last entry and the
// index after it: roofs holds 30 values, 0 to 29, so index 30 gives -1.
TEST(ThemedStages, FuelPositionLists) {
  const std::unique_ptr<Stage> roofs = makeStage(22);
  EXPECT_EQ(roofs->getLevelValue(0), 119.75f);
  EXPECT_EQ(roofs->getLevelValue(29), 11705.0f);
  EXPECT_EQ(roofs->getLevelValue(30), -1.0f);
  const std::unique_ptr<Stage> junk = makeStage(23);
  EXPECT_EQ(junk->getLevelValue(22), 7508.2f);
  EXPECT_EQ(junk->getLevelValue(23), -1.0f);
  const std::unique_ptr<Stage> site = makeStage(24);
  EXPECT_EQ(site->getLevelValue(27), 7560.75f);
  EXPECT_EQ(site->getLevelValue(-1), -1.0f);
  for (int number : {26, 27}) {
    const std::unique_ptr<Stage> stage = makeStage(number);
    EXPECT_EQ(stage->getLevelValue(0), 91.5f);
    EXPECT_EQ(stage->getLevelValue(32), 10397.5f);
    EXPECT_EQ(stage->getLevelValue(33), -1.0f);
  }
  EXPECT_EQ(makeStage(20)->getLevelValue(0), -1.0f);
}

TEST(ThemedStages, NightAndChristmasSkies) {
  const std::unique_ptr<Stage> night = makeStage(21);
  EXPECT_STREQ(night->getSkyImageTexture(), "sky-bg-night");
  EXPECT_EQ(night->getSkyImageSize().width, 512.0f);
  EXPECT_EQ(night->getSkyImageSize().height, 256.0f);
  EXPECT_STREQ(night->getMoonTexture(), "moon");
  EXPECT_STREQ(makeStage(10)->getSkyImageTexture(), "sky-bg-xmas");
  {
    // The tier is read when the name is asked for, not when the stage is built: the night object
    // made above switches to its lowres- name once the tier is 0.
    AppDelegate app;
    displayFacts().resolutionTier = 0;
    EXPECT_STREQ(night->getSkyImageTexture(), "lowres-sky-bg-night");
    EXPECT_STREQ(makeStage(10)->getSkyImageTexture(), "lowres-sky-bg-xmas");
  }
  EXPECT_EQ(makeStage(10)->getFirstTreeOffset(), 125.0f);
}

// The second argument is false for indoors, where each listed stage must answer exactly 0 on both
// sides of x 0.
TEST(BlockStages, HillFunctionsAreFlatIndoors) {
  for (int number : {2, 8, 15, 19, 25, 28, 29, 30})
    for (float x : {-10.0f, 0.0f, 55.5f, 900.0f})
      EXPECT_EQ(makeStage(number)->getProceduralHeight(x, false, 3), 0.0f) << number;
  EXPECT_FLOAT_EQ(makeStage(28)->getProceduralHeight(-10.0f, true, 0), -0.5f);
}

TEST(BlockStages, JungleStartSectionIsAGentlerCopy) {
  StageJungle jungle;
  for (float x : {5.0f, 120.0f, 777.0f}) {
    const float later = jungle.getProceduralHeight(x, true, 3);
    // Exact equality needs the start section to scale the finished height by 0.15f; scaling the
    // separate terms could round differently.
    EXPECT_EQ(jungle.getProceduralHeight(x, true, 0), later * 0.15f) << x;
  }
  EXPECT_EQ(jungle.getProceduralHeight(10.0f, true, -1), 0.0f);
}

// The stage remembers the last section and counts changes; an odd count picks the boot camp hills,
// an even one the second set. Section 1 makes the count 1, section 3 makes it 2, asking 3 again
// leaves it, and section 5 makes it 3. The answer depends on the order of calls, not on the
// section number alone.
TEST(BlockStages, TrickTrackAlternatesItsHillsBySectionChange) {
  StageTrickTrack track;
  StageTrickTrack fresh;
  const float x = 321.0f;
  const float bootCamp = stageformula::bootCampHills(x);
  EXPECT_EQ(track.getProceduralHeight(x, true, 1), bootCamp);
  const float second = track.getProceduralHeight(x, true, 3);
  EXPECT_NE(second, bootCamp);
  // A repeated section must not count as a change, or the hills would switch between two samples
  // of one section.
  EXPECT_EQ(track.getProceduralHeight(x, true, 3), second);
  EXPECT_EQ(track.getProceduralHeight(x, true, 5), bootCamp);
  EXPECT_EQ(track.sectionChanges, 3);
  // Section -1 changes nothing; section 0 counts but is flat.
  EXPECT_EQ(fresh.getProceduralHeight(x, true, -1), 0.0f);
  EXPECT_EQ(fresh.sectionChanges, 0);
  EXPECT_EQ(fresh.getSectionOrigin().y, 0.0f);
}

// The origin's y must match each stage's own hill function, so the two change together. The x
// differs: boot camp and seasons use 0, ragnarok uses 10.
TEST(BlockStages, ConstructorsPlaceTheSectionOrigin) {
  StageBootCamp bootCamp;
  EXPECT_EQ(bootCamp.getSectionOrigin().y, bootCamp.getProceduralHeight(0.0f, true, 0));
  StageSeasons seasons;
  EXPECT_EQ(seasons.getSectionOrigin().y, stageformula::bootCampHills(0.0f));
  StageRagnarok ragnarok;
  EXPECT_EQ(ragnarok.getSectionOrigin().y, StageRagnarok::heightCore(10.0f));
  EXPECT_EQ(ragnarok.getBackgroundLayerCount(), 2);  // the far and near layers of its file
}

// The floor lies 50 below the origin's y and ignores x: with y at 12 it is 12 - 50 = -38, even at
// x 999.
TEST(BlockStages, RainbowFloorFollowsTheSectionOrigin) {
  StageRainbow rainbow;
  EXPECT_EQ(rainbow.getFloorHeight(0.0f), -50.0f);
  rainbow.moveSectionOrigin(cocos2d::CCPoint(30.0f, 12.0f));
  EXPECT_EQ(rainbow.getFloorHeight(999.0f), -38.0f);
  EXPECT_EQ(rainbow.getProceduralHeight(42.0f, true, 7), rainbow.getHeight(42.0f));
}

TEST(BlockStages, RainbowBlockWindowSlidesAndStops) {
  StageRainbow rainbow;
  EXPECT_STREQ(rainbow.getSectionBlockName(2), "easy01");
  EXPECT_STREQ(rainbow.getSectionBlockName(10), "up02");
  EXPECT_STREQ(rainbow.getSectionBlockName(20), "flip01");
  EXPECT_STREQ(rainbow.getSectionBlockName(22), "hills01");
  // By section 90 the window has stopped at the last ten names, indices 9 to 18, so large section
  // numbers cannot run past the end of blockNames.
  for (int n = 90; n < 200; n += 2) {
    const std::string name = rainbow.getSectionBlockName(n);
    bool inLastTen = false;
    for (int i = 9; i < 19; ++i) inLastTen = inLastTen || name == rainbow.blockNames[static_cast<std::size_t>(i)];
    EXPECT_TRUE(inLastTen) << n << " " << name;
  }
  EXPECT_STREQ(rainbow.getSectionBlockName(90), "drop01");
  EXPECT_STREQ(rainbow.getSectionBlockName(102), "hills03");  // first name of the last window
  EXPECT_STREQ(rainbow.getSectionBlockName(120), "drop03");   // its last name
  EXPECT_NE(rainbow.getSectionBlockName(-1), nullptr);
}

// Each getCameraZoom call advances the zoom by one time step, so 60 calls make one second.
// Rounding may leave a small difference then, hence the tolerance; later calls must land on the
// limit exactly and hold it. Clearing the flag eases the same stage back to 0.6.
TEST(BlockStages, ZoomEasesToItsLimitsAndStaysThere) {
  StageRagnarok ragnarok;
  ragnarok.setWideZoom(true);
  EXPECT_TRUE(ragnarok.isWideZoom());
  float zoom = 0.0f;
  for (int step = 0; step < 60; ++step) zoom = ragnarok.getCameraZoom(1.0f / 60.0f);
  EXPECT_NEAR(zoom, 0.4f, 1e-5f);
  for (int step = 0; step < 100; ++step) zoom = ragnarok.getCameraZoom(1.0f / 60.0f);
  EXPECT_EQ(zoom, 0.4f);
  ragnarok.setWideZoom(false);
  for (int step = 0; step < 400; ++step) zoom = ragnarok.getCameraZoom(1.0f / 60.0f);
  EXPECT_EQ(zoom, 0.6f);

  StageNuclear nuclear;
  nuclear.setWideZoom(true);
  EXPECT_FALSE(nuclear.isWideZoom());
  EXPECT_EQ(nuclear.getCameraZoom(1.0f / 60.0f), 0.85f);
  EXPECT_EQ(StageFactory().getCameraZoom(1.0f / 60.0f), 0.7f);
  EXPECT_EQ(StageFactory().spareFloatA(), 140.0f);
  EXPECT_EQ(nuclear.spareFloatA(), 70.0f);
}

TEST(BlockStages, RagnarokSurfaceVariants) {
  StageRagnarok stage;
  struct Case {
    int variant;
    const char* texture;
    float scale;
    float offset;
  };
  // Variant 1000 shares texture and offset with the fallback but not the scale, 1.4 against 2.0,
  // so it needs its own case. Variants 6 and -3 reach the fallback from above and below the 0 to 5
  // range.
  for (const Case& c : {Case{1000, "terrain-troll-fur", 1.4f, -0.6f}, Case{0, "terrain-troll-fur", 1.8f, -0.4f},
                        Case{1, "terrain-troll-fur", 1.0f, -0.4f}, Case{2, "terrain-nuclear-surface", 1.0f, -1.0f},
                        Case{3, "terrain-bootcamp-surface", 1.0f, -1.0f}, Case{4, "terrain-haunted-surface", 1.0f, -1.0f},
                        Case{5, "terrain-forest-surface", 1.2f, -0.8f}, Case{6, "terrain-troll-fur", 2.0f, -0.6f},
                        Case{-3, "terrain-troll-fur", 2.0f, -0.6f}}) {
    EXPECT_STREQ(stage.getSurfaceTextureVariant(c.variant), c.texture) << c.variant;
    EXPECT_EQ(stage.getBlockSurfaceTextureScaleFor(c.variant), c.scale) << c.variant;
    EXPECT_EQ(stage.getBlockSurfaceHeightOffsetFor(c.variant), c.offset) << c.variant;
  }
  EXPECT_STREQ(stage.getBlockSurfaceTexture(), "terrain-forest-surface");
}

TEST(BlockStages, SeasonTablesAnswerSpringOutsideTheYear) {
  struct Case {
    int season;
    const char* surface;
    const char* sky;
    const char* tree;
    // Runs opposite to the season index as 4 - season: 0 gives 4 and 3 gives 1.
    int sectionSeason;
    float groundRed;
  };
  // Season -2 tells a fallback from wrapping round: wrapped by four it would be 2, autumn, yet
  // spring is expected. Season 4 reaches spring either way.
  for (const Case& c : {Case{0, "terrain-seasons-spring-surface", "seasons-spring-sky", "seasons-spring-tree", 4, 0.30f},
                        Case{1, "terrain-seasons-summer-surface", "seasons-summer-sky", "seasons-summer-tree", 3, 0.38f},
                        Case{2, "terrain-haunted-surface", "seasons-autumn-sky", "seasons-autumn-tree", 2, 0.34f},
                        Case{3, "terrain-xmas-surface", "seasons-winter-sky", "seasons-winter-tree", 1, 1.0f},
                        Case{-2, "terrain-seasons-spring-surface", "seasons-spring-sky", "seasons-spring-tree", 4, 0.30f},
                        Case{4, "terrain-seasons-spring-surface", "seasons-spring-sky", "seasons-spring-tree", 4, 0.30f}}) {
    EXPECT_STREQ(StageSeasons::surfaceTextureFor(c.season), c.surface) << c.season;
    EXPECT_STREQ(StageSeasons::swapSkyTextureFor(c.season), c.sky) << c.season;
    EXPECT_STREQ(StageSeasons::sceneryTextureFor(c.season, 1), c.tree) << c.season;
    EXPECT_EQ(StageSeasons::sectionSeasonFor(c.season), c.sectionSeason) << c.season;
    EXPECT_EQ(StageSeasons::blockGroundTintFor(c.season).r, c.groundRed) << c.season;
    EXPECT_STREQ(StageSeasons::groundTextureFor(c.season), "terrain-northpole");
    EXPECT_STREQ(StageSeasons::blockGroundTextureFor(c.season), "arctic-ground");
  }
  EXPECT_STREQ(StageSeasons::sceneryTextureFor(2, 0), "seasons-autumn-bg");
  EXPECT_EQ(StageSeasons::blockSurfaceTintFor(1).g, 0.27f);
  StageSeasons stage;
  EXPECT_EQ(stage.getSeasonYearLength(), 20);
  EXPECT_EQ(stage.getBackgroundSwapDistance(), 60.0f);
}

TEST(SpecialStages, SectionKindsCycleEveryFourteen) {
  const int expected[14] = {0, 2, 1, 2, 0, 1, 2, 0, 2, 1, 0, 2, 0, 1};
  for (int n = 0; n < 28; ++n) EXPECT_EQ(stageformula::sectionObjectKind(n), expected[n % 14]) << n;
  // The answer equals the cycle's last entry, index 13. In C++ -1 % 14 is -1, so a bare remainder
  // used as an index would read before a table.
  EXPECT_EQ(stageformula::sectionObjectKind(-1), 1);
}

TEST(SpecialStages, HauntedBridgeSags) {
  StageHaunted haunted;
  EXPECT_EQ(haunted.getSectionLength(1), 35.0f);
  EXPECT_EQ(haunted.getSectionLength(0), 7.0f);
  // Halfway along the 35-long bridge the sag is about -29.87. The factor 0.94 stops the sine short
  // of a half turn, so the far end does not come back to 0.
  EXPECT_EQ(haunted.getSpecialObjectHeight(17.5f, 1),
            -30.0f * std::sin(3.1415f * 17.5f / 35.0f * 0.94f));
  EXPECT_EQ(haunted.getSpecialObjectHeight(3.0f, 0), 0.0f);
}

TEST(SpecialStages, NorthpoleLengthsGapsAndPickupHeight) {
  StageNorthpole pole;
  EXPECT_EQ(pole.getSectionLength(2), 20.0f);
  EXPECT_EQ(pole.getSectionLength(4), 17.0f);
  EXPECT_EQ(pole.getSectionLength(1), 100.0f);
  EXPECT_EQ(pole.getSectionGap(2), 145.0f);
  EXPECT_EQ(pole.getSectionGap(3), 90.0f);
  // The gap call just above asked about section 3, which is kind 2, yet the extra height is still
  // 0: length and gap queries do not update lastKind, so the test sets it by hand.
  EXPECT_EQ(pole.getCollectableExtraHeight(), 0.0f);
  pole.lastKind = 2;
  EXPECT_EQ(pole.getCollectableExtraHeight(), 1.5f);
}

TEST(SpecialStages, NeonLengthsSlopeAndSteppedGround) {
  StageNeon neon;
  EXPECT_EQ(neon.getSectionLength(0), 30.0f);
  EXPECT_EQ(neon.getSectionLength(2), 50.0f);
  EXPECT_EQ(neon.getSectionLength(4), 40.0f);
  EXPECT_EQ(neon.getSectionLength(7), 30.0f);
  EXPECT_EQ(neon.getSectionLength(-3), 1.0f);
  // The special height reads this global, so it must be set before the call. It outlives the test,
  // hence the later return to 1.
  selectedCarIndex = 5;
  // At the section end the dip is back to 0 and only the slope -6 remains.
  EXPECT_NEAR(neon.getSpecialObjectHeight(30.0f, 1), -6.0f, 1e-3f);
  selectedCarIndex = 1;
  for (float x = 700.0f; x < 2000.0f; x += 0.37f) {
    const float h = neon.getHeight(x);
    // Doubling a float is exact here, so the result is whole only when the height is a multiple of
    // 0.5.
    ASSERT_EQ(h * 2.0f, std::trunc(h * 2.0f)) << x;
  }
}

TEST(SpecialStages, NeonZoomReachesItsLowBandAndFollowsANewBand) {
  StageNeon neon;
  EXPECT_EQ(neon.cameraZoom, 0.82f);
  neon.setWideZoom(true);
  // Counts the calls that still return more than 0.4. The way from 0.82 is 0.42, so 84 calls mean
  // about 0.005 each. The cap of 1000 ends the loop if the zoom never arrives.
  int steps = 0;
  while (neon.getCameraZoom(1.0f / 60.0f) > 0.4f && steps < 1000) ++steps;
  EXPECT_NEAR(steps, 84, 1);
  // The wide flag is still set, so the new lower limit must take effect without another
  // setWideZoom call.
  neon.setCameraZoomRange(0.3f, 0.9f);
  float zoom = 0.0f;
  for (int i = 0; i < 600; ++i) zoom = neon.getCameraZoom(1.0f / 60.0f);
  EXPECT_EQ(zoom, 0.3f);
  neon.setWideZoom(false);
  for (int i = 0; i < 600; ++i) zoom = neon.getCameraZoom(1.0f / 60.0f);
  EXPECT_EQ(zoom, 0.9f);
}

}  // namespace
