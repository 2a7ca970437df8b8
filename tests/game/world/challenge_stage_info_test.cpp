// The daily challenge's stage record answers for today's slot through its
// seven variant records, keeps its own title and unlock state, and resets,
// saves and loads all of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/SaveStore.h"
#include "foundation/test_resources.h"
#include "support/CCUserDefault.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace {

// Tests change this variable to move to another day. It lives at file level because slotOfToday is
// passed as a plain function and cannot capture anything. Valid slots are 0 to 6.
int todaysSlot = -1;
int slotOfToday() { return todaysSlot; }

class ChallengeRecordTest : public ::testing::Test {
 protected:
  // The catalogue is filled before the stage list is built, and its order gives the vehicleBest
  // indices their meaning: 1 is the jeep and 2 the bike. The challenge record is expected at the
  // front of the list. The list owns it, so the record pointer is good only until the list is
  // cleared or rebuilt.
  void SetUp() override {
    carCatalog.clear();
    for (const char* id : {"custom1", "jeep", "bike"}) {
      CarInfo car;
      car.id = id;
      carCatalog.push_back(car);
    }
    buildStageInfoList();
    record = dynamic_cast<ChallengeStageInfo*>(stageInfoList.front().get());
    ASSERT_NE(record, nullptr);
    setChallengeSlotSource(&slotOfToday);
    todaysSlot = 5;
  }
  void TearDown() override {
    // The source is a global hook, so it is removed here to keep later tests from getting this
    // file's slot.
    setChallengeSlotSource(nullptr);
    clearStageInfoList();
  }
  ChallengeStageInfo* record = nullptr;
};

TEST_F(ChallengeRecordTest, AnswersWithTodaysVariant) {
  StageInfo& ragnarok = *record->variants[5];
  ragnarok.bestDistance = 4200;
  ragnarok.level = 2;
  ragnarok.vehicleBest[1] = 999;
  record->bestDistance = 7;  // the outer record's own best answers nothing
  EXPECT_EQ(record->getBestDistance(), 4200);
  EXPECT_EQ(record->getLevel(), 2);
  // Computed from the variant's level 2, giving 900. The outer record's own level plays no part.
  EXPECT_EQ(record->getNextLevelDistance(), 300 * 2 + 300);
  EXPECT_EQ(record->getLevelBonus(), ragnarok.getLevelBonus());
  EXPECT_EQ(record->getVehicleBest(1), 999);
  EXPECT_STREQ(record->getTitleText(), "RAGNAROK");
  EXPECT_EQ(record->getIconFile(), "stage-icon-ragnarok.png");
  EXPECT_EQ(record->getIconName(), "stage-icon-ragnarok");

  // Setters are forwarded like getters: the value lands in variant 5 and the outer bestDistance
  // stays at 7.
  record->setBestDistance(5000);
  record->setVehicleBest(2, 321);
  EXPECT_EQ(ragnarok.bestDistance, 5000);
  EXPECT_EQ(ragnarok.vehicleBest[2], 321);
  EXPECT_EQ(record->bestDistance, 7);

  // The slot is looked up at every call, so the same record switches variant without being
  // rebuilt, and what was stored for the previous day stays in its own variant.
  todaysSlot = 6;  // the next day
  EXPECT_EQ(record->getBestDistance(), 0);
  EXPECT_STREQ(record->getTitleText(), "JUNKYARD");
  record->setBestDistance(10);
  EXPECT_EQ(record->variants[6]->bestDistance, 10);
  EXPECT_EQ(ragnarok.bestDistance, 5000);

  // setLevel stays the outer record's own.
  record->setLevel(4);
  EXPECT_EQ(record->level, 4);
  EXPECT_EQ(record->getLevel(), 0);
}

TEST_F(ChallengeRecordTest, WithoutACurrentVariantTheAnswersAreNeutral) {
  // The two values just outside the valid range 0 to 6. Numeric answers become -1 apart from the
  // vehicle best, which is 0, and texts become empty.
  for (int slot : {-1, 7}) {
    todaysSlot = slot;
    EXPECT_EQ(record->currentRecord(), nullptr);
    EXPECT_EQ(record->getNextLevelDistance(), -1);
    EXPECT_EQ(record->getLevelBonus(), -1);
    EXPECT_EQ(record->getVehicleBest(1), 0);
    EXPECT_STREQ(record->getTitleText(), "");
    EXPECT_EQ(record->getLevel(), -1);
    EXPECT_EQ(record->getBestDistance(), -1);
    EXPECT_EQ(record->getIconFile(), "");
    EXPECT_EQ(record->getIconName(), "");
    EXPECT_EQ(record->currentTitle(), "");
    // With no current variant there is nowhere to store these, so they are dropped without
    // touching any of the seven records.
    record->setBestDistance(50);
    record->setVehicleBest(1, 50);
    for (const auto& variant : record->variants) {
      EXPECT_EQ(variant->bestDistance, 0);
      EXPECT_EQ(variant->vehicleBest[1], 0);
    }
    EXPECT_EQ(record->getTitle(), "DAILY CHALLENGE");
    EXPECT_TRUE(record->isUnlocked());
  }
  setChallengeSlotSource(nullptr);  // no challenge at all
  EXPECT_EQ(record->getBestDistance(), -1);
}

TEST_F(ChallengeRecordTest, TitleIsTheChallengesAndCurrentTitleTodays) {
  // Listed in slot order, so position 5 is the RAGNAROK variant used above.
  const char* const titles[7] = {"FACTORY", "BOOT CAMP", "NUCLEAR PLANT", "COUNTRYSIDE",
                                 "ARENA",   "RAGNAROK",  "JUNKYARD"};
  for (int slot = 0; slot < 7; ++slot) {
    todaysSlot = slot;
    EXPECT_EQ(record->getTitle(), "DAILY CHALLENGE");
    EXPECT_EQ(record->currentTitle(), titles[slot]);
  }
}

TEST_F(ChallengeRecordTest, ResetClearsEveryVariantButNotTheOuterRecord) {
  for (auto& variant : record->variants) {
    variant->bestDistance = 100;
    variant->level = 3;
  }
  // Different from zero on purpose: were they left at 0, the checks at the end could not tell a
  // kept value from a cleared one.
  record->bestDistance = 55;
  record->level = 2;
  record->resetProgress();
  for (auto& variant : record->variants) {
    EXPECT_EQ(variant->bestDistance, 0) << variant->id;
    EXPECT_EQ(variant->level, 0) << variant->id;
  }
  EXPECT_EQ(record->bestDistance, 55);
  EXPECT_EQ(record->level, 2);
}

TEST_F(ChallengeRecordTest, KeysAndValuesReadBack) {
  foundation_test::privateHome();
  record->variants[0]->bestDistance = 1111;
  record->variants[6]->level = 6;
  record->variants[3]->vehicleBest[2] = 333;
  record->bestDistance = 22;
  record->level = 1;
  record->save(true);
  cocos2d::CCUserDefault::purgeSharedUserDefault();  // what a new start reads
  cocos2d::CCUserDefault* store = cocos2d::CCUserDefault::sharedUserDefault();
  // Keys count variants from 1, so variants[0] is stored under challenge_1 and variants[6] under
  // challenge_7. A vehicle's key contains its catalogue id, here index 2, "bike". The outer record
  // uses the same names without a number. Changing either scheme would orphan progress already
  // saved.
  EXPECT_EQ(store->getIntegerForKey("challenge_1_highscore", 0), 1111);
  EXPECT_EQ(store->getIntegerForKey("challenge_7_level", 0), 6);
  EXPECT_EQ(store->getIntegerForKey("challenge_4_bike_highscore", 0), 333);
  EXPECT_EQ(store->getIntegerForKey("challenge_highscore", 0), 22);
  EXPECT_EQ(store->getIntegerForKey("challenge_level", 0), 1);

  // Rebuilding the list loads the saved values into new records. From here on the test uses
  // loaded, because record was taken from the earlier list.
  buildStageInfoList();
  auto* loaded = dynamic_cast<ChallengeStageInfo*>(stageInfoList.front().get());
  ASSERT_NE(loaded, nullptr);
  todaysSlot = 0;
  EXPECT_EQ(loaded->getBestDistance(), 1111);
  todaysSlot = 6;
  EXPECT_EQ(loaded->getLevel(), 6);
  todaysSlot = 3;
  EXPECT_EQ(loaded->getVehicleBest(2), 333);
  EXPECT_EQ(loaded->bestDistance, 22);
  EXPECT_TRUE(loaded->unlocked);
}

TEST_F(ChallengeRecordTest, TheRecordsUseStageIconsThatShip) {
  const std::filesystem::path resources = foundation_test::buildResources();
  // Reads the iconFile fields directly, because getIconFile would answer with today's variant and
  // never show the outer record's own icon.
  std::vector<std::string> icons = {record->iconFile};
  for (const auto& variant : record->variants) icons.push_back(variant->iconFile);
  for (const std::string& icon : icons) {
    // An icon counts as present if it is in the resource root or in either of the two resolution
    // folders. It need not be in all three.
    const bool found = std::filesystem::exists(resources / icon) || std::filesystem::exists(resources / "hd" / icon) ||
                       std::filesystem::exists(resources / "sd" / icon);
    EXPECT_TRUE(found) << icon;
  }
}

}  // namespace
