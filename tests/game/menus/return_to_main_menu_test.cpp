// The way back from secondary screens: all three tab scenes exist after it,
// the tab used last is shown (fetched last), and no key or pedal carries over.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/SaveFile.h"
#include "gameplay/GameController.h"
#include "gameplay/GameLayer.h"
#include "menu_support.h"
#include "menus/MenuSceneCache.h"
#include "menus/ReturnToMainMenu.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

// Compares layers by pointer with the cached ones, so a tab that was built twice would not pass
// for the kept one.
class ReturnToMainMenuTest : public CatalogueMenuTest {
 protected:
  CCNode* shownLayer() {
    CCScene* scene = harness->director()->getRunningScene();
    // During a fade the running scene is the transition itself, so the layer is looked up in the
    // scene that is coming in.
    if (auto* fade = dynamic_cast<CCTransitionScene*>(scene)) scene = fade->getInScene();
    return scene && scene->getChildrenCount() ? static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0)) : nullptr;
  }
};

TEST_F(ReturnToMainMenuTest, ShowsTheTabUsedLastWithAllThreeCached) {
  // Each pair is the remembered tab and the one expected. Values that are none of the three tabs,
  // such as 0 or 99, lead to the vehicle tab.
  const std::pair<int, int> cases[] = {{kScreenUpgradeTab, kScreenUpgradeTab}, {kScreenStageTab, kScreenStageTab},
                                       {kScreenVehicleTab, kScreenVehicleTab}, {0, kScreenVehicleTab},
                                       {1, kScreenVehicleTab},                 {4, kScreenVehicleTab},
                                       {99, kScreenVehicleTab}};
  for (const auto& [last, shown] : cases) {
    // Without this, the tabs cached by the previous case would satisfy the check below even if
    // nothing were built.
    releaseMenuScenes();
    lastMainMenuTab = last;
    // Both counters are global and keep growing, so only the difference across the call counts.
    const int runs = runsStarted;
    const int saves = SaveFile::saveRequests;
    returnToMainMenu();
    for (int screen : {kScreenVehicleTab, kScreenStageTab, kScreenUpgradeTab})
      EXPECT_NE(cachedTabLayer(screen), nullptr) << last << " cached " << screen;
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(shownLayer(), cachedTabLayer(shown)) << last;
    EXPECT_EQ(runsStarted, runs) << "no run";
    EXPECT_EQ(SaveFile::saveRequests, saves) << "nothing to write";
  }
}

TEST_F(ReturnToMainMenuTest, KeptScenesAreReusedAndAPressedKeyDoesNothing) {
  lastMainMenuTab = kScreenVehicleTab;
  returnToMainMenu();
  for (int i = 0; i < 10; ++i) frame();
  CCNode* vehicle = cachedTabLayer(kScreenVehicleTab);
  CCNode* stage = cachedTabLayer(kScreenStageTab);
  keyboardPresent = true;
  auto* layer = cachedTabLayer(kScreenVehicleTab);
  const int focus = layer->mFocus;
  // Fills every byte, so each entry is nonzero whatever its size, and every action counts as
  // pressed, BACK included.
  std::memset(pendingNavKeys, 1, sizeof(pendingNavKeys));
  returnToMainMenu();
  // Checked before the next frame, since a frame could consume the keys and hide that the return
  // left them set.
  for (int i = 0; i < kInputActionCount; ++i) EXPECT_EQ(pendingNavKeys[i], 0) << i;
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(cachedTabLayer(kScreenVehicleTab), vehicle);
  EXPECT_EQ(cachedTabLayer(kScreenStageTab), stage);
  EXPECT_EQ(shownLayer(), vehicle);
  EXPECT_EQ(layer->mFocus, focus);
  EXPECT_EQ(layer->mModal, nullptr) << "the back flag did not open EXIT?";
}

}  // namespace
