// An achievement record writes its two keys and leaves flushing to the save.
#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/test_resources.h"
#include "gameplay/Achievement.h"
#include "gameplay/AchievementReports.h"
#include "support/CCUserDefault.h"

using cocos2d::CCUserDefault;

TEST(AchievementRecord, SavesUnlockedAndStepsUnderItsId) {
  foundation_test::privateHome();
  CCUserDefault::purgeSharedUserDefault();
  std::remove(CCUserDefault::sharedUserDefault()->getXMLFilePath().c_str());
  CCUserDefault::purgeSharedUserDefault();

  Achievement flips;
  flips.id = "FLIPS_10";
  flips.steps = 7;
  flips.unlocked = true;
  flips.save();
  CCUserDefault* store = CCUserDefault::sharedUserDefault();
  EXPECT_TRUE(store->getBoolForKey("FLIPS_10_unlocked", false));
  EXPECT_EQ(store->getIntegerForKey("FLIPS_10_steps", -1), 7);

  CCUserDefault::purgeSharedUserDefault();  // nothing was flushed
  EXPECT_FALSE(CCUserDefault::sharedUserDefault()->isKeyPresent("FLIPS_10_steps"));
  EXPECT_TRUE(achievementTable.empty());  // filled when the achievements are built
}

TEST(AddAchievementStep, CountsLockedRecordsUpToTheirTarget) {
  foundation_test::privateHome();
  CCUserDefault::purgeSharedUserDefault();
  achievementTable.clear();
  Achievement presents;
  presents.id = "PRESENTS_3";
  presents.countsSteps = true;
  presents.target = 3;
  achievementTable[40] = presents;
  Achievement plain;
  plain.id = "PLAIN";
  achievementTable[41] = plain;

  addAchievementStep(40);
  addAchievementStep(40);
  EXPECT_EQ(achievementTable[40].steps, 2);
  EXPECT_FALSE(achievementTable[40].unlocked);
  EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("PRESENTS_3_steps", -1), 2);

  addAchievementStep(40);  // the third step reaches the target
  EXPECT_TRUE(achievementTable[40].unlocked);
  EXPECT_EQ(achievementTable[40].steps, 3);
  addAchievementStep(40);  // unlocked records stop counting
  EXPECT_EQ(achievementTable[40].steps, 3);

  addAchievementStep(41);  // not a counting record
  EXPECT_EQ(achievementTable[41].steps, 0);
  EXPECT_FALSE(achievementTable[41].unlocked);
  addAchievementStep(999);  // unknown ids are ignored
  EXPECT_EQ(achievementTable.size(), 2u);
  achievementTable.clear();
}
