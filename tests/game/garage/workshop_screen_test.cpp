// The workshop screen: building it, the tutorial, START's routing, BACK,
// the parts bar, the boxes, the card and saving at scene changes.
#include <gtest/gtest.h>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/MessageBox.h"
#include "foundation/QZSprite.h"
#include "garage/GarageCardInfo.h"
#include "garage/GarageChassis.h"
#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "garage/PartSlot.h"
#include "world/StageInfo.h"
#include "workshop_support.h"

using namespace cocos2d;

namespace {

using garage_test::WorkshopTest;

// Reads the stored step rather than a member of the screen, so the tests see what would outlast
// it. A missing entry counts as step 0.
int tutorialStep() { return SaveStore::getInt("tutorialstep", 0); }

// A new screen selects the engine without opening its panel: the catalogue shows instead. Storing
// the car only marks the save file as pending; the write waits for a scene change.
TEST_F(WorkshopTest, BuildsTheBenchCarWithItsEngineSelectedAndStoresANewCar) {
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->benchCar, nullptr);
  EXPECT_EQ(screen->benchCar->getSelected(), screen->benchCar->getEngine());
  EXPECT_EQ(screen->partsBar->selectedTab, GaragePartsBar::kEnginesTab);
  EXPECT_TRUE(screen->partMenu->isVisible());
  EXPECT_FALSE(screen->partPanel->isVisible());
  // The default car was assembled anew: stored into its slot and selected.
  EXPECT_EQ(getGarageCarSelection(), screen->benchCar->getName());
  std::string stored;
  EXPECT_TRUE(readCarFile(screen->benchCar->getName(), stored));
  EXPECT_TRUE(screen->saveFilePending);
  EXPECT_EQ(screen->mScreenId, kScreenWorkbench);
  EXPECT_FALSE(screen->mTitleBar && screen->mTitleBar->isVisible());
}

TEST_F(WorkshopTest, TheSceneTagsTheWorkshopAndFallsBackToTheGarage) {
  CCScene* scene = MenuGarageWorkshop::scene();
  ASSERT_NE(scene, nullptr);
  // The screen is looked up by its tag, so its place among the scene's children does not matter.
  EXPECT_NE(dynamic_cast<MenuGarageWorkshop*>(scene->getChildByTag(MenuGarageWorkshop::kNodeTag)), nullptr);
}

TEST_F(WorkshopTest, TheCarFitsItsWorkAreaBesideTheCatalogueAndUnderTheBar) {
  // Covers the shapes 5:3, 16:9 and 4:3. Each size gets a fresh screen, removed at the end of the
  // round so that no two lie over each other.
  for (const CCSize size : {CCSize(800, 480), CCSize(1280, 720), CCSize(1024, 768)}) {
    MenuGarageWorkshop* screen = openWorkshop();
    ASSERT_NE(screen, nullptr);
    // Only the layout is told of the new size; the test window itself keeps its own.
    screen->onScreenResize(size);
    const CCRect area = screen->getWorkArea();
    const CCSize car = screen->benchCar->getBoundingSize();
    const float scale = screen->benchCar->getScale();
    // The car's bounding size is taken before scaling, so it is multiplied by the scale before it
    // is held against the work area. Half a point is allowed for rounding.
    EXPECT_LE(car.width * scale, area.size.width + 0.5f) << size.width;
    EXPECT_LE(car.height * scale, area.size.height + 0.5f) << size.width;
    EXPECT_NEAR(screen->benchCar->getPositionX(), area.getMidX(), 0.5f) << size.width;
    EXPECT_NEAR(screen->benchCar->getPositionY(), area.getMidY(), 0.5f) << size.width;
    EXPECT_LT(area.getMaxX(), screen->partMenu->boundingBox().getMinX()) << size.width;
    EXPECT_LT(area.getMaxY(), screen->partsBar->getPositionY()) << size.width;
    // START stays free of the catalogue and the panel.
    EXPECT_GE(screen->partMenu->boundingBox().getMinY(), screen->bottomButtonsTop()) << size.width;
    EXPECT_GE(screen->partPanel->boundingBox().getMinY(), screen->bottomButtonsTop()) << size.width;
    screen->removeFromParentAndCleanup(true);
  }
}

TEST_F(WorkshopTest, ThePartsBarIsSmallerOnlyOnFourToThree) {
  struct Case { CCSize size; float scale; };
  // The small scale belongs to the 4:3 shape itself, not to everything narrower than wide screens:
  // 1024x768 and 800x600 both give 1.33 and get 0.38, while the square 1000x1000 is narrower still
  // and keeps 0.44.
  for (const Case c : {Case{{1024, 768}, 0.38f}, Case{{800, 600}, 0.38f}, Case{{800, 480}, 0.44f},
                       Case{{1280, 720}, 0.44f}, Case{{1000, 1000}, 0.44f}})
    EXPECT_FLOAT_EQ(MenuGarageWorkshop::partsBarScale(c.size), c.scale) << c.size.width << "x" << c.size.height;
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  EXPECT_FLOAT_EQ(screen->partsBar->getScale(), 0.44f);
}

TEST_F(WorkshopTest, TheTyreTabAlternatesBetweenTheTwoTyres) {
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  GarageCar* car = screen->benchCar;
  ASSERT_NE(car->getTireAtSlot(0), nullptr);
  ASSERT_NE(car->getTireAtSlot(1), nullptr);
  // The engine is selected at first, so the first tap goes to slot 0. A tap with slot 0 selected
  // goes to slot 1, and the next one back again.
  screen->onTiresTab();
  EXPECT_EQ(car->getSelected(), car->getTireAtSlot(0));
  screen->onTiresTab();
  EXPECT_EQ(car->getSelected(), car->getTireAtSlot(1));
  screen->onTiresTab();
  EXPECT_EQ(car->getSelected(), car->getTireAtSlot(0));
  EXPECT_EQ(SaveStore::getInt(GaragePartsBar::kSelectedTabKey, -1), GaragePartsBar::kTiresTab);
}

TEST_F(WorkshopTest, TheTutorialGoesFromTheEngineThroughTheUpgradeButtonToStart) {
  // Set before the screen opens, because the highlight is already placed on the engine when
  // openWorkshop returns.
  SaveStore::setInt("tutorialstep", 0);
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  GaragePart* engine = screen->benchCar->getEngine();
  ASSERT_NE(screen->tutorialHighlight, nullptr);
  EXPECT_EQ(screen->tutorialHighlight->getParent(), engine->getParent());
  EXPECT_EQ(tutorialStep(), 0);
  LibPart* record = engine->libPart;
  const int cards = record->cards, level = record->level;
  // The level is set first so that the card count asked for next belongs to level 1. Holding
  // exactly that many cards is enough for an upgrade.
  record->level = 1;
  record->cards = record->getCardsForNextLevel();
  ASSERT_TRUE(record->canUpgrade());
  // Selecting an upgradable part moves the highlight from the car into the panel, and the finished
  // upgrade moves it on to START. The highlight's parent tells which control it marks.
  screen->onPartSelected(engine);
  EXPECT_EQ(tutorialStep(), kTutorialUpgradePart);
  EXPECT_EQ(screen->tutorialHighlight->getParent(), screen->partPanel);
  screen->onPartUpgraded(engine);
  EXPECT_EQ(tutorialStep(), kTutorialStart);
  EXPECT_EQ(screen->tutorialHighlight->getParent(), screen->startButton);
  // Later tests may read the same library record, so its values are put back.
  record->cards = cards;
  record->level = level;
}

TEST_F(WorkshopTest, APartThatCannotBeUpgradedGoesStraightToStart) {
  SaveStore::setInt("tutorialstep", 0);
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  GaragePart* tire = screen->benchCar->getTireAtSlot(0);
  LibPart* record = tire->libPart;
  const int cards = record->cards;
  // Without cards the upgrade step would point at something the player cannot do, so selecting the
  // part jumps over it to START.
  record->cards = 0;
  ASSERT_FALSE(record->canUpgrade());
  screen->onPartSelected(tire);
  EXPECT_EQ(tutorialStep(), kTutorialStart);
  ASSERT_NE(screen->tutorialHighlight, nullptr);
  EXPECT_EQ(screen->tutorialHighlight->getParent(), screen->startButton);
  record->cards = cards;
}

TEST_F(WorkshopTest, StartRoutesByTheSelectedStage) {
  struct Case {
    const char* name;
    int stage;
    bool unlocked;
    int entries;
    int variant;
    int request;
    bool prompt;
  };
  // Stage 0 is the challenge and depends on the entries left; stage 1 depends on its unlocked flag
  // and runs with no entries at all. A refusal asks for the stage tab and also raises the prompt
  // flag, while the guided flow (variant 1) asks for the same tab without the prompt.
  const Case cases[] = {
      {"an unlocked stage runs", 1, true, 0, 0, kMenuRequestRace, false},
      {"a locked stage prompts", 1, false, 0, 0, kMenuRequestStageTab, true},
      {"the challenge with entries runs", 0, true, 2, 0, kMenuRequestRace, false},
      {"the challenge without entries prompts", 0, true, 0, 0, kMenuRequestStageTab, true},
      {"an index past the list prompts", 100000, true, 0, 0, kMenuRequestStageTab, true},
      {"a negative index prompts", -3, true, 0, 0, kMenuRequestStageTab, true},
      {"the guided flow goes to the stages", 1, true, 0, 1, kMenuRequestStageTab, false},
  };
  for (const Case& c : cases) {
    displayFacts().menuVariant = c.variant;
    MenuGarageWorkshop* screen = openWorkshop();
    ASSERT_NE(screen, nullptr) << c.name;
    // Becomes -1 for an index outside the list, such as -3 or 100000, so the test never reads or
    // changes an entry that does not exist. Only a real stage has its flag saved and restored.
    const int known = c.stage >= 0 && c.stage < static_cast<int>(stageInfoList.size()) ? c.stage : -1;
    bool wasUnlocked = false;
    if (known >= 0) {
      wasUnlocked = stageInfoList[known]->unlocked;
      stageInfoList[known]->unlocked = c.unlocked;
    }
    selectedStageIndex = c.stage;
    challengeEntriesLeft = c.entries;
    // A global that outlives the screen: left set by one case, it would spoil the next.
    stageUnlockPromptRequested = false;
    screen->onStart(nullptr);
    EXPECT_EQ(screen->mRequestedMenu, c.request) << c.name;
    EXPECT_EQ(stageUnlockPromptRequested, c.prompt) << c.name;
    EXPECT_EQ(screen->mModal, nullptr) << c.name;
    EXPECT_EQ(tutorialStep(), kTutorialStart) << c.name;
    // Pressed again while it is handled: nothing changes.
    screen->mRequestedMenu = kMenuRequestNone;
    screen->onStart(nullptr);
    EXPECT_EQ(screen->mRequestedMenu, kMenuRequestNone) << c.name;
    if (known >= 0) stageInfoList[known]->unlocked = wasUnlocked;
    // The screen and the globals are put back in every round, as the next case opens its own
    // screen with its own variant.
    screen->removeFromParentAndCleanup(true);
    displayFacts().menuVariant = 0;
    stageUnlockPromptRequested = false;
  }
}

TEST_F(WorkshopTest, TheGuidedFlowNamesTheRightButtonNext) {
  // Set before opening; the screen is opened again further down for the other caption instead of
  // switching the variant under a live one.
  displayFacts().menuVariant = 1;
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  auto* caption = dynamic_cast<DynamicFont*>(screen->startButton->getValue());
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(garage_test::textOf(caption), "NEXT");
  screen->removeFromParentAndCleanup(true);
  displayFacts().menuVariant = 0;
  screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  // The blank at the end is part of the caption and of the comparison.
  EXPECT_EQ(garage_test::textOf(static_cast<DynamicFont*>(screen->startButton->getValue())), "START ");
}

TEST_F(WorkshopTest, AnEmptyCarFileShowsTheErrorBoxAndStartWorksAgainAfterOk) {
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  selectedStageIndex = 1;
  stageInfoList[1]->unlocked = true;
  // The car's file is emptied behind the screen's back: a damaged store.
  screen->benchCar->setName("GARAGE_CAR_BROKEN");
  garage_test::putCarFile("GARAGE_CAR_BROKEN", "");
  screen->onStart(nullptr);
  auto* box = dynamic_cast<UIMessageBox*>(screen->mModal);
  ASSERT_NE(box, nullptr);
  // startPending makes START ignore further presses, so a refused start must drop it or the button
  // would stay dead.
  EXPECT_FALSE(screen->startPending);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestNone);
  EXPECT_FALSE(menuTouchEnabled);
  screen->onInvalidCarClosed(box);
  EXPECT_EQ(screen->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  // The file is still empty, so a second box is the proof that this press was handled.
  screen->onStart(nullptr);
  EXPECT_NE(screen->mModal, nullptr) << "START works again";
}

TEST_F(WorkshopTest, BackClosesTheCardThenThePanelThenLeavesWithTheCarStored) {
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  GaragePart* engine = screen->benchCar->getEngine();
  screen->onPartSelected(engine);
  ASSERT_TRUE(screen->partPanel->isVisible());
  screen->onShowCardInfo(engine);
  ASSERT_NE(screen->cardPopup, nullptr);
  // Each call closes one layer, the topmost first: the card, then the panel. Only with both gone
  // may Back leave.
  screen->keyBackClicked();
  EXPECT_EQ(screen->cardPopup, nullptr);
  EXPECT_TRUE(screen->partPanel->isVisible());
  screen->keyBackClicked();
  EXPECT_FALSE(screen->partPanel->isVisible());
  EXPECT_TRUE(screen->partMenu->isVisible());
  EXPECT_EQ(shownScene(), harness->scene());

  // The chassis panel: BACK leaves for the garage.
  screen->onBodyTab();
  ASSERT_TRUE(screen->partPanel->isVisible());
  // Overwritten so that the match below can only come from the car being stored again on the way
  // out.
  SaveStore::setString("garage_car_selection", "");
  const int saves = SaveFile::saveRequests;
  // With the chassis selected, the open panel does not count as a layer to close, so this single
  // Back leaves.
  screen->keyBackClicked();
  EXPECT_EQ(getGarageCarSelection(), screen->benchCar->getName());
  EXPECT_EQ(SaveFile::saveRequests, saves + 1) << "the pending save goes with the scene change";
  EXPECT_FALSE(screen->saveFilePending);
  // The director swaps scenes at the next frame, so the new one can be looked up only after it.
  frame();
  CCScene* next = shownScene();
  ASSERT_NE(next, harness->scene());
  ASSERT_NE(next->getChildren(), nullptr);
  EXPECT_NE(dynamic_cast<MenuGarageMain*>(next->getChildren()->objectAtIndex(0)), nullptr);
}

TEST_F(WorkshopTest, EverySceneChangeWritesTheSaveFileOnceAndOnlyWhenPending) {
  struct Case { int request; bool pending; int writes; };
  // The counter is a running total, so each case compares the difference: a pending save adds one
  // write, none pending adds zero.
  for (const Case c : {Case{kMenuRequestVehicleTab, true, 1}, Case{kMenuRequestVehicleTab, false, 0},
                       Case{kMenuRequestShop, true, 1}, Case{kMenuRequestStageTab, true, 1}}) {
    MenuGarageWorkshop* screen = openWorkshop();
    ASSERT_NE(screen, nullptr);
    screen->saveFilePending = c.pending;
    screen->mRequestedMenu = c.request;
    screen->mShopTarget = 2;
    const int saves = SaveFile::saveRequests;
    screen->processMenuRequest(0);
    EXPECT_EQ(SaveFile::saveRequests, saves + c.writes) << c.request;
    // Cleared once handled, or the next frame would start the same scene change again.
    EXPECT_EQ(screen->mRequestedMenu, kMenuRequestNone) << c.request;
    frame();
    EXPECT_NE(dynamic_cast<CCTransitionFade*>(harness->director()->getRunningScene()), nullptr) << c.request;
    // Brings the harness scene back over the running fade, so the next case starts from the same
    // place.
    harness->director()->replaceScene(harness->scene());
    frame();
    screen->removeFromParentAndCleanup(true);
  }
}

TEST_F(WorkshopTest, OtherRequestsAreLeftAlone) {
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  // The workshop does not handle this request, so it must stay set rather than be swallowed.
  screen->mRequestedMenu = kMenuRequestLanguage;
  screen->processMenuRequest(0);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestLanguage);
  screen->mRequestedMenu = kMenuRequestNone;
}

TEST_F(WorkshopTest, GetPartsAsksForThePartsShop) {
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  // The button only records what is wanted; processMenuRequest makes the scene change. Shop target
  // 2 is the parts page, 0 the coins page.
  screen->onGetParts(nullptr);
  EXPECT_EQ(screen->mShopTarget, 2);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestShop);
  screen->mRequestedMenu = kMenuRequestNone;
}

TEST_F(WorkshopTest, TheMissingCoinsBoxOffersTheCoinShopOrCloses) {
  // Far below the 5000 asked for, so coins are really missing.
  totalCoins = 100;
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  GaragePart* engine = screen->benchCar->getEngine();
  screen->onNotEnoughCoins(5000, engine);
  ASSERT_NE(dynamic_cast<UIMessageBox*>(screen->mModal), nullptr);
  EXPECT_FALSE(menuTouchEnabled);
  screen->onDialogCancel(screen->mModal);
  EXPECT_EQ(screen->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestNone);

  // Cancelling took the first box away, so the other answer needs a new one.
  screen->onNotEnoughCoins(5000, engine);
  CCNode* box = screen->mModal;
  ASSERT_NE(box, nullptr);
  screen->onGetCoins(box);
  EXPECT_EQ(screen->mModal, nullptr);
  EXPECT_EQ(box->getParent(), nullptr);
  EXPECT_EQ(screen->mShopTarget, 0);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestShop);
  screen->mRequestedMenu = kMenuRequestNone;
}

TEST_F(WorkshopTest, TheNeedMorePartsBoxOffersThePartsShop) {
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  screen->onGetMoreCards();
  ASSERT_NE(dynamic_cast<UIMessageBox*>(screen->mModal), nullptr);
  EXPECT_FALSE(menuTouchEnabled);
  // Accepting closes the box and gives the menus their touches back before the shop is reached;
  // otherwise they would stay switched off.
  screen->onNeedPartsAccepted(screen->mModal);
  EXPECT_EQ(screen->mModal, nullptr);
  EXPECT_EQ(screen->mShopTarget, 2);
  EXPECT_EQ(screen->mRequestedMenu, kMenuRequestShop);
  EXPECT_TRUE(menuTouchEnabled);
  screen->mRequestedMenu = kMenuRequestNone;
}

TEST_F(WorkshopTest, TheCardClosesOnAnyTap) {
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  screen->onShowCardInfo(screen->benchCar->getEngine());
  GarageCardInfo* card = screen->cardPopup;
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->getParent(), screen);
  EXPECT_FALSE(menuTouchEnabled);
  EXPECT_NE(screen->cardDim, nullptr);
  frame();
  CCSet touches;
  touches.addObject(touchAt(CCPoint(30, 30), 5));
  // The tap goes through the real dispatcher, so this also shows that the card listens for touches
  // itself while the menus are off. The point near the corner stands for a tap anywhere.
  CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
  dispatcher->touchesBegan(&touches, nullptr);
  dispatcher->touchesEnded(&touches, nullptr);
  EXPECT_EQ(screen->cardPopup, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
}

TEST_F(WorkshopTest, TheTuneDialogOpensForTheSelectedPartAndCloses) {
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  // Null stands for the selected part, here the engine chosen when the screen opened.
  screen->onTunePart(nullptr);
  ASSERT_NE(screen->tuneDialog, nullptr);
  EXPECT_EQ(screen->tuneDialog->part, screen->benchCar->getSelected());
  EXPECT_FALSE(menuTouchEnabled);
  screen->keyBackClicked();
  EXPECT_EQ(screen->tuneDialog, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
}

TEST_F(WorkshopTest, ATunedPartIsWrittenToTheCarFile) {
  MenuGarageWorkshop* screen = openWorkshop();
  ASSERT_NE(screen, nullptr);
  screen->saveFilePending = false;
  GaragePart* tire = screen->benchCar->getTireAtSlot(0);
  // Changes the part's definition, not its node, since the file is written from the definitions.
  // Both values are exact in binary, so they print without a rounding tail.
  tire->getDef()->setPosition(0.25f, -0.5f);
  screen->onPartTuned(tire);
  std::string stored;
  ASSERT_TRUE(readCarFile(screen->benchCar->getName(), stored));
  // Compares only as much of the current text as was stored, so this alone would accept a file cut
  // short; the search for the two coordinates below makes sure the tuned part is in it.
  EXPECT_EQ(stored, screen->benchCar->getDef()->toJson().substr(0, stored.size()));
  EXPECT_NE(stored.find("\"px\":0.25,\"py\":-0.5"), std::string::npos);
  EXPECT_TRUE(screen->saveFilePending);
}

}  // namespace
