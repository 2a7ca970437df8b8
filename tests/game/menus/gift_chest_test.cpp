// Gift chests on the VEHICLE tab, with a fake chest screen: which items carry
// one, the pop-in of a new one, opening it by a tap on it or the confirm key,
// and the taken gift saved only when the chest screen commits the opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SaveData.h"
#include "foundation/SaveStore.h"
#include "menu_support.h"
#include "menus/GarageChestButton.h"
#include "menus/GarageQueries.h"
#include "menus/GarageUnlockChest.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MenuScreenFactories.h"
#include "menus/ShopItems.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

// The chest screen as the tab sees it; the test plays the player's part.
class GiftChestScreen : public ChestScreen {
 public:
  // Screens alive at the moment: init adds them and the destructor takes them out. Static, because
  // the factory is a plain function without access to the test.
  static inline std::vector<GiftChestScreen*> open;
  // Keeps the chest of each successfully opened screen even after that screen is gone, so that two
  // openings can be compared. SetUp empties it.
  static inline std::vector<ChestItem*> chests;
  static inline bool failInit = false;

  // Only constructs the screen. It enters the lists when init succeeds, so a screen whose init
  // fails appears in neither.
  static ChestScreen* make(ChestItem* chest, Delegate* delegate) { return new GiftChestScreen(chest, delegate); }
  GiftChestScreen(ChestItem* chest, Delegate* delegate) : ChestScreen(chest, delegate) {}
  ~GiftChestScreen() override { std::erase(open, this); }
  bool init(bool) override {
    if (failInit || !CCLayer::init()) return false;
    open.push_back(this);
    chests.push_back(chest);
    return true;
  }
  // The player opens it: committed, then the cards drawn and saved with it.
  void openChest() {
    delegate->onChestCommitted(chest);
    SaveData::save(false);
  }
  void close() { delegate->onChestOpened(); }
};

class GiftChestTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    if (IsSkipped()) return;
    // Taken before a test changes any flag, in catalogue order, since TearDown restores by index.
    for (const CarInfo& car : carCatalog) savedConsumed.push_back(car.chestConsumed);
    // Statics outlive a test, so what an earlier one left behind is cleared here.
    GiftChestScreen::open.clear();
    GiftChestScreen::chests.clear();
    GiftChestScreen::failInit = false;
    setChestScreenFactory(&GiftChestScreen::make);
    gifted = secondGifted = -1;
    // Picks the first two ordinary vehicles. Entry 0 is the garage and entry 1 the starting
    // vehicle, so the search begins at 2, and ids containing "custom" are passed over. If entry 3
    // were such an id, gifted would be 2 and secondGifted 4. An index that finds no vehicle stays
    // at -1.
    for (int i = 2; i < static_cast<int>(carCatalog.size()) && secondGifted < 0; ++i) {
      if (carCatalog[i].id.find("custom") != std::string::npos) continue;
      (gifted < 0 ? gifted : secondGifted) = i;
    }
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Later tests must not get this fake screen from the factory.
      setChestScreenFactory(nullptr);
      for (std::size_t i = 0; i < savedConsumed.size() && i < carCatalog.size(); ++i) {
        carCatalog[i].chestConsumed = savedConsumed[i];
        carCatalog[i].save();
      }
    }
    CatalogueMenuTest::TearDown();
  }
  // The garage open and two vehicles unlocked whose gifts are not taken.
  void giveGifts() {
    // secondGifted is filled after gifted, so this one check covers both.
    ASSERT_GE(secondGifted, 0);
    carCatalog[0].unlocked = true;
    for (int entry : {gifted, secondGifted}) {
      carCatalog[entry].unlocked = true;
      carCatalog[entry].chestConsumed = false;
      carCatalog[entry].save();
    }
  }
  // Selects the car before building the tab, so that the carousel starts on it. Returns null if
  // the tab cannot be created, and then no frames are run.
  MainMenuSelectCarLayer* tabOn(int carIndex) {
    selectedCarIndex = carIndex;
    layer = MainMenuSelectCarLayer::create();
    if (layer) harness->scene()->addChild(layer);
    for (int i = 0; i < 60 && layer; ++i) frame();  // the carousel settles
    return layer;
  }
  // The tab's items begin with the promo slots, so a catalogue index has to be shifted: with one
  // promo slot, entry 2 is item 3.
  MainMenuSelectCarLayer::VehicleItem& itemOf(int entry) { return layer->items[entry + layer->racePromo.promoSlots]; }
  // Reads the save store and not the catalogue, so a gift marked as taken in memory can be told
  // from one that was saved. An entry never written counts as not taken.
  static bool storedConsumed(int entry) {
    return SaveStore::getBool((carCatalog[entry].id + "_chestconsumed").c_str(), false);
  }
  static CCTouch* touchAt(const CCPoint& at) {
    auto* touch = new CCTouch();
    touch->autorelease();
    // Touch positions count y from the top and world points from the bottom. In a window 480 high,
    // a world y of 100 becomes a touch y of 380.
    touch->setTouchInfo(7, at.x, CCDirector::sharedDirector()->getWinSize().height - at.y);
    return touch;
  }
  // The touch begins and ends at the same point with no frame between, so there is no movement
  // that could make it a drag.
  void tap(const CCPoint& at) {
    CCSet set;
    set.addObject(touchAt(at));
    layer->ccTouchesBegan(&set, nullptr);
    layer->ccTouchesEnded(&set, nullptr);
  }

  MainMenuSelectCarLayer* layer = nullptr;
  int gifted = -1;
  int secondGifted = -1;
  std::vector<bool> savedConsumed;
};

TEST_F(GiftChestTest, UnlockedVehiclesCarryAGiftOnceTheGarageIsOpen) {
  giveGifts();
  ASSERT_NE(tabOn(1), nullptr);
  for (int entry = 0; entry < static_cast<int>(carCatalog.size()); ++entry) {
    const CarInfo& car = carCatalog[entry];
    // The rule for a gift: any entry but the garage, unlocked, and its gift not yet taken.
    const bool expected = entry != 0 && car.unlocked && !car.chestConsumed;
    EXPECT_EQ(itemOf(entry).giftChest != nullptr, expected) << car.id;
  }
  GarageUnlockChest* chest = itemOf(gifted).giftChest;
  ASSERT_NE(chest, nullptr);
  EXPECT_FLOAT_EQ(chest->getScale(), 0.4f);
  EXPECT_FLOAT_EQ(chest->getPositionX(), 210);
  EXPECT_FLOAT_EQ(chest->getPositionY(), 165);
  EXPECT_EQ(chest->getZOrder(), 4);
  // The chest hangs on the item's node, so the position above is relative to the vehicle and moves
  // along with the carousel.
  EXPECT_EQ(chest->getParent(), itemOf(gifted).node);
  // The starting vehicle's gift counts as taken; the garage shows no chest yet.
  EXPECT_EQ(itemOf(1).giftChest, nullptr);
  EXPECT_EQ(itemOf(0).giftChest, nullptr);
}

TEST_F(GiftChestTest, NoGiftsWhileTheGarageIsLockedOrTheSwitchHidesThem) {
  giveGifts();
  // Comes after giveGifts, which unlocks the garage.
  carCatalog[0].unlocked = false;
  ASSERT_NE(tabOn(1), nullptr);
  EXPECT_EQ(itemOf(gifted).giftChest, nullptr);
  layer->removeFromParentAndCleanup(true);
  // The garage is opened again, so that in the second half only the switch can be what hides the
  // gifts.
  carCatalog[0].unlocked = true;
  remote["hide_gift_chest"] = 1;
  ASSERT_NE(tabOn(1), nullptr);
  EXPECT_EQ(itemOf(gifted).giftChest, nullptr);
  // Refreshing the items adds missing gifts too, so it has to respect the switch just as building
  // the tab does.
  layer->refreshVehicleItems();
  EXPECT_EQ(itemOf(gifted).giftChest, nullptr);
  // The switch leaves the saved flags alone.
  EXPECT_FALSE(storedConsumed(gifted));
}

TEST_F(GiftChestTest, AVehicleUnlockedNowGetsItsGiftWithAPopIn) {
  giveGifts();
  // Locked again before the tab is built, so the gift has to come from completeUnlock and not from
  // the first build.
  carCatalog[gifted].unlocked = false;
  ASSERT_NE(tabOn(1), nullptr);
  EXPECT_EQ(itemOf(gifted).giftChest, nullptr);
  // Takes the item index, promo slots included, together with the catalogue record of the same
  // vehicle.
  layer->completeUnlock(gifted + layer->racePromo.promoSlots, &carCatalog[gifted]);
  GarageUnlockChest* chest = itemOf(gifted).giftChest;
  ASSERT_NE(chest, nullptr);
  // The pop-in starts at double the resting scale, 0.8, and has come down to 0.4 thirty frames
  // later.
  EXPECT_FLOAT_EQ(chest->getScale(), 0.8f);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_FLOAT_EQ(chest->getScale(), 0.4f);
}

TEST_F(GiftChestTest, ShowingTheTabAgainAddsMissingGiftsAndTurnsTheGlowsOn) {
  giveGifts();
  carCatalog[secondGifted].unlocked = false;
  ASSERT_NE(tabOn(1), nullptr);
  GarageUnlockChest* kept = itemOf(gifted).giftChest;
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(kept->glow, nullptr);
  // The number of actions is compared before and after, so the test need not know how many the
  // glow already runs.
  const unsigned turning = kept->glow->numberOfRunningActions();
  carCatalog[secondGifted].unlocked = true;  // unlocked elsewhere meanwhile
  layer->onMenuShown();
  // The catalogue was changed without telling the tab; showing it again brings both the gift and
  // the lock up to date.
  EXPECT_NE(itemOf(secondGifted).giftChest, nullptr);
  EXPECT_EQ(itemOf(secondGifted).lockNode, nullptr);
  // The same pointer: a gift already there is kept and not built a second time.
  EXPECT_EQ(itemOf(gifted).giftChest, kept);
  EXPECT_EQ(kept->glow->numberOfRunningActions(), turning + 1);
}

TEST_F(GiftChestTest, ATapOnTheMiddleGiftOpensItAndATapBesideItChoosesTheVehicle) {
  giveGifts();
  ASSERT_NE(tabOn(gifted), nullptr);
  GarageUnlockChest* chest = itemOf(gifted).giftChest;
  ASSERT_NE(chest, nullptr);
  // Beside the chest, on the picture: the vehicle is used as before.
  const CCPoint picture = itemOf(gifted).node->convertToWorldSpace(CCPoint(-150, 0));
  tap(picture);
  EXPECT_TRUE(GiftChestScreen::open.empty());
  // The tap fell on the vehicle and not on its chest, so the tab asks for the upgrade screen.
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestUpgradeTab);
  // Choosing a vehicle leaves a pending request and locks the selection. All of it is undone here
  // so that the next tap is handled afresh.
  layer->mRequestedMenu = kMenuRequestNone;
  layer->selectionLocked = false;
  layer->setTouchEnabled(true);

  // The chest's position is in its parent's coordinates, hence the conversion through the parent.
  const CCPoint onChest = chest->getParent()->convertToWorldSpace(chest->getPosition());
  tap(onChest);
  ASSERT_EQ(GiftChestScreen::open.size(), 1u);
  ChestItem* opened = GiftChestScreen::chests.back();
  EXPECT_EQ(opened->tier, kChestUnlock);
  EXPECT_EQ(opened->title, "UNLOCK CHEST");
  EXPECT_EQ(opened->spriteName, "garage/toolbox_silver");
  EXPECT_EQ(opened->color.r, 70);
  EXPECT_EQ(opened->color.g, 200);
  EXPECT_EQ(opened->color.b, 40);
  // The chest leaves the tab as soon as its screen opens, although the gift does not count as
  // taken before the commit.
  EXPECT_EQ(itemOf(gifted).giftChest, nullptr);
  // The tap that opens the gift must not choose the vehicle under it as well.
  EXPECT_EQ(layer->mRequestedMenu, kMenuRequestNone);
}

TEST_F(GiftChestTest, TheGiftIsTakenOnlyWhenTheChestScreenCommitsAndStaysTakenAfterARestart) {
  giveGifts();
  ASSERT_NE(tabOn(gifted), nullptr);
  layer->activateSelection();  // the confirm key on the middle item
  ASSERT_EQ(GiftChestScreen::open.size(), 1u);
  // Opening the screen alone changes neither the flag in memory nor the stored one.
  EXPECT_FALSE(carCatalog[gifted].chestConsumed);
  EXPECT_FALSE(storedConsumed(gifted));
  GiftChestScreen* screen = GiftChestScreen::open.back();
  screen->openChest();
  EXPECT_TRUE(carCatalog[gifted].chestConsumed);
  EXPECT_TRUE(storedConsumed(gifted));
  screen->close();
  // A restart reads the flag back: no gift on that vehicle, the other keeps its own.
  layer->removeFromParentAndCleanup(true);
  // Reading the catalogue anew stands in for a restart: only what was saved survives.
  CarCatalog::build();
  // giveGifts unlocks the garage in memory without saving it, so this is repeated after the
  // rebuild.
  carCatalog[0].unlocked = true;
  ASSERT_NE(tabOn(gifted), nullptr);
  EXPECT_EQ(itemOf(gifted).giftChest, nullptr);
  EXPECT_NE(itemOf(secondGifted).giftChest, nullptr);
  // With no gift on the middle vehicle, the confirm key must not bring up a chest screen.
  layer->activateSelection();
  EXPECT_TRUE(GiftChestScreen::open.empty());
}

TEST_F(GiftChestTest, AClosedScreenWithoutOpeningTakesNothingAndTheGiftComesBack) {
  giveGifts();
  ASSERT_NE(tabOn(gifted), nullptr);
  layer->openGiftChest(nullptr);
  ASSERT_EQ(GiftChestScreen::open.size(), 1u);
  // Closed without openChest, so the tab hears of the end but never of a commit.
  GiftChestScreen::open.back()->close();
  EXPECT_FALSE(storedConsumed(gifted));
  // The chest node went away with the opening. As the gift is still not taken, showing the tab
  // builds a new one.
  layer->onMenuShown();
  EXPECT_NE(itemOf(gifted).giftChest, nullptr);
}

TEST_F(GiftChestTest, AChestScreenThatFailsToOpenConsumesNothing) {
  giveGifts();
  ASSERT_NE(tabOn(gifted), nullptr);
  GiftChestScreen::failInit = true;
  layer->openGiftChest(nullptr);
  EXPECT_TRUE(GiftChestScreen::open.empty());
  // A failed opening must leave the chest on its vehicle, so the player can try again.
  EXPECT_NE(itemOf(gifted).giftChest, nullptr);
  EXPECT_FALSE(carCatalog[gifted].chestConsumed);
  EXPECT_FALSE(storedConsumed(gifted));
  // Touches must be on after the failure, as no chest screen is there to hand control back.
  EXPECT_TRUE(menuTouchEnabled);
}

TEST_F(GiftChestTest, TheGarageItemOpensNoGiftAndLaterGiftsReuseOneChestRecord) {
  giveGifts();
  ASSERT_NE(tabOn(0), nullptr);
  // The garage is the middle item here, and it carries no gift to open.
  layer->openGiftChest(nullptr);
  EXPECT_TRUE(GiftChestScreen::open.empty());

  // The selection counts items, so the promo slots are added to the catalogue index.
  layer->setSelectedIndex(gifted + layer->racePromo.promoSlots);
  layer->openGiftChest(nullptr);
  ASSERT_EQ(GiftChestScreen::open.size(), 1u);
  GiftChestScreen::open.back()->openChest();
  GiftChestScreen::open.back()->close();
  layer->setSelectedIndex(secondGifted + layer->racePromo.promoSlots);
  layer->openGiftChest(nullptr);
  ASSERT_EQ(GiftChestScreen::chests.size(), 2u);
  // Both openings handed over the very same record, the one the tab keeps in giftChestItem,
  // although they were for different vehicles.
  EXPECT_EQ(GiftChestScreen::chests[0], GiftChestScreen::chests[1]);
  EXPECT_EQ(GiftChestScreen::chests[1], layer->giftChestItem);
  // Each commit takes the gift of the vehicle it was opened on.
  GiftChestScreen::open.back()->openChest();
  EXPECT_TRUE(carCatalog[secondGifted].chestConsumed);
  EXPECT_TRUE(carCatalog[gifted].chestConsumed);
}

}  // namespace

namespace {

// The garage item shows the daily chest's state and opens nothing itself.
TEST_F(GiftChestTest, TheGarageItemShowsTheDailyChest) {
  giveGifts();
  // With the flag cleared, the missing gift checked below is due to the entry being the garage and
  // not to a gift already taken.
  carCatalog[0].chestConsumed = false;
  SaveStore::setInt("GFT", 0);
  ASSERT_NE(tabOn(0), nullptr);
  GarageChestButton* daily = layer->dailyChestButton;
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->getParent(), itemOf(0).node) << "outside any menu";
  EXPECT_FLOAT_EQ(daily->getScale(), 0.4f);
  EXPECT_FLOAT_EQ(daily->getPositionX(), 210);
  EXPECT_FLOAT_EQ(daily->getPositionY(), 165);
  // Position, scale and order match those of a gift chest on a vehicle.
  EXPECT_EQ(daily->getZOrder(), 4);
  EXPECT_TRUE(daily->isVisible());
  EXPECT_NE(daily->readyGlow, nullptr) << "the starter chest is ready";
  EXPECT_EQ(itemOf(0).giftChest, nullptr);
  for (int i = 0; i < 10; ++i) frame();
  const std::filesystem::path folder = std::filesystem::current_path() / "review";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(harness->saveFrame((folder / "vehicle_tab_daily_chest.png").string()));

  // Once the starter chest is opened it waits for the server time.
  SaveStore::setInt("GFT", 1);
  // Counted before the tab is shown again, so that the one action added by it can be told apart.
  const unsigned turning = daily->readyGlow->numberOfRunningActions();
  layer->onMenuShown();
  EXPECT_EQ(layer->dailyChestButton, daily);
  // The button is hidden and not removed: the pointer above is unchanged and the glow still gets
  // its action.
  EXPECT_FALSE(daily->isVisible());
  EXPECT_EQ(daily->readyGlow->numberOfRunningActions(), turning + 1);
  // The store outlives the test, so the value is put back to the one it began with.
  SaveStore::setInt("GFT", 0);
}

}  // namespace

namespace {

// The switch "hide_daily_chest_full" hides the daily chest once the garage
// says every part is owned; without the switch the garage is not asked.
TEST_F(GiftChestTest, TheFullCollectionSwitchHidesTheDailyChest) {
  struct Case {
    int hideWhenFull;
    bool allOwned;
    bool shown;
  };
  // Only the switch together with a complete collection hides the chest. The two rows without the
  // switch also show that the answer makes no difference then.
  const Case cases[] = {{0, true, true}, {0, false, true}, {1, false, true}, {1, true, false}};
  giveGifts();
  carCatalog[0].chestConsumed = false;
  for (const Case& c : cases) {
    // The query is copied into the garage's table and can outlive this pass, so the counter is
    // shared between the copies and kept alive by them.
    auto questions = std::make_shared<int>(0);
    setGarageQueries(GarageQueries{nullptr, [questions, owned = c.allOwned] {
                                     ++*questions;
                                     return owned;
                                   }});
    // Set before the tab is built, since building it decides whether the daily chest exists.
    remote["hide_daily_chest_full"] = c.hideWhenFull;
    ASSERT_NE(tabOn(0), nullptr);
    EXPECT_EQ(layer->dailyChestButton != nullptr, c.shown) << c.hideWhenFull << " " << c.allOwned;
    // Checks only whether the garage was asked at all, so the tab may ask more than once.
    EXPECT_EQ(*questions > 0, c.hideWhenFull != 0) << c.hideWhenFull << " " << c.allOwned;
    layer->removeFromParentAndCleanup(true);
    layer = nullptr;
  }
}

}  // namespace
