// The VEHICLE tab: the carousel over the catalogue, its selection, locks and
// prices, gestures, and the hand-off to a run through the tab bar's START.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostBridge.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "gameplay/GameLayer.h"
#include "menu_support.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuSceneCache.h"
#include "menus/MoreMenu.h"
#include "vehicles/core/CarCatalog.h"
#include "world/StageInfo.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

// Adds two helpers to the base fixture: one puts a free-standing VEHICLE tab into the harness
// scene, the other feeds touches straight to its gesture handlers. Tests about keeping or
// switching scenes use scene() instead, because a layer from tab() does not come from the cache.
class VehicleTabTest : public CatalogueMenuTest {
 protected:
  MainMenuSelectCarLayer* tab() {
    MainMenuSelectCarLayer* layer = MainMenuSelectCarLayer::create();
    // Adding the layer to the scene gives it an owner, which it needs because create() returns an
    // autoreleased object.
    if (layer) harness->scene()->addChild(layer);
    return layer;
  }
  // A touch in window points (origin bottom left) for the gesture handlers.
  static CCTouch* touchAt(float x, float y) {
    auto* touch = new CCTouch();
    touch->autorelease();
    const float height = CCDirector::sharedDirector()->getWinSize().height;
    // Touch positions are stored with y counted from the top, so y is turned over: in a window 480
    // high, 250 becomes 230. The fixed id 7 makes began, moved and ended belong to one and the
    // same touch.
    touch->setTouchInfo(7, x, height - y);
    return touch;
  }
  // Phase 0 begins, 1 moves and 2 ends a touch. The handlers are called directly, so neither the
  // dispatcher nor touch priorities play a part.
  static void send(MainMenuSelectCarLayer* layer, int phase, CCTouch* touch) {
    CCSet set;
    set.addObject(touch);
    if (phase == 0) layer->ccTouchesBegan(&set, nullptr);
    if (phase == 1) layer->ccTouchesMoved(&set, nullptr);
    if (phase == 2) layer->ccTouchesEnded(&set, nullptr);
  }
};

TEST_F(VehicleTabTest, ShowsEveryCatalogueVehicleWithTheSavedOneInTheMiddle) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->itemCount, static_cast<int>(carCatalog.size()));
  // Without a promotion item, carousel and catalogue indices are the same, so the saved vehicle 1
  // is item 1. A scroll position equal to an item's index puts that item in the middle.
  EXPECT_EQ(layer->selectedIndex, 1);
  EXPECT_FLOAT_EQ(layer->scrollPosition, 1.0f);
  for (int i = 0; i < layer->itemCount; ++i) {
    ASSERT_NE(layer->items[i].node, nullptr) << i;
    ASSERT_NE(layer->items[i].image, nullptr) << carCatalog[i].getIconName();
    EXPECT_FALSE(layer->items[i].isPromo);
  }
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  EXPECT_FLOAT_EQ(layer->items[1].node->getPositionX(), win.width / 2);
}

// A save from another catalogue must still show a selected vehicle.
TEST_F(VehicleTabTest, StaleSavedSelectionIsClampedIntoTheCarousel) {
  const struct {
    int saved;
    // 999 is cut to the last vehicle, -4 is raised to 0 and 3 is kept.
    int item;
  } cases[] = {{999, CarCatalog::kVehicleCount - 1}, {-4, 0}, {3, 3}};
  for (const auto& c : cases) {
    selectedCarIndex = c.saved;
    MainMenuSelectCarLayer* layer = tab();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->selectedIndex, c.item) << c.saved;
    // The corrected index is written back to the global as well. A run started from this tab would
    // otherwise use a vehicle other than the one shown.
    EXPECT_EQ(selectedCarIndex, c.item) << c.saved;
  }
}

TEST_F(VehicleTabTest, SelectionIsClampedAtBothEndsAndHeldWhileLocked) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  const int last = layer->itemCount - 1;
  const struct {
    int asked;
    // With N items the last index is N - 1, so asking for N or N + 39 gives N - 1. Item 5 comes
    // last because the checks on the held selection below start from it.
    int got;
  } cases[] = {{-1, 0}, {last + 1, last}, {last + 40, last}, {5, 5}};
  for (const auto& c : cases) {
    layer->setSelectedIndex(c.asked);
    EXPECT_EQ(layer->selectedIndex, c.got) << c.asked;
    EXPECT_EQ(selectedCarIndex, c.got) << c.asked;
  }
  layer->selectionLocked = true;
  layer->setSelectedIndex(2);
  EXPECT_EQ(layer->selectedIndex, 5);
  // The lock is taken off before a menu request is set, which leaves the pending request as the
  // one reason for the selection to stay at 5.
  layer->selectionLocked = false;
  layer->mRequestedMenu = kMenuRequestRace;
  layer->setSelectedIndex(2);
  EXPECT_EQ(selectedCarIndex, 5);
}

// The carousel in windows of several widths: a 16:9 one (854) holds the
// side cards as they stand; narrower ones (5:3, 4:3) shrink spacing and
// scale together so the side cards stay whole.
class VehicleCarouselTest : public VehicleTabTest, public ::testing::WithParamInterface<int> {
 protected:
  // The base fixture opens its window at this size, so each parameter runs the whole test in a
  // window of that width.
  std::pair<int, int> windowSize() const override { return {GetParam(), 480}; }
};

TEST_P(VehicleCarouselTest, ItemsShrinkAndFadeWithTheirDistanceFromTheMiddle) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  layer->mSettingsPopup = nullptr;
  // The position is set to match the item before it is selected, so there is no way left to glide.
  // updateTab(0) then lays the items out without letting time pass.
  layer->scrollPosition = 3.0f;
  layer->setSelectedIndex(3);
  layer->updateTab(0);
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // The middle item has scale 0.7 in a wide window, so dividing by it gives the window's shrink
  // factor. Positions and scales below are multiplied by it, which checks that spacing and size
  // shrink by the same amount.
  const float fit = layer->items[3].node->getScale() / 0.7f;
  if (GetParam() >= 854) {
    EXPECT_FLOAT_EQ(fit, 1.0f);
  } else {
    EXPECT_LT(fit, 1.0f);
  }
  const struct {
    int item;
    float x;
    float scale;
    int opacity;
  } cases[] = {{3, 0, 0.7f, 255}, {4, 300, 0.4f, 127}, {2, -300, 0.4f, 127}, {6, 900, 0.4f, 127}};
  for (const auto& c : cases) {
    const auto& item = layer->items[c.item];
    ASSERT_NE(item.image, nullptr) << c.item;
    EXPECT_NEAR(item.node->getPositionX(), win.width / 2 + c.x * fit, 1e-3) << c.item;
    EXPECT_FLOAT_EQ(item.node->getPositionY(), 250) << c.item;
    EXPECT_NEAR(item.node->getScale(), c.scale * fit, 1e-5) << c.item;
    EXPECT_EQ(item.image->getOpacity(), c.opacity) << c.item;
  }
  for (int side : {2, 4}) {
    const auto& item = layer->items[side];
    // boundingBox() is given in the parent's coordinates, so the corners go through the parent's
    // transform to be compared with the window's edges.
    const CCRect card = item.image->boundingBox();
    const CCPoint left = item.image->getParent()->convertToWorldSpace(CCPoint(card.getMinX(), card.getMinY()));
    const CCPoint right = item.image->getParent()->convertToWorldSpace(CCPoint(card.getMaxX(), card.getMaxY()));
    EXPECT_GE(left.x, 0.0f) << "card " << side << " is whole";
    EXPECT_LE(right.x, win.width) << "card " << side << " is whole";
  }
  layer->scrollPosition = 2.5f;
  // Without any speed the halfway position holds during the update.
  layer->velocity = 0;
  layer->updateTab(0);
  // Half a step away the scale is halfway between 0.7 and 0.4, which is 0.55. The opacity has
  // already reached its floor of 127, so it falls faster than the scale.
  EXPECT_NEAR(layer->items[3].node->getScale(), 0.55f * fit, 1e-5);
  EXPECT_EQ(layer->items[3].image->getOpacity(), 127);
}

// 854 takes the branch where nothing shrinks; 800 and 640 must both give a factor below 1.
INSTANTIATE_TEST_SUITE_P(Widths, VehicleCarouselTest, ::testing::Values(854, 800, 640));

TEST_F(VehicleTabTest, LockedVehiclesCarryOverlayPriceAndCurrency) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  int locked = 0;
  for (int i = 0; i < layer->itemCount; ++i) {
    const CarInfo& car = carCatalog[i];
    const auto& item = layer->items[i];
    // Compared both ways: a locked vehicle must have the overlay and an unlocked one must not.
    EXPECT_EQ(item.lockNode != nullptr, !car.unlocked) << car.id;
    EXPECT_EQ(item.priceLabel != nullptr, !car.unlocked) << car.id;
    if (car.unlocked) continue;
    ++locked;
    EXPECT_GT(item.priceLabel->getContentSize().width, 0) << car.id;
    EXPECT_GT(item.priceLabel->getPositionX(), 0) << "the price sits right of its currency icon";
    EXPECT_EQ(item.lockNode->getChildrenCount(), 4u) << "two shades, the lock and the currency: " << car.id;
  }
  // Without a locked vehicle in the catalogue the loop would check no price at all and still pass.
  EXPECT_GT(locked, 0);
  EXPECT_EQ(layer->items[1].lockNode, nullptr) << "the free starting vehicle";
}

TEST_F(VehicleTabTest, FiveDigitPricesGetOneLeadingBlank) {
  const struct {
    int price;
    // The blank stands in front unless the first group has a single digit: 900 and 25 000 get one,
    // 4 500 and 2 500 000 do not. This differs from the UPGRADE tab, where 27000 is shown without
    // one.
    const char* text;
  } cases[] = {{900, " 900"}, {4500, "4 500"}, {25000, " 25 000"}, {150000, " 150 000"}, {2500000, "2 500 000"}};
  for (const auto& c : cases) EXPECT_EQ(MainMenuSelectCarLayer::priceText(c.price), c.text) << c.price;
}

TEST_F(VehicleTabTest, SideTapsStepOneItemAndMiddleTapUsesTheVehicle) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  layer->setSelectedIndex(3);
  const float middle = CCDirector::sharedDirector()->getWinSize().width / 2;

  send(layer, 0, touchAt(middle + 300, 250));
  // The finger ends 2 units from where it began, which still counts as a tap.
  send(layer, 2, touchAt(middle + 302, 250));
  EXPECT_EQ(layer->selectedIndex, 4);
  EXPECT_TRUE(layer->snapping);
  // Two taps on the left step twice, from 4 over 3 to 2. With the tap on the right that makes the
  // three clicks counted below.
  send(layer, 0, touchAt(middle - 300, 250));
  send(layer, 2, touchAt(middle - 300, 250));
  send(layer, 0, touchAt(middle - 300, 250));
  send(layer, 2, touchAt(middle - 300, 250));
  EXPECT_EQ(layer->selectedIndex, 2);
  EXPECT_EQ(clicks(), 3);

  // Outside the carousel's band nothing is tracked.
  send(layer, 0, touchAt(middle + 300, 450));
  send(layer, 2, touchAt(middle + 300, 450));
  EXPECT_EQ(layer->selectedIndex, 2);

  // Vehicle 1 is unlocked, so a tap in the middle chooses it. The tab asks for the UPGRADE tab and
  // holds the selection until the switch has happened.
  layer->setSelectedIndex(1);
  send(layer, 0, touchAt(middle, 250));
  send(layer, 2, touchAt(middle, 250));
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestUpgradeTab);
  EXPECT_TRUE(layer->selectionLocked);
}

TEST_F(VehicleTabTest, SlowOrLongTouchesAreNoTaps) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  // A tap here would step to item 4, so staying at 3 shows that the touch was not taken for one.
  const float right = CCDirector::sharedDirector()->getWinSize().width / 2 + 300;
  const struct {
    const char* name;
    float moved;
    int frames;
  } cases[] = {{"moved 20 units", 20, 0}, {"held 0.3 s while moving", 10, 20}};
  for (const auto& c : cases) {
    // Each case starts again from a resting item 3, so a position left over from the case before
    // cannot change its outcome.
    layer->selectionLocked = false;
    layer->setSelectedIndex(3);
    layer->scrollPosition = 3.0f;
    const int before = clicks();
    send(layer, 0, touchAt(right, 250));
    send(layer, 1, touchAt(right - c.moved, 250));
    for (int i = 0; i < c.frames; ++i) layer->updateTab(1.0f / 60);
    send(layer, 2, touchAt(right - c.moved, 250));
    EXPECT_EQ(layer->selectedIndex, 3) << c.name;
    EXPECT_EQ(clicks(), before) << c.name;
    // The time of the touch is cleared at its end. Left standing, it would count towards the next
    // touch and make a quick tap look slow.
    EXPECT_FLOAT_EQ(layer->dragTime, 0.0f) << c.name;
  }
}

TEST_F(VehicleTabTest, LockedVehicleOnlyClicksUntilTheUnlockPromptExists) {
  const int locked = firstLockedCar();
  // Above 0 and not just found: the search below needs an unlocked vehicle in front of the locked
  // one, and the garage at 0 is locked as well.
  ASSERT_GT(locked, 0);
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  layer->setSelectedIndex(locked);
  // On a locked vehicle this plays the click and stops there: no menu is requested and the
  // selection stays free.
  layer->chooseCurrentVehicle();
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone);
  EXPECT_FALSE(layer->selectionLocked);

  // The VEHICLE tab button moves back to the nearest unlocked vehicle.
  layer->onVehicleTab(layer);
  ASSERT_GE(selectedCarIndex, 0);
  EXPECT_LT(selectedCarIndex, locked);
  EXPECT_TRUE(carCatalog[selectedCarIndex].unlocked);

  // From the locked garage it moves on to the first vehicle after it.
  ASSERT_FALSE(carCatalog[0].unlocked);
  // Nothing lies below index 0, so the search turns upwards and ends at vehicle 1.
  layer->setSelectedIndex(0);
  layer->onVehicleTab(layer);
  EXPECT_EQ(selectedCarIndex, 1);
}

TEST_F(VehicleTabTest, DragStaysWithinHalfAnItemOfTheEnds) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  send(layer, 0, touchAt(400, 250));
  send(layer, 1, touchAt(10000, 250));
  // Dragging to the right moves towards the first item. However far the finger goes, the target
  // stops half an item before index 0, and at the other end half an item past the last one.
  EXPECT_FLOAT_EQ(layer->dragTarget, -0.5f);
  EXPECT_EQ(layer->dragTouchId, layer->trackedTouchId);
  send(layer, 1, touchAt(-20000, 250));
  EXPECT_FLOAT_EQ(layer->dragTarget, layer->itemCount - 0.5f);
  send(layer, 2, touchAt(-20000, 250));
  // -1 means that no touch is being tracked, so the next one can begin a gesture.
  EXPECT_EQ(layer->trackedTouchId, -1);
}

TEST_F(VehicleTabTest, FlingPastTheLastItemIsPushedBack) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  const float last = static_cast<float>(layer->itemCount - 1);
  // Starts 0.2 past the last item and still moving outwards at speed, so the update has to turn
  // the motion around and not just slow it down.
  layer->scrollPosition = last + 0.2f;
  layer->velocity = 40.0f;
  layer->dragTime = 0;
  float furthest = layer->scrollPosition;
  bool pushedBack = false;
  // 180 updates are three seconds. Furthest point and direction are noted on the way, because the
  // resting position alone would not show that the carousel overshot and came back.
  for (int i = 0; i < 180; ++i) {
    layer->updateTab(1.0f / 60);
    furthest = std::max(furthest, layer->scrollPosition);
    pushedBack = pushedBack || layer->velocity < 0;
  }
  EXPECT_TRUE(pushedBack);
  EXPECT_GT(furthest, last + 0.2f) << "the fling carries past the end before it is pushed back";
  EXPECT_NEAR(layer->scrollPosition, last, 0.05f);
  EXPECT_EQ(layer->selectedIndex, layer->itemCount - 1);

  // At the other end a single step of -40 / 60 = -0.67 would carry the position from -0.45 to
  // about -1.1. The limit at -0.5 has to catch it within that one update.
  layer->scrollPosition = -0.45f;
  layer->velocity = -40.0f;
  layer->updateTab(1.0f / 60);
  EXPECT_GE(layer->scrollPosition, -0.5f);
  EXPECT_EQ(layer->selectedIndex, 0);
}

TEST_F(VehicleTabTest, SceneIsKeptUntilTheMenuScenesAreReleased) {
  CCScene* first = MainMenuSelectCarLayer::scene();
  ASSERT_NE(first, nullptr);
  // scene() gives its layer the tag 0, which is how these tests find it.
  auto* layer = dynamic_cast<MainMenuSelectCarLayer*>(first->getChildByTag(0));
  ASSERT_NE(layer, nullptr);
  // A lock left on from an earlier visit. If showing the kept tab did not clear it, the carousel
  // could no longer be moved.
  layer->selectionLocked = true;
  EXPECT_EQ(MainMenuSelectCarLayer::scene(), first);
  EXPECT_FALSE(layer->selectionLocked) << "shown again, the tab is refreshed";
  releaseMenuScenes();
  CCScene* second = MainMenuSelectCarLayer::scene();
  // The new scene is checked by its content and not against the old pointer, since a new object
  // may be given the freed address.
  EXPECT_NE(second->getChildByTag(0), nullptr);
}

TEST_F(VehicleTabTest, StartRunsTheSelectedVehicleThroughAFade) {
  CCScene* tabScene = MainMenuSelectCarLayer::scene();
  harness->director()->replaceScene(tabScene);
  frame();
  auto* layer = dynamic_cast<MainMenuSelectCarLayer*>(tabScene->getChildByTag(0));
  ASSERT_NE(layer, nullptr);
  layer->setSelectedIndex(1);
  layer->onStartRace(layer);
  // The handler only notes the request and locks the selection. The tab's update on the next frame
  // carries it out and clears it, which is what the checks around frame() follow.
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestRace);
  EXPECT_TRUE(layer->selectionLocked);
  frame();
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone);
  EXPECT_EQ(selectedCarIndex, 1);
  // Long enough for the fade to end. Until then the director runs the transition scene, and the
  // game layer's parent would not be the running scene.
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_NE(currentGameLayer, nullptr);
  EXPECT_EQ(currentGameLayer->getParent(), harness->director()->getRunningScene());

  // Leaving the run lands on the vehicle tab again, refreshed and free.
  lastMainMenuTab = kScreenVehicleTab;
  currentGameLayer->exitRequested = true;
  for (int i = 0; i < 20; ++i) frame();
  CCScene* back = harness->director()->getRunningScene();
  EXPECT_EQ(back, MainMenuSelectCarLayer::scene());
  auto* shown = dynamic_cast<MainMenuSelectCarLayer*>(back->getChildByTag(0));
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->selectionLocked);
  EXPECT_EQ(shown->selectedIndex, 1);
}

TEST_F(VehicleTabTest, StageAndTuneSwitchWithoutAFade) {
  CCScene* tabScene = MainMenuSelectCarLayer::scene();
  harness->director()->replaceScene(tabScene);
  frame();
  auto* layer = dynamic_cast<MainMenuSelectCarLayer*>(tabScene->getChildByTag(0));
  ASSERT_NE(layer, nullptr);
  layer->mRequestedMenu = kMenuRequestStageTab;
  frame();
  // One frame to act on the request and one for the director to take the scene over. A fade would
  // still be running after two frames, and the running scene would be the transition and not the
  // STAGE tab.
  frame();
  EXPECT_EQ(harness->director()->getRunningScene(), MainMenuSelectStageLayer::scene(0));
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone);
}

TEST_F(VehicleTabTest, BackAsksToExitAndASecondBackClosesTheQuestion) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  // Set by hand, because this layer was added straight to the scene and its transition state
  // should not depend on the harness.
  layer->mTransitionDone = false;
  layer->keyBackClicked();
  EXPECT_EQ(layer->mModal, nullptr) << "ignored until the screen has faded in";
  EXPECT_EQ(clicks(), 0);
  layer->mTransitionDone = true;
  layer->keyBackClicked();
  ASSERT_NE(layer->mModal, nullptr);
  EXPECT_FALSE(menuTouchEnabled);
  layer->keyBackClicked();
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  // One click for opening the question and one for closing it. The press during the transition
  // added none.
  EXPECT_EQ(clicks(), 2);
}

TEST_F(VehicleTabTest, ExitQuestionYesEndsThroughTheHostAndNoStays) {
  CCScene* tabScene = MainMenuSelectCarLayer::scene();
  harness->director()->replaceScene(tabScene);
  // Back is ignored until the entry transition is over, so the tab needs a few frames first.
  for (int i = 0; i < 3; ++i) frame();
  auto* layer = dynamic_cast<MainMenuSelectCarLayer*>(cachedTabLayer(kScreenVehicleTab));
  ASSERT_NE(layer, nullptr);
  ASSERT_TRUE(layer->mTransitionDone);

  layer->keyBackClicked();
  auto* question = dynamic_cast<UIMessageBox*>(layer->mModal);
  ASSERT_NE(question, nullptr);
  question->onCancel(question->cancelButton);
  EXPECT_EQ(layer->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_FALSE(harness->director()->isEnding());

  const int quitsBefore = hostQuitRequests();
  // Cancel closed the first question, so a new one is asked and mModal is read again. The old
  // pointer must not be used any more.
  layer->keyBackClicked();
  question = dynamic_cast<UIMessageBox*>(layer->mModal);
  ASSERT_NE(question, nullptr);
  question->onOk(question->okButton);
  EXPECT_TRUE(harness->director()->isEnding());
  // Yes ends the director and also asks the host to quit, exactly once. The kept tabs go as well,
  // so the layer pointer is not used after this point.
  EXPECT_EQ(hostQuitRequests(), quitsBefore + 1);
  EXPECT_EQ(cachedTabLayer(kScreenVehicleTab), nullptr) << "the kept tabs are dropped";
}

TEST_F(VehicleTabTest, PromotionWithoutALinkShowsNoPromotionItem) {
  remote["enable_racepromo"] = 2;
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  // Without a link both numbers stay 0 although the promotion is switched on. The carousel then
  // has no extra item, and its indices still equal those of the catalogue.
  EXPECT_EQ(layer->racePromo.promoSlots, 0);
  EXPECT_EQ(layer->racePromo.promoMode, 0);
  EXPECT_EQ(layer->itemCount, static_cast<int>(carCatalog.size()));
  EXPECT_FALSE(layer->items[0].isPromo);
}

// The title bar's MORE button, left of the other title buttons, opens the
// MORE screen, whose BACK returns to this tab.
TEST_F(VehicleTabTest, TheMoreButtonOpensTheMoreScreen) {
  harness->director()->replaceScene(MainMenuSelectCarLayer::scene());
  for (int i = 0; i < 30; ++i) frame();
  auto* layer = dynamic_cast<MainMenuSelectCarLayer*>(cachedTabLayer(kScreenVehicleTab));
  ASSERT_NE(layer, nullptr);
  auto* more = dynamic_cast<MenuItemButton*>(layer->mExtraTitleItem);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->getParent(), layer->mTitleMenu);
  EXPECT_TRUE(more->isVisible());
  // Buttons the tab did not create are null and are passed over. The casts give the list one
  // common element type.
  for (CCNode* other : {static_cast<CCNode*>(layer->mSettingsButton), static_cast<CCNode*>(layer->mScoresButton),
                        static_cast<CCNode*>(layer->mFullScreenButton)})
    if (other) {
      EXPECT_LT(more->getPositionX(), other->getPositionX());
    }
  const int before = clicks();
  more->activate();
  EXPECT_EQ(clicks(), before + 1);
  // The press only notes the request; the scene changes on a later frame, hence the wait below.
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestMore);
  MoreMenu* screen = nullptr;
  ASSERT_TRUE(framesUntil([&] {
    CCScene* running = harness->director()->getRunningScene();
    // During the fade the running scene is the transition, so the search looks at the scene coming
    // in. It stops at the first frame where that scene starts with a MoreMenu, or gives up after
    // 30.
    if (auto* fade = dynamic_cast<CCTransitionScene*>(running)) running = fade->getInScene();
    screen = running && running->getChildrenCount()
                 ? dynamic_cast<MoreMenu*>(static_cast<CCNode*>(running->getChildren()->objectAtIndex(0)))
                 : nullptr;
    return screen != nullptr;
  }, 30));
  EXPECT_EQ(screen->returnTarget, 0) << "BACK leads to the VEHICLE tab";
}

// Supplies what the plain fixture lacks, a link for the promotion, so that the carousel gets an
// extra item in front and its indices move up by one against the catalogue.
class RacePromotionTest : public VehicleTabTest {
 protected:
  void SetUp() override {
    VehicleTabTest::SetUp();
    if (IsSkipped()) return;
    remote["enable_racepromo"] = 2;
    // Answers for the link alone and gives the caller's own fallback for other keys, so the
    // remaining remote texts keep their defaults.
    app->remoteString = [](const std::string& key, const std::string& fallback) {
      return key == "racepromo_link" ? std::string("https://race.example/") : fallback;
    };
  }
  // The kept VEHICLE tab, resting on its promotion item.
  MainMenuSelectCarLayer* keptTabOnThePromotion() {
    // Called for its effect of putting the tab into the cache, where the other tabs find it. A
    // layer made by tab() would be unknown to them.
    MainMenuSelectCarLayer::scene();
    auto* vehicles = dynamic_cast<MainMenuSelectCarLayer*>(cachedTabLayer(kScreenVehicleTab));
    if (!vehicles) return nullptr;
    vehicles->setSelectedIndex(0);
    return vehicles;
  }
};

TEST_F(RacePromotionTest, WithALinkThePromotionLeadsTheCarousel) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->racePromo.promoSlots, 1);
  EXPECT_EQ(layer->racePromo.promoMode, 2);
  // Items are now the promotion at 0, the garage at 1 and the saved vehicle 1 at 2: carousel index
  // = catalogue index + 1.
  EXPECT_EQ(layer->itemCount, static_cast<int>(carCatalog.size()) + 1);
  EXPECT_TRUE(layer->items[0].isPromo);
  EXPECT_EQ(layer->items[0].link, "https://race.example/");
  EXPECT_EQ(layer->selectedIndex, 2) << "the saved Jeep is item 2, after the garage";
  layer->setSelectedIndex(0);
  EXPECT_TRUE(layer->restsOnPromotion());
  // The promotion is no vehicle, so while it is selected the global stands at the first catalogue
  // entry and never goes negative.
  EXPECT_EQ(selectedCarIndex, 0);
}

// START or TUNE on any tab while the kept VEHICLE tab rests on the promotion:
// the vehicle after the garage is used, and the choice is held.
TEST_F(RacePromotionTest, StartOrTuneFromAnyTabLeavesThePromotion) {
  carCatalog[0].unlocked = true;  // the garage car: TUNE then leads to the UPGRADE tab
  enum Caller { kStage, kUpgrade, kVehicle };
  const struct {
    Caller caller;
    bool start;
    int request;
  } cases[] = {
      {kStage, true, kMenuRequestRace},    {kUpgrade, true, kMenuRequestRace},        {kVehicle, true, kMenuRequestRace},
      {kStage, false, kMenuRequestUpgradeTab}, {kVehicle, false, kMenuRequestUpgradeTab},
  };
  for (const auto& c : cases) {
    // Each case needs new tabs: the lock, the freeze and the selection from the case before would
    // otherwise still be set on the kept ones.
    releaseMenuScenes();
    selectedCarIndex = 1;
    MainMenuSelectCarLayer* vehicles = keptTabOnThePromotion();
    ASSERT_NE(vehicles, nullptr);
    ASSERT_TRUE(vehicles->restsOnPromotion());
    MainMenuLayer* caller = vehicles;
    if (c.caller == kStage) {
      // Building the scene is what puts the caller's layer into the cache.
      MainMenuSelectStageLayer::scene(0);
      caller = cachedTabLayer(kScreenStageTab);
    } else if (c.caller == kUpgrade) {
      MainMenuUpgradeCarLayer::scene();
      caller = cachedTabLayer(kScreenUpgradeTab);
    }
    ASSERT_NE(caller, nullptr) << c.caller;
    if (c.start) {
      caller->onStartRace(nullptr);
    } else {
      caller->onUpgradeTab(nullptr);
    }
    // The garage is unlocked here, yet vehicle 1 at item 2 is chosen. Leaving the promotion passes
    // over the garage and does not just take the next unlocked vehicle.
    EXPECT_EQ(selectedCarIndex, 1) << c.caller << " " << c.start;
    EXPECT_EQ(vehicles->selectedIndex, 2) << c.caller << " " << c.start;
    EXPECT_TRUE(vehicles->selectionLocked) << c.caller << " " << c.start;
    EXPECT_EQ(caller->mRequestedMenu, c.request) << c.caller << " " << c.start;
    if (c.start) {
      // The STAGE tab is in the cache only if something has built it. Where it exists, START must
      // freeze its choice too, so that the stage cannot change while the run is being opened.
      auto* stages = dynamic_cast<MainMenuSelectStageLayer*>(cachedTabLayer(kScreenStageTab));
      if (stages) {
        EXPECT_TRUE(stages->selectionFrozen) << c.caller;
      }
    }
    // Cleared so that no later update acts on it and opens a run or a tab.
    caller->mRequestedMenu = kMenuRequestNone;
  }
}

TEST_F(VehicleTabTest, ShownAgainTheTabDropsLocksOfVehiclesUnlockedMeanwhile) {
  const int locked = firstLockedCar();
  ASSERT_GT(locked, 0);
  CCScene* tabScene = MainMenuSelectCarLayer::scene();
  auto* layer = dynamic_cast<MainMenuSelectCarLayer*>(tabScene->getChildByTag(0));
  ASSERT_NE(layer, nullptr);
  ASSERT_NE(layer->items[locked].lockNode, nullptr);
  // Unlocked behind the kept tab's back, as a purchase on another screen would do. Asking for the
  // scene again has to compare the items with the catalogue and remove the overlay and the price.
  carCatalog[locked].unlocked = true;
  EXPECT_EQ(MainMenuSelectCarLayer::scene(), tabScene);
  EXPECT_EQ(layer->items[locked].lockNode, nullptr);
  EXPECT_EQ(layer->items[locked].priceLabel, nullptr);
  // The catalogue is shared, so the vehicle is locked again for whatever reads it next.
  carCatalog[locked].unlocked = false;
}

TEST_F(VehicleTabTest, FocusFrameShowsOnTheSelectedVehicleOnlyWithAKeyboard) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  layer->setSelectedIndex(3);
  layer->updateTab(0);
  // Without a keyboard a frame may be missing or merely hidden; both are accepted.
  for (const auto& item : layer->items) ASSERT_FALSE(item.focusSprite && item.focusSprite->isVisible());
  keyboardPresent = true;
  layer->mFocus = kFocusContent;
  layer->updateTab(0);
  for (int i = 0; i < layer->itemCount; ++i) {
    // With a keyboard each item has a frame, and visibility alone marks the selected one. Moving
    // the focus to START hides it again without a change of selection.
    ASSERT_NE(layer->items[i].focusSprite, nullptr);
    EXPECT_EQ(layer->items[i].focusSprite->isVisible(), i == 3) << i;
  }
  layer->mFocus = kFocusStartButton;
  layer->updateTab(0);
  EXPECT_FALSE(layer->items[3].focusSprite->isVisible());
}

// The player's first screen, saved for review.
TEST_F(VehicleTabTest, DrawsTheCarouselForReview) {
  MainMenuSelectCarLayer* layer = tab();
  ASSERT_NE(layer, nullptr);
  layer->setSelectedIndex(2);
  // A second and a half at 60 frames a second lets the carousel glide to item 2 and come to rest
  // before the picture is taken.
  for (int i = 0; i < 90; ++i) frame();
  std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(harness->saveFrame((folder / "vehicle_tab.png").string()));
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // Compares one point in the middle of the carousel with one near the top of the window. Equal
  // channel sums would mean that no vehicle picture was drawn over the background.
  const ccColor4B middle = harness->pixelAt(static_cast<int>(win.width / 2), 300);
  const ccColor4B sky = harness->pixelAt(static_cast<int>(win.width / 2), static_cast<int>(win.height) - 80);
  EXPECT_NE(middle.r + middle.g + middle.b, sky.r + sky.g + sky.b) << "a vehicle picture in the middle";
}

}  // namespace
