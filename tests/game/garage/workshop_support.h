/*
 * Puts the menu variant, tutorial step, chassis choice and car selection into a known state on top
 * of the base fixture's own set-up. A test then opens the workshop screen on the harness scene and
 * reads back which scene is in front. The menu variant and the challenge entries outlive a test,
 * so set-up saves them and tear-down writes them back.
 */
#pragma once
// The workshop on a headless window over the shipped part library, with the
// default car on its bench.
#include <gtest/gtest.h>

#include "foundation/DisplayFacts.h"
#include "foundation/SaveFile.h"
#include "garage/GaragePartMenu.h"
#include "garage/GarageWorkshop.h"
#include "garage_main_support.h"

namespace garage_test {

class WorkshopTest : public GarageMainTest {
 protected:
  void SetUp() override {
    GarageMainTest::SetUp();
    // A skip in the base set-up returns only from that function, so it has to be checked again
    // here.
    if (IsSkipped()) return;
    savedVariant = displayFacts().menuVariant;
    displayFacts().menuVariant = 0;
    SaveStore::setInt("tutorialstep", kTutorialStart);
    SaveStore::setInt(kChassisChoiceKey, MenuGarageMain::defaultChassisId());
    SaveStore::setString("garage_car_selection", kDefaultCarKey);
    savedEntries = challengeEntriesLeft;
  }
  void TearDown() override {
    // After a skip nothing was saved, and the zeros in the two members would overwrite live
    // values.
    if (!IsSkipped()) {
      displayFacts().menuVariant = savedVariant;
      challengeEntriesLeft = savedEntries;
    }
    GarageMainTest::TearDown();
  }
  MenuGarageWorkshop* openWorkshop() {
    MenuGarageWorkshop* screen = MenuGarageWorkshop::create();
    EXPECT_NE(screen, nullptr);
    if (!screen) return nullptr;
    harness->scene()->addChild(screen, 0, MenuGarageWorkshop::kNodeTag);
    screen->mTransitionDone = true;
    frame();
    return screen;
  }
  // The scene the director shows or fades to.
  cocos2d::CCScene* shownScene() {
    cocos2d::CCScene* scene = harness->director()->getRunningScene();
    if (auto* fade = dynamic_cast<cocos2d::CCTransitionScene*>(scene)) scene = fade->getInScene();
    return scene;
  }
  int savedVariant = 0;
  int savedEntries = 0;
};

}  // namespace garage_test
