// The chest screen, driven at fixed frame times: what each chest gives, the
// commit of its cost in the draw's save, the reveal one card at a time with
// coin piles and badges, the grid and its zoom, and closing exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "card_support.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/SaveStore.h"
#include "foundation/StartupTables.h"
#include "garage/CoinPile.h"
#include "garage/GarageCard.h"
#include "garage/MenuGarageGacha.h"
#include "garage_fixture.h"
#include "menus/ShopItems.h"

using namespace cocos2d;

namespace {

// The opener's side: counts both calls and writes its change (a chest's
// cost) into the store when the chest is committed.
class RecordingDelegate : public ChestScreen::Delegate {
 public:
  // The cost goes through SaveStore, so an observer sees where it falls among the other writes. It
  // adds one on each call instead of setting a fixed value, so a second commit would also show in
  // the stored number.
  void onChestCommitted(ChestItem* chest) override {
    ++commits;
    committed = chest;
    SaveStore::setInt("test_chest_cost", SaveStore::getInt("test_chest_cost") + 1);
  }
  void onChestOpened() override { ++closes; }
  int commits = 0;
  int closes = 0;
  ChestItem* committed = nullptr;
};

// One delegate serves all screens a test opens, so its counts add up across screens unless the
// test resets them. The chests are owned here and the screens by the scene; a test holds both as
// plain pointers.
class ChestScreenTest : public garage_test::CardSceneTest {
 protected:
  void TearDown() override {
    // The observer of the cost test captures locals of its test body by reference, and these are
    // gone by now. It has to be removed before anything below touches the store again.
    SaveStore::setObserver(nullptr);
    // Drops the reference that new gave each chest in chestOf.
    for (ChestItem* chest : chests) chest->release();
    garage_test::CardSceneTest::TearDown();
  }
  // Chests differ only in their kind; title and picture are the same for each. The list keeps the
  // creation reference until TearDown, so a chest outlives the test body that uses it.
  ChestItem* chestOf(int kind) {
    auto* chest = new ChestItem(kind, "CHEST", "garage/toolbox_red");
    chests.push_back(chest);
    return chest;
  }
  // Builds the screen but leaves the chest closed; a later confirm or onOpenChest opens it. The
  // creation reference goes to the autorelease pool and addChild takes its own, so the returned
  // pointer holds as long as the screen stays in the scene. With more set, the closing button
  // reads NEXT instead of DONE.
  MenuGarageGacha* open(int kind, bool more = false) {
    auto* screen = new MenuGarageGacha(chestOf(kind), &delegate);
    EXPECT_TRUE(screen->init(more));
    screen->autorelease();
    harness->scene()->addChild(screen, 1000);
    return screen;
  }
  // Raises the select flag and calls the handler directly, so no frame has to pass. The handler
  // must clear the flag even when the press has no effect, as in the pause between two cards;
  // otherwise the same press would count again on the next call.
  static void confirm(MenuGarageGacha* screen) {
    pendingNavKeys[kInputSelect] = 1;
    screen->onConfirmKey();
    EXPECT_EQ(pendingNavKeys[kInputSelect], 0);
  }
  // Takes a point in scene coordinates, with y growing upwards, while setTouchInfo wants y
  // measured down from the top. In a window 600 high, y = 100 is therefore passed as 500. Only the
  // end of the touch is sent, as that is the handler under test.
  void tap(MenuGarageGacha* screen, const CCPoint& at) {
    CCTouch* touch = new CCTouch();
    touch->autorelease();
    touch->setTouchInfo(7, at.x, CCDirector::sharedDirector()->getWinSize().height - at.y);
    CCSet touches;
    touches.addObject(touch);
    screen->ccTouchesEnded(&touches, nullptr);
  }
  // Opens the chest and collects every card by the confirm key, as a
  // player who waits for each reveal; ends with the grid shown.
  void collectAll(MenuGarageGacha* screen) {
    // On a closed chest this opens it, and on a shown card it collects that card. Right after a
    // collection it does nothing, so the helper can be called at any point of the reveal.
    confirm(screen);
    // The guard ends the loop after 100 steps of 0.5 s, so a reveal that gets stuck fails the
    // check below instead of hanging the run. Each step is longer than the 0.3 s pause, so the
    // next card is up when it is looked for.
    for (int guard = 0; guard < 100 && !screen->gridShown; ++guard) {
      advance(0.5);
      if (screen->currentCard) confirm(screen);
    }
    // A failed ASSERT returns from this helper only; the calling test still runs on.
    ASSERT_TRUE(screen->gridShown);
  }
  // Every part of the shipped library holds every card it can use.
  void fillEveryPart() {
    // With this many cards in hand a further one is surplus, so each draw that follows turns into
    // coins. The parts belong to the library, so this must run before the chest is opened.
    for (const auto& [id, part] : library->parts()) part->cards = 100000;
  }

  RecordingDelegate delegate;
  std::vector<ChestItem*> chests;
};

TEST_F(ChestScreenTest, OnlyTheFirstDailyChestIsTheStarterChest) {
  // The starter chest holds one card for each default part. The count must not be zero, or the
  // loop over its cards further down would check nothing.
  const std::size_t defaults = library->getDefaultParts().size();
  ASSERT_GT(defaults, 0u);
  // A shop chest first: it never gives the starter chest nor marks it given.
  MenuGarageGacha* shop = open(CHEST_LUNCHBOX);
  confirm(shop);
  EXPECT_EQ(shop->draws.size(), 6u);
  EXPECT_FALSE(SaveStore::hasKey(MenuGarageGacha::kStarterChestKey));

  MenuGarageGacha* first = open(CHEST_DAILY);
  confirm(first);
  // The size tells the two draws apart: a starter chest follows the number of default parts, while
  // the later daily chest gives five cards.
  ASSERT_EQ(first->draws.size(), defaults);
  for (const GachaCard& card : first->draws) EXPECT_TRUE(card.part->isDefault) << card.part->libid;
  EXPECT_EQ(SaveStore::getInt(MenuGarageGacha::kStarterChestKey), 1);

  MenuGarageGacha* second = open(CHEST_DAILY);
  confirm(second);
  EXPECT_EQ(second->draws.size(), 5u);  // the daily chest's own draw
  // Opened after the starter chest was given, the other kinds must still draw cards of their own.
  // Only an empty draw would fail here, not a particular number.
  for (int kind : {CHEST_TOOLBOX, CHEST_CONTAINER, CHEST_UNLOCK}) {
    MenuGarageGacha* other = open(kind);
    confirm(other);
    EXPECT_FALSE(other->draws.empty()) << kind;
  }
}

TEST_F(ChestScreenTest, TheCostIsCommittedOnceRightBeforeTheDrawAndSavedWithIt) {
  std::vector<std::string> writes;
  int flushesAfterCards = 0;
  // Writes are kept in order, and a flush counts only once a key starting with GP_ has been
  // written. Calling rfind with position 0 looks at the start of the key alone, which makes it a
  // prefix test.
  SaveStore::setObserver([&](SaveStore::Access access, const char* key) {
    if (access == SaveStore::Access::Write) writes.push_back(key);
    if (access == SaveStore::Access::Flush &&
        std::any_of(writes.begin(), writes.end(), [](const std::string& k) { return k.rfind("GP_", 0) == 0; }))
      ++flushesAfterCards;
  });
  MenuGarageGacha* screen = open(CHEST_TOOLBOX);
  EXPECT_EQ(delegate.commits, 0);  // building the screen takes nothing
  EXPECT_TRUE(writes.empty());
  screen->onOpenChest(nullptr);
  EXPECT_EQ(delegate.commits, 1);
  EXPECT_EQ(delegate.committed, screen->chest);
  const auto cost = std::find(writes.begin(), writes.end(), "test_chest_cost");
  const auto firstCard =
      std::find_if(writes.begin(), writes.end(), [](const std::string& k) { return k.rfind("GP_", 0) == 0; });
  // Both keys must be found before their places are compared. A missing card key would give the
  // end of the list, which lies behind the cost and would pass the order check.
  ASSERT_NE(cost, writes.end());
  ASSERT_NE(firstCard, writes.end());
  EXPECT_LT(cost - writes.begin(), firstCard - writes.begin());
  EXPECT_GE(flushesAfterCards, 1);  // one save holds the cost and the cards

  // A second tap, the keys: nothing is committed or drawn again.
  const std::size_t drawn = screen->draws.size();
  screen->onOpenChest(nullptr);
  confirm(screen);
  screen->keyBackClicked();
  EXPECT_EQ(delegate.commits, 1);
  EXPECT_EQ(screen->draws.size(), drawn);
}

TEST_F(ChestScreenTest, NoChestOpensNothing) {
  // This screen can live on the stack because it is neither autoreleased nor added to a scene, so
  // its reference count does not decide when it is destroyed.
  MenuGarageGacha screen(nullptr, &delegate);
  EXPECT_FALSE(screen.init(false));
  EXPECT_EQ(delegate.commits, 0);
}

TEST(ChestScreenWithoutLibrary, AMissingPartLibraryOpensNothingAndCommitsNothing) {
  // With neither resource given the part library comes up empty, as the next check confirms. The
  // test stands outside the fixture, whose library has parts, and so has to release its screen and
  // chest itself.
  garage_test::GarageResourceRoot root(std::nullopt, std::nullopt);
  ASSERT_TRUE(GaragePartLibrary::getInstance()->parts().empty());
  RecordingDelegate delegate;
  auto* chest = new ChestItem(CHEST_LUNCHBOX, "CHEST", "garage/toolbox_red");
  auto* screen = new MenuGarageGacha(chest, &delegate);
  EXPECT_FALSE(screen->init(false));
  screen->release();
  chest->release();
  EXPECT_EQ(delegate.commits, 0);
}

TEST_F(ChestScreenTest, TheGridLaysOutOneThreeAndFiveCards) {
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  const float cx = win.width / 2, cy = win.height / 2;
  struct Case {
    int n;
    std::vector<CCPoint> expected;
  };
  // Columns lie 150 apart, rows 200 apart, and a row takes four cards. The first column is at cx -
  // 15 - 75 * (columns - 1): one card gives cx - 15, three give cx - 165, four give cx - 240. The
  // fifth card opens the second row at the first column and is not centred.
  const Case cases[] = {
      {1, {{cx - 15, cy}}},
      {3, {{cx - 165, cy}, {cx - 15, cy}, {cx + 135, cy}}},
      {5, {{cx - 240, cy + 150}, {cx - 90, cy + 150}, {cx + 60, cy + 150}, {cx + 210, cy + 150}, {cx - 240, cy - 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    MenuGarageGacha* screen = open(CHEST_LUNCHBOX);
    // Coin piles are pushed straight onto the stack of an unopened chest, so the layout is checked
    // for an exact number of items without any draw.
    for (int i = 0; i < c.n; ++i) {
      CoinPile* pile = CoinPile::create(1);
      screen->addChild(pile);
      screen->stack.push_back(pile);
    }
    screen->layoutGrid();
    // layoutGrid sets the places and the items then move there, so the time has to pass before the
    // real positions are compared. The stored grid place must match closely, the animated one
    // within 0.01.
    advance(0.5);
    ASSERT_TRUE(screen->gridShown);
    for (int i = 0; i < c.n; ++i) {
      EXPECT_FLOAT_EQ(screen->stack[i]->getGridPosition().x, c.expected[i].x) << i;
      EXPECT_FLOAT_EQ(screen->stack[i]->getGridPosition().y, c.expected[i].y) << i;
      EXPECT_NEAR(screen->stack[i]->getPositionX(), c.expected[i].x, 0.01f) << i;
      EXPECT_NEAR(screen->stack[i]->getPositionY(), c.expected[i].y, 0.01f) << i;
    }
  }
}

TEST_F(ChestScreenTest, ASurplusCardShowsItsCoinPileAndStacksThePileNotTheCard) {
  fillEveryPart();
  // Starting from zero lets the total be compared directly with the sum of the drawn cards' coins.
  totalCoins = 0;
  MenuGarageGacha* screen = open(CHEST_LUNCHBOX);
  confirm(screen);
  int credited = 0;
  for (const GachaCard& card : screen->draws) {
    EXPECT_TRUE(card.isDust);
    credited += card.dust;
  }
  EXPECT_GT(credited, 0);
  EXPECT_EQ(totalCoins, credited);  // the engine credited them with the chest's save
  ASSERT_NE(screen->currentCoinPile, nullptr);
  CoinPile* pile = screen->currentCoinPile;
  // Counted from the opening, the pile is still fully transparent at 0.7 s and fully opaque at 1.3
  // s, so it fades in somewhere between the two.
  advance(0.7);
  EXPECT_EQ(pile->getOpacity(), 0);
  advance(0.6);
  EXPECT_EQ(pile->getOpacity(), 255);
  // Forgets the sounds played so far, so the count below covers this one collection.
  CocosDenshion::AudioTestSeam::clearRecordedCalls();
  confirm(screen);
  ASSERT_EQ(screen->stack.size(), 1u);
  EXPECT_EQ(screen->stack[0], pile);
  EXPECT_EQ(garage_test::effectsPlayed("audio/purchase.ogg"), 1);
  EXPECT_EQ(totalCoins, credited);  // collecting shows the coins, it pays nothing more
  advance(0.5);
  collectAll(screen);
  EXPECT_EQ(totalCoins, credited);
  for (CardGridItem* item : screen->stack) EXPECT_NE(dynamic_cast<CoinPile*>(item), nullptr);
}

TEST_F(ChestScreenTest, BadgesFollowThePartAsTheWholeChestLeftIt) {
  LibPart* part = library->findPart(12);  // a common tyre
  ASSERT_NE(part, nullptr);
  // The cost must be above 2, or the case with two cards would also have its next level paid and
  // the upgrade badge would rightly show.
  const int need = GarageGachaEngine::getCardCost(RARITY_COMMON, 1);
  ASSERT_GT(need, 2);
  struct Case {
    const char* name;
    int cardsAfterChest;
    bool dust;
    bool upgrade;
    bool isNew;
  };
  // The counts are those after the whole chest. The new badge needs exactly one card, so a second
  // copy in the same chest turns it off. The upgrade badge needs the full cost of the next level,
  // and a surplus card shows neither.
  const Case cases[] = {
      {"a new part", 1, false, false, true},
      {"new before the chest, drawn twice", 2, false, false, false},
      {"its next level paid", need, false, true, false},
      {"a surplus card", 100000, true, false, false},
  };
  const bool iconDrawn = garage_test::builtPictureExists("garage/garage_new_part_icon");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuGarageGacha* screen = open(CHEST_LUNCHBOX);
    // Marked as opened by hand, so showCard can run with a prepared card and no random draw or
    // commit takes place.
    screen->opened = true;
    // The part is shared with the library and keeps its values from the case before, so both the
    // cards and the level are set anew each time.
    part->cards = c.cardsAfterChest;
    part->level = 1;
    GachaCard draw;
    draw.part = part;
    draw.cardsBefore = c.cardsAfterChest - 1;
    draw.isDust = c.dust;
    draw.dust = c.dust ? 10000 : 0;
    screen->draws = {draw};
    screen->showCard(draw);
    // Badges come late: still hidden 0.15 s after the card is shown, and in their final state by
    // 0.35 s.
    advance(0.15);
    EXPECT_FALSE(screen->upgradeBadge->isVisible());
    advance(0.2);
    EXPECT_EQ(screen->upgradeBadge->isVisible(), c.upgrade);
    if (iconDrawn) {
      ASSERT_NE(screen->newPartBadge, nullptr);
      EXPECT_EQ(screen->newPartBadge->isVisible(), c.isNew);
    }
    screen->removeFromParentAndCleanup(true);
  }
}

TEST_F(ChestScreenTest, KeysAndTapsBetweenTwoCardsDoNothing) {
  MenuGarageGacha* screen = open(CHEST_LUNCHBOX);
  confirm(screen);
  // A second card is needed here, as collecting the last one would lead to the grid and not to a
  // pause.
  ASSERT_GT(screen->draws.size(), 1u);
  advance(0.5);
  confirm(screen);  // collects the first card
  ASSERT_EQ(screen->stack.size(), 1u);
  EXPECT_EQ(screen->currentCard, nullptr);
  confirm(screen);
  screen->keyBackClicked();
  tap(screen, CCPoint(100, 100));
  EXPECT_EQ(screen->stack.size(), 1u);
  // After the first collection the index stands at 1, the card still to come. A press that got
  // through would have moved it or added to the stack.
  EXPECT_EQ(screen->current, 1u);
  EXPECT_EQ(delegate.closes, 0);
  advance(0.35);  // the next card comes 0.3 s after the collection
  EXPECT_NE(screen->currentCard, nullptr);
}

TEST_F(ChestScreenTest, GridCardsZoomInAndOutAndTapsDuringAZoomAreIgnored) {
  MenuGarageGacha* screen = open(CHEST_TOOLBOX);
  collectAll(screen);
  CardGridItem* first = screen->stack.front();
  tap(screen, first->getGridPosition());
  EXPECT_EQ(screen->zoomed, first);
  // A zoom takes between 0.1 s and 0.4 s: it is still running at the next tap and finished after
  // the following 0.3 s.
  EXPECT_TRUE(screen->zooming);
  advance(0.1);
  tap(screen, CCPoint(5, 5));  // mid zoom: ignored
  EXPECT_EQ(screen->zoomed, first);
  advance(0.3);
  EXPECT_FALSE(screen->zooming);
  EXPECT_NEAR(first->getPositionX(), MenuGarageGacha::revealPosition(first).x, 0.01f);
  EXPECT_NEAR(first->getPositionY(), MenuGarageGacha::revealPosition(first).y, 0.01f);
  // The scale on the node is the wanted scale times the item's resolution factor, both when zoomed
  // and back in the grid.
  EXPECT_NEAR(first->getScale(), first->getZoomScale() * first->resolutionFactor, 0.001f);
  // Raised above its neighbours while zoomed; it has to return to 0 afterwards, or it would keep
  // covering them.
  EXPECT_EQ(first->getZOrder(), 5);
  // The zoomed card's top lies 2 units under the window's top.
  const float top = first->boundingBox().getMaxY();
  EXPECT_NEAR(top, CCDirector::sharedDirector()->getWinSize().height - 2, 0.5f);

  tap(screen, CCPoint(5, 5));  // anywhere: back into the grid
  EXPECT_TRUE(screen->unzooming);
  tap(screen, CCPoint(5, 5));  // a second request during the zoom-out
  advance(0.4);
  EXPECT_EQ(screen->zoomed, nullptr);
  EXPECT_FALSE(screen->unzooming);
  EXPECT_NEAR(first->getPositionX(), first->getGridPosition().x, 0.01f);
  EXPECT_NEAR(first->getScale(), first->getGridScale() * first->resolutionFactor, 0.001f);
  EXPECT_EQ(first->getZOrder(), 0);
}

TEST_F(ChestScreenTest, DoneAppearsWithTheGridItsFocusFollowsAndItClosesOnce) {
  for (bool more : {false, true}) {
    SCOPED_TRACE(more);
    // The delegate is shared by both passes, so the count of the first must not carry over.
    delegate.closes = 0;
    MenuGarageGacha* screen = open(CHEST_UNLOCK, more);
    ASSERT_NE(screen->doneButton, nullptr);
    EXPECT_EQ(garage_test::textOf(dynamic_cast<DynamicFont*>(screen->doneButton->getValue())), more ? "NEXT" : "DONE");
    // No key is raised here. The call still brings the focus icon in line with the button, which
    // is hidden until the grid shows.
    screen->onConfirmKey();
    EXPECT_FALSE(screen->doneButton->isVisible());
    if (screen->doneButton->focusIcon) {
      EXPECT_FALSE(screen->doneButton->focusIcon->isVisible());
    }
    confirm(screen);
    // The 0.25 s step is shorter than the 0.3 s pause, so the button is checked both while a card
    // is up and between two cards.
    while (!screen->gridShown) {
      EXPECT_FALSE(screen->doneButton->isVisible());
      advance(0.25);
      if (screen->currentCard) confirm(screen);
    }
    EXPECT_TRUE(screen->doneButton->isVisible());
    screen->onConfirmKey();
    if (screen->doneButton->focusIcon) {
      EXPECT_TRUE(screen->doneButton->focusIcon->isVisible());
    }
    EXPECT_EQ(delegate.closes, 0);
    confirm(screen);
    EXPECT_EQ(delegate.closes, 1);
    // Back, select and the button itself each try to close again; the opener must not be told a
    // second time.
    screen->keyBackClicked();
    confirm(screen);
    screen->doneButton->activate();
    EXPECT_EQ(delegate.closes, 1);
    screen->removeFromParentAndCleanup(true);
  }
}

TEST_F(ChestScreenTest, EveryCardOfTheChestIsRevealedInDrawOrder) {
  MenuGarageGacha* screen = open(CHEST_CONTAINER);
  confirm(screen);
  const std::vector<GachaCard> draws = screen->draws;
  ASSERT_EQ(draws.size(), 8u);
  std::vector<LibPart*> shown;
  for (int guard = 0; guard < 100 && !screen->gridShown; ++guard) {
    advance(0.8);  // the 0.3 s pause and the 0.4 s spin-in
    if (screen->currentCard) {
      // Noted before the tap, because collecting clears currentCard. By then 0.8 s have passed,
      // which covers pause and spin-in, so the card has its full scale.
      shown.push_back(screen->currentCard->draw.part);
      EXPECT_NEAR(screen->currentCard->getScale(), kCardZoomScale, 0.001f);
      tap(screen, CCPoint(3, 3));  // a tap anywhere collects it
    }
  }
  // The sizes are compared first, since the loop below reads shown by the indexes of draws.
  ASSERT_EQ(shown.size(), draws.size());
  for (std::size_t i = 0; i < draws.size(); ++i) EXPECT_EQ(shown[i], draws[i].part) << i;
  EXPECT_EQ(screen->stack.size(), draws.size());
}

}  // namespace

namespace {

TEST_F(ChestScreenTest, RareEpicAndLegendaryCardsGlowBehindAndCommonOnesDoNot) {
  struct Case {
    int libid;
    const char* glow;  // null: none
  };
  const Case cases[] = {{12, nullptr},
                        {11, "garage/card_bg_rare_small_glow"},
                        {14, "garage/card_bg_epic_small_glow"},
                        {19, "garage/card_bg_legendary_small_glow"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.libid);
    MenuGarageGacha* screen = open(CHEST_LUNCHBOX);
    GachaCard draw;
    draw.part = library->findPart(c.libid);
    screen->showCard(draw);
    CCSprite* glow = nullptr;
    CCArray* children = screen->currentCard->getChildren();
    for (unsigned i = 0; i < children->count(); ++i) {
      // The glow is recognised as a sprite child at order -1, which puts it behind the card's own
      // picture.
      auto* child = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
      if (child && child->getZOrder() == -1) glow = child;
    }
    if (!c.glow) {
      EXPECT_EQ(glow, nullptr);
    } else {
      ASSERT_NE(glow, nullptr);
      // The texture cache hands out the same texture for the same path, so equal pointers mean
      // that the glow uses exactly this picture.
      EXPECT_EQ(glow->getTexture(), CCTextureCache::sharedTextureCache()->addImage((std::string(c.glow) + ".png").c_str()));
      // The glow starts at scale 4.1 and has grown to 4.3 after 1.5 s.
      EXPECT_NEAR(glow->getScale(), 4.1f, 0.001f);
      advance(1.5);
      EXPECT_NEAR(glow->getScale(), 4.3f, 0.01f);
    }
    screen->removeFromParentAndCleanup(true);
  }
}

}  // namespace

namespace {

TEST_F(ChestScreenTest, TheBackKeyFlagActsAsBackAndTheDirectionsAreTaken) {
  MenuGarageGacha* screen = open(CHEST_LUNCHBOX);
  // The directions are raised together with back. One call must clear all five flags, although
  // back alone has an effect here.
  for (int key : {kInputDown, kInputUp, kInputBrake, kInputGas}) pendingNavKeys[key] = 1;
  pendingNavKeys[kInputBack] = 1;
  screen->onConfirmKey();  // back before opening opens the chest
  for (int key : {kInputDown, kInputUp, kInputBrake, kInputGas, kInputBack}) EXPECT_EQ(pendingNavKeys[key], 0) << key;
  EXPECT_TRUE(screen->opened);
  advance(0.5);
  ASSERT_NE(screen->currentCard, nullptr);
  pendingNavKeys[kInputBack] = 1;
  screen->onConfirmKey();  // collects the shown card
  EXPECT_EQ(screen->currentCard, nullptr);
  EXPECT_EQ(screen->stack.size(), 1u);
  // Its first confirm falls into the pause after the collection above and does nothing; the loop
  // then takes the remaining cards.
  collectAll(screen);
  pendingNavKeys[kInputBack] = 1;
  screen->onConfirmKey();  // closes the grid
  EXPECT_EQ(delegate.closes, 1);
}

}  // namespace
