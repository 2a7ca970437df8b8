// An achievement record writes its two keys and leaves flushing to the save.
#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/test_resources.h"
#include "gameplay/Achievement.h"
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
