#pragma once
// Test support for the achievements: an empty user-default store, the real
// vehicle catalogue and stage list, and the table built over them.
#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/Localization.h"
#include "foundation/test_resources.h"
#include "gameplay/Achievement.h"
#include "gameplay/AchievementChecks.h"
#include "gameplay/AchievementToaster.h"
#include "support/CCUserDefault.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace achievement_test {

// Drops every stored key, in memory and on disk.
inline void emptyStore() {
  using cocos2d::CCUserDefault;
  foundation_test::privateHome();
  CCUserDefault::purgeSharedUserDefault();
  std::remove(CCUserDefault::sharedUserDefault()->getXMLFilePath().c_str());
  CCUserDefault::purgeSharedUserDefault();
}

inline void dropToaster() {
  if (achievementToaster) achievementToaster->release();
  achievementToaster = nullptr;
}

class AchievementTest : public testing::Test {
 protected:
  void SetUp() override {
    achievementTable.clear();
    carCatalog.clear();  // a rebuild would save the last test's records first
    emptyStore();
    if (languageTable.empty()) Localization::registerLanguages();
    Localization::loadLanguage(Localization::languageById(1));
    CarCatalog::build();
    buildStageInfoList();
    buildAchievements();
  }
  void TearDown() override {
    achievementTable.clear();
    carCatalog.clear();
    clearStageInfoList();
    dropToaster();
    emptyStore();
  }
  static Achievement& record(int id) { return achievementTable.at(id); }
};

}  // namespace achievement_test
