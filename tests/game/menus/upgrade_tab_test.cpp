// The UPGRADE tab and its rows: prices, the three row states, boxes and
// their outcomes, the free upgrade by video, the offer and review rules, the
// progress-file write, and key navigation over the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/DisplayFacts.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameRandom.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveFile.h"
#include "gameplay/GameLayer.h"
#include "menu_support.h"
#include "menus/InAppPurchaseMenu.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/MenuSceneCache.h"
#include "menus/MenuSetUpgradeLevelButton.h"
#include "foundation/QZSprite.h"
#include "vehicles/core/CarUpgradeInfo.h"
#include "vehicles/core/PlayerCarFourWheeler.h"

namespace {

using namespace cocos2d;
using menu_test::CatalogueMenuTest;

std::string textOf(DynamicFont* font) {
  if (!font) return "<none>";
  if (font->bitmapLabel) return font->bitmapLabel->getString();
  if (font->systemLabel) return font->systemLabel->getString();
  return "";
}

// Picks the label in the same order as textOf. With no font or no label it returns {1, 2, 3}, a
// colour no test here expects, so a missing caption fails the comparison instead of matching by
// chance.
ccColor3B colourOf(DynamicFont* font) {
  if (font && font->bitmapLabel) return font->bitmapLabel->getColor();
  if (font && font->systemLabel) return font->systemLabel->getColor();
  return {1, 2, 3};
}

bool same(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Fixture that puts the prices, video allowances and counters into a known state before each test
// and puts the old values back afterwards. These are globals shared with the other menu tests, so
// a value left changed would leak into whichever test runs next.
class UpgradeTabTest : public CatalogueMenuTest {
 protected:
  void SetUp() override {
    CatalogueMenuTest::SetUp();
    // The base may skip the test. Nothing has been saved at this point, so TearDown asks
    // IsSkipped() as well before it restores anything.
    if (IsSkipped()) return;
    // Levels of the whole catalogue are saved in catalogue order, car by car and upgrade by
    // upgrade. TearDown walks the same two loops with a running index, so the loops must stay
    // alike. Base prices are not part of it.
    for (const CarInfo& car : carCatalog)
      for (const CarUpgradeInfo& upgrade : car.upgrades) savedLevels.push_back({upgrade.level, upgrade.highestLevel});
    // The order here must match the std::tie in TearDown. The ten values are all ints, so two
    // swapped names would still compile and restore the wrong globals.
    saved = {adsAllowed, adsPerDay, adsPerSession, adsWatchedToday, videosWatchedSinceStart, freeUpgradesPerSession,
             upgradeOfferLevelLimit, freeUpgradesThisSession, runsStarted, showEulaCounter};
    // Level and highest level both start at 1, which puts the rows in the buying state: with a
    // base price of 1000 the next level costs 1000 * 2 * 2 = 4000.
    for (CarUpgradeInfo& upgrade : jeep().upgrades) upgrade.level = upgrade.highestLevel = 1;
    adsAllowed = 0;
    adsPerDay = 10;
    adsPerSession = 8;
    adsWatchedToday = 0;
    videosWatchedSinceStart = 0;
    freeUpgradesPerSession = 3;
    // With a limit of 4, an upgrade whose highest level is 2 can be offered for free and one at 5
    // cannot.
    upgradeOfferLevelLimit = 4;
    freeUpgradesThisSession = 0;
    runsStarted = 0;
    showEulaCounter = 5;
    videoRewardReady = false;
    // Engine boxes are recorded as "title: text" in one string, which is the form the tests
    // compare. The handler captures this fixture, so TearDown has to remove it before the fixture
    // is destroyed.
    CCSetMessageBoxHandler([this](const std::string& text, const std::string& title) {
      engineBoxes.push_back(title + ": " + text);
    });
    // Stands in for the video provider. The first callback says whether a video is ready, the
    // second only notes the purpose it was asked for. No video ends by itself: a test has to call
    // finishRewardedVideo.
    WindowsTools::getInstance()->setVideoSource(
        {[this] { return videoReady; }, [this](int purpose, bool) { videos.push_back(purpose); }});
  }
  // Undoes SetUp, callbacks first. After a skipped SetUp savedLevels is empty, and restoring from
  // it would read past its end.
  void TearDown() override {
    if (!IsSkipped()) {
      CCSetMessageBoxHandler(nullptr);
      WindowsTools::getInstance()->setVideoSource({});
      size_t i = 0;
      for (CarInfo& car : carCatalog)
        for (CarUpgradeInfo& upgrade : car.upgrades) std::tie(upgrade.level, upgrade.highestLevel) = savedLevels[i++];
      std::tie(adsAllowed, adsPerDay, adsPerSession, adsWatchedToday, videosWatchedSinceStart, freeUpgradesPerSession,
               upgradeOfferLevelLimit, freeUpgradesThisSession, runsStarted, showEulaCounter) = saved;
      // This flag is not in the saved tuple. One test leaves it raised on purpose, so it is
      // lowered here to keep the next test from starting with a reward waiting.
      videoRewardReady = false;
    }
    CatalogueMenuTest::TearDown();
  }

  // Catalogue entry 1. Its upgrades 0 to 3 are shown by the tab's rows with the same indices, so
  // tests change upgrades[i] and look at rows[i]. Entry 0 is the custom vehicle, which has no
  // rows.
  static CarInfo& jeep() { return carCatalog[1]; }
  // The director takes over a replaced scene on a later frame, not inside replaceScene. Twenty
  // frames cover the switch and the entry transition, before which the Back key is ignored.
  void show(CCScene* scene) {
    harness->director()->replaceScene(scene);
    for (int i = 0; i < 20; ++i) frame();
  }
  CCScene* running() { return harness->director()->getRunningScene(); }
  // Shows the tab and fetches its layer from the scene cache. A kept scene is reused along with
  // its rows, so a test that needs newly built rows calls releaseMenuScenes() first. Gives null if
  // the cached layer is missing or of another type.
  MainMenuUpgradeCarLayer* shownTab() {
    show(MainMenuUpgradeCarLayer::scene());
    return dynamic_cast<MainMenuUpgradeCarLayer*>(cachedTabLayer(kScreenUpgradeTab));
  }
  // Lets video offers happen and makes the next build draw one.
  void allowOffers() {
    adsAllowed = 1;
    videoReady = true;
    // Eight runs make the draw certain. An offer sets the count back to 0, so a test that asks
    // again has to set it to 8 itself.
    runsStarted = 8;
  }
  // Steps of 0.1 s are summed in a float, so rounding may add one frame. Use it to let at least
  // this much time pass, not to count frames.
  void seconds(float total) {
    for (float t = 0; t < total; t += 0.1f) frame(0.1);
  }

  // Pairs of level and highest level, in the order in which SetUp walked the catalogue.
  std::vector<std::pair<int, int>> savedLevels;
  std::tuple<int, int, int, int, int, int, int, int, int, int> saved;
  std::vector<std::string> engineBoxes;
  std::vector<int> videos;
  // Read by the callback at the moment it is asked, so a test can withdraw the video while a box
  // is already open.
  bool videoReady = false;
};

// ---- rows --------------------------------------------------------------

// Six digits keep the blank the grouping puts before their first group.
TEST_F(UpgradeTabTest, PriceGrowsWithTheSquareOfTheNextLevelAndShowsGrouped) {
  struct Case {
    int level, highest, base, price;
    const char* shown;
  };
  // The price is base * (level + 1)^2: 1000 * 2 * 2 = 4000, 1000 * 13 * 13 = 169000 and 3000 * 3 *
  // 3 = 27000. The third case stands at level 3 after reaching 5, so raising it again is free:
  // price 0 and no caption to check.
  const Case cases[] = {{1, 1, 1000, 4000, "4 000"}, {12, 12, 1000, 169000, " 169 000"}, {3, 5, 1000, 0, ""},
                        {2, 2, 3000, 27000, "27 000"}};
  for (const Case& c : cases) {
    CarUpgradeInfo& engine = jeep().upgrades[0];
    engine.level = c.level;
    engine.highestLevel = c.highest;
    engine.basePrice = c.base;
    totalCoins = 1000000;
    // Dropped after the record is changed and before the tab is shown, so the rows are built from
    // the new numbers and not kept from the case before.
    releaseMenuScenes();
    MainMenuUpgradeCarLayer* tab = shownTab();
    ASSERT_NE(tab, nullptr);
    MenuSetUpgradeLevelButton* row = tab->rows[0];
    EXPECT_EQ(row->getUpgradePrice(), c.price) << c.level;
    if (c.price > 0) {
      EXPECT_EQ(textOf(row->priceLabel), c.shown) << c.level;
      // The coin stands 10 left of the caption, never nearer the edge than 15.
      ASSERT_NE(row->coinIcon, nullptr);
      EXPECT_FLOAT_EQ(row->coinIcon->getPositionX(), std::max(row->priceLabel->getPositionX() - 10, 15.0f)) << c.level;
    }
  }
  // SetUp saves levels but not base prices, so the last case's 3000 has to be put back by hand.
  jeep().upgrades[0].basePrice = 1000;
}

// The large windows' tier draws a bigger bitmap font scaled down by its
// label scale: the caption is placed by its drawn width, so it starts right of
// the coin and ends inside the button at every tier.
TEST_F(UpgradeTabTest, ThePriceCaptionClearsTheCoinAtEveryTier) {
  const struct {
    int tier;
    float labelScale;
  } tiers[] = {{1, 1.0f}, {2, 0.45f}};
  // A copy, not a reference: displayFacts() hands out the live record, which the loop overwrites.
  const DisplayFacts before = displayFacts();
  for (const auto& t : tiers) {
    displayFacts().resolutionTier = t.tier;
    displayFacts().labelScale = t.labelScale;
    totalCoins = 1000000;
    // The rows are rebuilt after the facts change, because a kept tab would still carry the font
    // and layout of the previous tier.
    releaseMenuScenes();
    MainMenuUpgradeCarLayer* tab = shownTab();
    ASSERT_NE(tab, nullptr);
    MenuSetUpgradeLevelButton* row = tab->rows[0];
    ASSERT_NE(row->coinIcon, nullptr);
    ASSERT_NE(row->priceLabel, nullptr);
    // The coin is placed by its centre, so its right edge is half its drawn width further on. The
    // caption is placed by its left edge. Content sizes are unscaled and need the node's scale to
    // give drawn widths.
    const float coinRight =
        row->coinIcon->getPositionX() + row->coinIcon->getContentSize().width * row->coinIcon->getScaleX() / 2;
    const float captionLeft = row->priceLabel->getPositionX();
    const float captionRight = captionLeft + row->priceLabel->getContentSize().width * row->priceLabel->getScaleX();
    // An overlap of up to 12 is accepted. With the coin's centre 10 left of the caption, that
    // allows a drawn coin up to 44 wide: 22 - 10 = 12.
    EXPECT_GE(captionLeft, coinRight - 12) << "tier " << t.tier << ": the coin covers the first digit";
    EXPECT_LE(captionRight, row->buyButton->getContentSize().width) << "tier " << t.tier;
  }
  // The old facts come back first and the scenes go second, so that no tab laid out for another
  // tier is left for a later test.
  displayFacts() = before;
  releaseMenuScenes();
}

// Follows a row from the buying state into the free one and back. While level is below
// highestLevel the up arrow replaces the buy button; once they meet again, the price returns.
TEST_F(UpgradeTabTest, LoweredLevelsRaiseAgainForFreeUpToTheHighestBought) {
  CarUpgradeInfo& engine = jeep().upgrades[0];
  engine.level = engine.highestLevel = 5;
  // With no coins at all, a raise that charged anything would show up as a refusal or a negative
  // balance.
  totalCoins = 0;
  MenuSetUpgradeLevelButton* row = shownTab()->rows[0];
  ASSERT_TRUE(row->buyButton->isVisible());
  row->onLevelDown(nullptr);
  row->onLevelDown(nullptr);
  EXPECT_EQ(engine.level, 3);
  EXPECT_EQ(engine.highestLevel, 5);
  EXPECT_TRUE(row->upButton->isVisible());
  EXPECT_FALSE(row->buyButton->isVisible());
  ASSERT_GE(row->barSegments.size(), 6u);
  // At level 3 of 5 bought: segments 1 and 2 lie below the current level, 3 is the current level
  // in white, 4 and 5 are bought but lowered and drawn darker, and 6 was never bought and is
  // black.
  const ccColor3B expected[] = {{32, 171, 221}, {32, 171, 221}, {255, 255, 255}, {19, 102, 132}, {19, 102, 132}, {0, 0, 0}};
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(same(row->barSegments[i]->getColor(), expected[i])) << "segment " << i + 1;

  row->onLevelUp(nullptr);
  row->iconButton->activate();  // the picture raises too
  EXPECT_EQ(engine.level, 5);
  EXPECT_EQ(totalCoins, 0) << "levels bought before cost nothing";
  EXPECT_TRUE(row->buyButton->isVisible());
  EXPECT_FALSE(row->upButton->isVisible());
  // Level 5 of 5 is for sale again, at 1000 * 6 * 6.
  EXPECT_EQ(row->getUpgradePrice(), 36000);
}

TEST_F(UpgradeTabTest, AtLevelOneTheDownArrowIsGoneAndConfirmOnItOnlyClicks) {
  MenuSetUpgradeLevelButton* row = shownTab()->rows[1];
  EXPECT_FALSE(row->downButton->isVisible());
  EXPECT_FALSE(row->downButton->isEnabled());
  const int before = clicks();
  // Element 0 of a row is its down arrow. The key still reaches it while the arrow is hidden, so
  // the level must be held at 1 by the handler and not by the button's visibility.
  row->onNavigationConfirm(0);
  EXPECT_EQ(clicks(), before + 1);
  EXPECT_EQ(jeep().upgrades[1].level, 1);
}

// The boundary case: coins equal to the price must be enough. The press opens the box and takes
// touch away from the menu; OK closes the box, pays, raises the level and gives touch back.
TEST_F(UpgradeTabTest, ExactlyEnoughCoinsBuysTheLevelAndSavesIt) {
  totalCoins = 4000;
  MainMenuUpgradeCarLayer* tab = shownTab();
  MenuSetUpgradeLevelButton* row = tab->rows[0];
  EXPECT_TRUE(same(colourOf(row->priceLabel), {255, 255, 255})) << "white: the coins reach";
  row->onBuyPressed(nullptr);
  ASSERT_NE(row->dialog, nullptr);
  EXPECT_FALSE(menuTouchEnabled);
  row->dialog->onOk(row->dialog->okButton);
  EXPECT_EQ(row->dialog, nullptr);
  EXPECT_EQ(totalCoins, 0);
  EXPECT_EQ(jeep().upgrades[0].level, 2);
  // The highest level rises together with the level. If it stayed behind, the bought level would
  // not count as bought and could not be raised again for free after lowering.
  EXPECT_EQ(jeep().upgrades[0].highestLevel, 2);
  EXPECT_TRUE(menuTouchEnabled) << "touch comes back";
  // The next price follows from the new level: 1000 * 3 * 3.
  EXPECT_EQ(row->getUpgradePrice(), 9000);
  // Every row was repainted for the coins left: all are short now.
  for (MenuSetUpgradeLevelButton* other : tab->rows)
    EXPECT_TRUE(same(colourOf(other->priceLabel), {166, 166, 166})) << "grey: the coins no longer reach";
}

TEST_F(UpgradeTabTest, AStoredLevelAboveTheMaximumIsClampedAndShowsMax) {
  CarUpgradeInfo& awd = jeep().upgrades[3];
  // Seven above the maximum, as a progress file might hold. Building the row corrects the record
  // itself and not just the caption, so later code reads a level within range.
  awd.level = awd.highestLevel = awd.maxLevel + 7;
  MenuSetUpgradeLevelButton* row = shownTab()->rows[3];
  EXPECT_EQ(awd.level, awd.maxLevel);
  EXPECT_EQ(textOf(row->priceLabel), "MAX");
  EXPECT_TRUE(row->buyButton->isEnabled()) << "a press explains the maximum";
  EXPECT_FALSE(row->upButton->isVisible());
  EXPECT_EQ(textOf(row->levelLabel), std::to_string(awd.maxLevel) + "/" + std::to_string(awd.maxLevel));

  row->onBuyPressed(nullptr);
  ASSERT_NE(row->dialog, nullptr);
  EXPECT_EQ(textOf(row->dialog->titleLabel), "MAXIMUM LEVEL");
  const int coins = totalCoins;
  const int before = clicks();
  // At the maximum the same OK handler must neither charge nor raise. It plays its click, closes
  // the box and gives touch back.
  row->dialog->onOk(row->dialog->okButton);
  EXPECT_EQ(clicks(), before + 1) << "OK only clicks";
  EXPECT_EQ(totalCoins, coins);
  EXPECT_TRUE(menuTouchEnabled);
}

// Builds single rows from records made up here, since the bar's look depends on maxLevel alone and
// the catalogue need not have these lengths.
TEST_F(UpgradeTabTest, LongBarsShrinkTheirSegments) {
  struct Case {
    int maxLevel;
    float scale, step;
  };
  MainMenuUpgradeCarLayer* tab = shownTab();
  // The step between segments shrinks with their scale: 11.19 * 0.8 = 8.952 for 13 and 16 levels,
  // and 11.19 * 0.63 = 7.0497 for 20.
  for (const Case& c : {Case{20, 0.63f, 7.0497f}, Case{13, 0.8f, 8.952f}, Case{16, 0.8f, 8.952f}}) {
    CarUpgradeInfo record;
    record.maxLevel = c.maxLevel;
    record.basePrice = 100;
    record.iconKey = "MainMenuUpgradeFuel";
    MenuSetUpgradeLevelButton* row =
        MenuSetUpgradeLevelButton::create(&record, tab, "T", CCMenu::create(), false, nullptr, CCPoint(0, 0));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->barSegments.size(), static_cast<size_t>(c.maxLevel));
    auto* first = static_cast<QZSprite*>(row->barSegments[0]);
    // The sprite's own scale includes its resolution factor. Dividing it out gives the design
    // scale, which is the same at every tier.
    EXPECT_NEAR(first->getScaleY() / first->resolutionFactor, c.scale, 1e-4) << c.maxLevel;
    EXPECT_NEAR(row->barSegments[1]->getPositionY() - first->getPositionY(), c.step, 1e-3) << c.maxLevel;
  }
}

TEST_F(UpgradeTabTest, TwoQuickPressesOpenOneBoxAndCancelGivesTouchBack) {
  totalCoins = 100000;
  MainMenuUpgradeCarLayer* tab = shownTab();
  MenuSetUpgradeLevelButton* row = tab->rows[2];
  row->onBuyPressed(nullptr);
  UIMessageBox* first = row->dialog;
  // The second press arrives while the box is open and must be ignored. Replacing row->dialog
  // would leave the first box on screen with nothing pointing to it.
  row->onBuyPressed(nullptr);
  EXPECT_EQ(row->dialog, first);
  // Boxes are counted among the tab's children as well, because an extra box could be on screen
  // without the row remembering it.
  int boxes = 0;
  for (unsigned i = 0; i < tab->getChildrenCount(); ++i)
    if (dynamic_cast<UIMessageBox*>(tab->getChildren()->objectAtIndex(i))) ++boxes;
  EXPECT_EQ(boxes, 1);
  first->onCancel(first->cancelButton);
  EXPECT_EQ(row->dialog, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(jeep().upgrades[2].level, 1);
  EXPECT_EQ(totalCoins, 100000);
}

TEST_F(UpgradeTabTest, GetCoinsOpensTheShopThatLeadsBackHere) {
  totalCoins = 10;
  MainMenuUpgradeCarLayer* tab = shownTab();
  MenuSetUpgradeLevelButton* row = tab->rows[0];
  row->onBuyPressed(nullptr);
  ASSERT_NE(row->dialog, nullptr);
  // The box names both the price and what is missing: 4000 - 10 = 3990.
  const std::string text = textOf(row->dialog->textLabel);
  EXPECT_NE(text.find("4 000"), std::string::npos) << text;
  EXPECT_NE(text.find("3 990"), std::string::npos) << text;
  // With too few coins OK leads to the shop and buys nothing, so coins and level stay as they were
  // while the scene changes.
  row->dialog->onOk(row->dialog->okButton);
  EXPECT_EQ(totalCoins, 10);
  EXPECT_EQ(jeep().upgrades[0].level, 1);
  for (int i = 0; i < 30; ++i) frame();
  InAppPurchaseMenu* shop = nullptr;
  if (CCScene* scene = running(); scene && scene->getChildrenCount() > 0)
    shop = dynamic_cast<InAppPurchaseMenu*>(scene->getChildren()->objectAtIndex(0));
  ASSERT_NE(shop, nullptr);
  // The shop keeps its way back in returnTarget, and opened from this tab it must hold 2.
  EXPECT_EQ(shop->returnTarget, 2);
}

// ---- the free upgrade ----------------------------------------------------

TEST_F(UpgradeTabTest, TheRowsOwnVideoGrantsOneLevelAndClosesTheBox) {
  allowOffers();
  totalCoins = 100000;
  MainMenuUpgradeCarLayer* tab = shownTab();
  MenuSetUpgradeLevelButton* row = tab->rows[0];
  // The four upgrades have all reached level 1, and a tie goes to the first, so row 0 gets the
  // offer. It is drawn while the tab is built, which is why allowOffers() comes before shownTab().
  ASSERT_TRUE(row->offerFree) << "the least bought upgrade is offered";
  EXPECT_EQ(runsStarted, 0) << "an offer starts the count again";
  EXPECT_EQ(textOf(row->priceLabel), "FREE");
  row->onBuyPressed(nullptr);
  ASSERT_NE(row->dialog, nullptr);
  ASSERT_NE(row->dialog->extraButton, nullptr) << "the FREE button";
  row->dialog->extraButton->activate();
  // The row asks for its video with purpose 3. The watched count rises when the video starts,
  // before anyone knows whether it will be finished.
  ASSERT_EQ(videos, std::vector<int>{3});
  EXPECT_EQ(videosWatchedSinceStart, 1);
  WindowsTools::getInstance()->finishRewardedVideo(true);
  // The outcome is checked after 1.5 s of frames, so the grant may come from a later update and
  // need not happen inside the report.
  seconds(1.5f);
  EXPECT_EQ(jeep().upgrades[0].level, 2);
  EXPECT_EQ(totalCoins, 100000);
  EXPECT_EQ(row->dialog, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(freeUpgradesThisSession, 1);
  // The reward flag is used up by the grant. Left raised, it could be taken for a second reward.
  EXPECT_FALSE(videoRewardReady);
  EXPECT_FALSE(row->offerFree);
  EXPECT_EQ(row->videoIcon, nullptr);
  ASSERT_FALSE(engineBoxes.empty());
  EXPECT_EQ(engineBoxes.back(), "Free upgrade: Upgrade complete");
}

TEST_F(UpgradeTabTest, AFlagRaisedByAnotherScreensVideoGrantsNothing) {
  allowOffers();
  MainMenuUpgradeCarLayer* tab = shownTab();
  ASSERT_TRUE(tab->rows[0]->offerFree);
  // The row is offering but has not started a video, so this flag cannot belong to it. The wait
  // below is longer than the 1.5 s in which the row's own reward arrives.
  videoRewardReady = true;  // the run's offer paid elsewhere
  seconds(2.5f);
  EXPECT_EQ(jeep().upgrades[0].level, 1);
  EXPECT_EQ(freeUpgradesThisSession, 0);
  EXPECT_TRUE(videoRewardReady) << "not ours to take";
}

TEST_F(UpgradeTabTest, NoVideoLeavesTheBoxAndTheOfferOpen) {
  allowOffers();
  MenuSetUpgradeLevelButton* row = shownTab()->rows[0];
  row->onBuyPressed(nullptr);
  // Withdrawn after the box has opened, so the FREE button is there but finds no video when
  // pressed. The player can try again, because box and offer stay.
  videoReady = false;
  row->dialog->extraButton->activate();
  EXPECT_TRUE(videos.empty());
  ASSERT_EQ(engineBoxes.size(), 1u);
  // rfind with position 0 can match at the start alone, so this checks that the recorded box
  // begins with the title.
  EXPECT_EQ(engineBoxes[0].rfind("No videos to view currently", 0), 0u);
  EXPECT_NE(row->dialog, nullptr);
  EXPECT_TRUE(row->offerFree);
}

TEST_F(UpgradeTabTest, AFreeUpgradeAtTheMaximumCountsNothing) {
  allowOffers();
  MenuSetUpgradeLevelButton* row = shownTab()->rows[0];
  // Set after the row was built, so the grant itself has to notice the maximum. Raising the
  // counter here would use up one of the three free upgrades for nothing.
  jeep().upgrades[0].level = row->maxLevel;
  row->grantFreeUpgrade();
  EXPECT_EQ(freeUpgradesThisSession, 0);
  EXPECT_EQ(jeep().upgrades[0].level, row->maxLevel);
}

// ---- the offer and the review ------------------------------------------

TEST_F(UpgradeTabTest, TheOfferCandidateIsTheLeastBoughtUpgradeWithinTheLimit) {
  allowOffers();
  // In the first set the lowest value 2 stands at 1 and 2, and the first wins: candidate 1. In the
  // second the lowest is 5, first at 0, which is above the limit of 4: still the candidate, but
  // refused.
  const int highest[][4] = {{3, 2, 2, 5}, {5, 6, 5, 7}};
  for (int i = 0; i < 4; ++i) jeep().upgrades[i].level = jeep().upgrades[i].highestLevel = highest[0][i];
  EXPECT_EQ(MainMenuUpgradeCarLayer::offerCandidate(jeep()), 1);
  EXPECT_TRUE(MainMenuUpgradeCarLayer::offersFreeUpgrade(1, 1));
  // The offer just made set the count to 0. Without this line the refusal below would come from
  // the missing runs and not from the mismatch with the candidate.
  runsStarted = 8;
  EXPECT_FALSE(MainMenuUpgradeCarLayer::offersFreeUpgrade(2, 1)) << "only the candidate";
  for (int i = 0; i < 4; ++i) jeep().upgrades[i].level = jeep().upgrades[i].highestLevel = highest[1][i];
  const int candidate = MainMenuUpgradeCarLayer::offerCandidate(jeep());
  EXPECT_EQ(candidate, 0);
  EXPECT_FALSE(MainMenuUpgradeCarLayer::offersFreeUpgrade(candidate, candidate)) << "above the level limit";
  // The custom vehicle has nothing to offer, which is told apart from row 0 by -1.
  EXPECT_EQ(MainMenuUpgradeCarLayer::offerCandidate(carCatalog[0]), -1) << "the custom vehicle";
}

TEST_F(UpgradeTabTest, TheDrawNeedsRunsAndGivesTenInEightyAfterOne) {
  allowOffers();
  runsStarted = 0;
  EXPECT_FALSE(MainMenuUpgradeCarLayer::offersFreeUpgrade(0, 0)) << "no offer before the first run";
  // A fixed seed makes the draws repeat from run to run.
  gameSrand(1234);
  int offers = 0;
  const int draws = 8000;
  for (int i = 0; i < draws; ++i) {
    // Set again for each draw, because a hit returns the count to 0 and a count of 0 refuses.
    runsStarted = 1;
    if (MainMenuUpgradeCarLayer::offersFreeUpgrade(0, 0)) ++offers;
  }
  // 10 / 80 = 0.125, about 1000 hits in 8000 draws. The tolerance of 0.02 accepts 840 to 1160.
  EXPECT_NEAR(offers / static_cast<double>(draws), 10.0 / 80.0, 0.02);
  runsStarted = 8;
  EXPECT_TRUE(MainMenuUpgradeCarLayer::offersFreeUpgrade(0, 0)) << "eight runs make it certain";
  freeUpgradesThisSession = freeUpgradesPerSession;
  // Eight runs again, so the limit per start is the one remaining reason to refuse.
  runsStarted = 8;
  EXPECT_FALSE(MainMenuUpgradeCarLayer::offersFreeUpgrade(0, 0)) << "the limit per start";
}

TEST_F(UpgradeTabTest, AnAllowanceRunningOutWithdrawsTheOfferAndRepaintsTheRow) {
  allowOffers();
  totalCoins = 100000;
  MainMenuUpgradeCarLayer* tab = shownTab();
  MenuSetUpgradeLevelButton* row = tab->rows[0];
  ASSERT_TRUE(row->offerFree);
  adsWatchedToday = adsPerDay;
  // Leaving and coming back shows the kept tab and not a new one, so the row pointer stays valid
  // and the refresh itself has to take the offer back.
  show(MainMenuSelectCarLayer::scene());
  show(MainMenuUpgradeCarLayer::scene());
  EXPECT_FALSE(row->offerFree);
  EXPECT_EQ(row->videoIcon, nullptr);
  EXPECT_EQ(textOf(row->priceLabel), "4 000") << "no FREE caption left behind";
  EXPECT_TRUE(row->coinIcon->isVisible());
  row->onBuyPressed(nullptr);
  ASSERT_NE(row->dialog, nullptr);
  EXPECT_EQ(row->dialog->extraButton, nullptr);
}

TEST_F(UpgradeTabTest, TheReviewCounterClimbsToFourAndAsksFromThenOn) {
  showEulaCounter = 1;
  // The request count lives in a singleton and goes on across tests, so differences are compared.
  const int asked = WindowsTools::getInstance()->reviewRequests();
  std::vector<int> counters;
  std::vector<int> asks;
  for (int build = 0; build < 5; ++build) {
    releaseMenuScenes();
    MainMenuUpgradeCarLayer::scene();
    counters.push_back(showEulaCounter);
    asks.push_back(WindowsTools::getInstance()->reviewRequests() - asked);
  }
  // Starting from 1, three builds climb to 2, 3 and 4 without asking. The fourth and fifth find 4
  // already reached, ask once each and leave it there. Releasing the scenes each time is what
  // makes scene() build again.
  EXPECT_EQ(counters, (std::vector<int>{2, 3, 4, 4, 4}));
  EXPECT_EQ(asks, (std::vector<int>{0, 0, 0, 1, 2}));
}

// ---- the tab -------------------------------------------------------------

TEST_F(UpgradeTabTest, FourRowsStandSideBySide) {
  MainMenuUpgradeCarLayer* tab = shownTab();
  ASSERT_EQ(tab->rows.size(), 4u);
  // The rows are 195 apart and centred on 0: 1.5 * 195 = 292.5 and 0.5 * 195 = 97.5. Positions are
  // those of the shared rowsMenu, since the rows put their buttons there.
  const float xs[] = {-292.5f, -97.5f, 97.5f, 292.5f};
  for (int i = 0; i < 4; ++i) {
    MenuSetUpgradeLevelButton* row = tab->rows[i];
    EXPECT_FLOAT_EQ(row->buyButton->getPositionX(), xs[i] - 8);
    EXPECT_FLOAT_EQ(row->buyButton->getPositionY(), 261);
    EXPECT_FLOAT_EQ(row->upButton->getPositionY(), 306);
    EXPECT_FLOAT_EQ(row->iconButton->getPositionY(), 181);
    EXPECT_FLOAT_EQ(row->downButton->getPositionY(), 60);
    EXPECT_EQ(row->buyButton->getParent(), tab->rowsMenu);
  }
  EXPECT_EQ(textOf(tab->mTitleLabel), "UPGRADE CAR");
}

TEST_F(UpgradeTabTest, TheRowsMenuKeepsItsSizeOnLargeContent) {
  // The placement is computed from the content scale passed in, so large and small windows can be
  // checked without opening either.
  const auto large = MainMenuUpgradeCarLayer::rowsMenuPlacement(1.0f);
  EXPECT_FLOAT_EQ(large.scale, 0.85f);
  EXPECT_NEAR(large.position.x, -60, 1e-3);
  EXPECT_NEAR(large.position.y, -15.044, 1e-3);
  const auto small = MainMenuUpgradeCarLayer::rowsMenuPlacement(0.8f);
  EXPECT_FLOAT_EQ(small.scale, 1.0f);
  EXPECT_NEAR(small.position.x, 0, 1e-4);
  EXPECT_NEAR(small.position.y, 35, 1e-3);
}

TEST_F(UpgradeTabTest, TheProgressFileIsWrittenOnceWhenALevelWasBought) {
  totalCoins = 100000;
  MainMenuUpgradeCarLayer* tab = shownTab();
  tab->rows[0]->onBuyPressed(nullptr);
  tab->rows[0]->dialog->onOk(tab->rows[0]->dialog->okButton);
  // Read after the purchase, so a write made by the purchase itself would not count. Leaving the
  // tab must add exactly one.
  const int before = SaveFile::saveRequests;
  tab->onVehicleTab(nullptr);
  frame();
  EXPECT_EQ(SaveFile::saveRequests - before, 1);
  EXPECT_EQ(running(), cachedTabLayer(kScreenVehicleTab)->getParent());
}

TEST_F(UpgradeTabTest, OnlyLoweringLevelsWritesNoProgressFile) {
  // The level goes from 4 to 3 while the highest stays 4. Nothing was bought, so leaving must not
  // write.
  jeep().upgrades[1].level = jeep().upgrades[1].highestLevel = 4;
  MainMenuUpgradeCarLayer* tab = shownTab();
  tab->rows[1]->onLevelDown(nullptr);
  const int before = SaveFile::saveRequests;
  tab->onVehicleTab(nullptr);
  frame();
  EXPECT_EQ(SaveFile::saveRequests, before);
}

TEST_F(UpgradeTabTest, FocusEntersTheRowsByTheTabButtonItComesFrom) {
  keyboardPresent = true;
  MainMenuUpgradeCarLayer* tab = shownTab();
  // The VEHICLE and TUNE buttons both lead to row 2. The way back therefore cannot be worked out
  // from the row, and the tab has to remember the button the focus came from.
  const std::pair<int, int> cases[] = {{kFocusShopTab, 0}, {kFocusStageTab, 1}, {kFocusVehicleTab, 2},
                                       {kFocusTuneTab, 2}, {kFocusStartButton, 3}};
  for (const auto& [from, row] : cases) {
    tab->mFocus = from;
    pendingNavKeys[kInputUp] = 1;
    frame();
    EXPECT_EQ(tab->mFocus, kFocusContent) << from;
    EXPECT_EQ(tab->focusedRow, row) << from;
    EXPECT_EQ(tab->focusedElement, 1) << "level 1 has no down arrow: " << from;
    pendingNavKeys[kInputDown] = 1;
    frame();
    EXPECT_EQ(tab->mFocus, from) << "down goes back to the tab button it came from";
  }
}

TEST_F(UpgradeTabTest, UpLeavesTheLastRowForTheSettingsAndTheOthersForTheBooster) {
  keyboardPresent = true;
  MainMenuUpgradeCarLayer* tab = shownTab();
  for (int row : {3, 1}) {
    tab->mFocus = kFocusContent;
    tab->focusedRow = row;
    tab->focusedElement = 1;
    pendingNavKeys[kInputUp] = 1;
    frame();
    // The video button counts as a target when it exists, is visible and is not faded out
    // completely. Otherwise the last row's way up leads to the settings.
    const bool videoShown = tab->mVideoButton && tab->mVideoButton->isVisible() && tab->mVideoButton->getOpacity() > 0;
    EXPECT_EQ(tab->mFocus, row == 3 ? (videoShown ? kFocusVideo : kFocusSettings) : kFocusBooster) << row;
  }
}

TEST_F(UpgradeTabTest, ConfirmOnARowOpensItsBoxAndKeysAnswerIt) {
  keyboardPresent = true;
  totalCoins = 100000;
  MainMenuUpgradeCarLayer* tab = shownTab();
  tab->mFocus = kFocusContent;
  tab->focusedRow = 0;
  tab->focusedElement = 1;
  pendingNavKeys[kInputSelect] = 1;
  frame();
  ASSERT_NE(tab->rows[0]->dialog, nullptr);
  // The same key first opens the box and then answers it, so the box must take over the keys. If
  // the row kept them, this press would ask to buy again.
  pendingNavKeys[kInputSelect] = 1;  // OK has the box's focus
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(jeep().upgrades[0].level, 2);
  EXPECT_TRUE(menuTouchEnabled);
}

TEST_F(UpgradeTabTest, BackClosesWhatIsOpenFirstAndThenAsksExit) {
  MainMenuUpgradeCarLayer* tab = shownTab();
  ASSERT_TRUE(tab->mTransitionDone);
  tab->openBoosterDialog(nullptr);
  // The booster dialog may not open here, and the exit question below is checked either way.
  if (tab->mBoosterDialog) {
    tab->keyBackClicked();
    EXPECT_EQ(tab->mBoosterDialog, nullptr);
    EXPECT_EQ(tab->mModal, nullptr) << "only the dialog closed";
  }
  tab->keyBackClicked();
  auto* box = dynamic_cast<UIMessageBox*>(tab->mModal);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(textOf(box->titleLabel), "EXIT?");
  EXPECT_FALSE(menuTouchEnabled);
  tab->keyBackClicked();
  EXPECT_EQ(tab->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  // Opened a second time to cover the other way out: Cancel must give touch back just as the Back
  // key did.
  tab->keyBackClicked();
  ASSERT_NE(tab->mModal, nullptr);
  static_cast<UIMessageBox*>(tab->mModal)->onCancel(static_cast<UIMessageBox*>(tab->mModal)->cancelButton);
  EXPECT_EQ(tab->mModal, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
}

// The hardware Back key goes to every screen listening for it: with the
// booster dialog open it closes the dialog, and neither this tab nor a kept
// tab behind it asks to exit or changes the scene.
TEST_F(UpgradeTabTest, HardwareBackWithTheBoosterDialogOpenClosesOnlyTheDialog) {
  // Visiting the other two tabs first leaves them in the cache, where they could answer the key as
  // well.
  show(MainMenuSelectCarLayer::scene());
  show(MainMenuSelectStageLayer::scene(0));
  MainMenuUpgradeCarLayer* tab = shownTab();
  ASSERT_TRUE(tab->mTransitionDone);
  tab->openBoosterDialog(nullptr);
  ASSERT_NE(tab->mBoosterDialog, nullptr);
  CCScene* scene = running();
  // Goes through the dispatcher and not straight to this tab, so each registered listener gets the
  // key, as on a device.
  harness->director()->getKeypadDispatcher()->dispatchKeypadMSG(kTypeBackClicked);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(tab->mBoosterDialog, nullptr);
  EXPECT_TRUE(menuTouchEnabled);
  EXPECT_EQ(running(), scene);
  for (int screen : {kScreenVehicleTab, kScreenStageTab, kScreenUpgradeTab})
    EXPECT_EQ(cachedTabLayer(screen)->mModal, nullptr) << screen;
}

TEST_F(UpgradeTabTest, BackBeforeTheEntryTransitionDoesNothing) {
  // Created but never shown, so its entry transition cannot have finished. Back must not even
  // click.
  MainMenuUpgradeCarLayer* tab = MainMenuUpgradeCarLayer::create();
  ASSERT_NE(tab, nullptr);
  const int before = clicks();
  tab->keyBackClicked();
  EXPECT_EQ(clicks(), before);
  EXPECT_EQ(tab->mModal, nullptr);
}

TEST_F(UpgradeTabTest, TheCustomVehiclesEmptyTabSurvivesKeyNavigation) {
  keyboardPresent = true;
  selectedCarIndex = 0;
  MainMenuUpgradeCarLayer* tab = shownTab();
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->rows.empty());
  for (int from : {kFocusShopTab, kFocusStartButton}) {
    tab->mFocus = from;
    for (int key : {kInputUp, kInputBrake, kInputGas, kInputDown}) {
      pendingNavKeys[key] = 1;
      frame();
    }
    EXPECT_NE(tab->mFocus, kFocusContent);
  }
  // Forces a state the keys above cannot reach. With no rows, focusedRow has nothing to point at,
  // so the update has to give the focus away before it uses the index.
  tab->mFocus = kFocusContent;
  pendingNavKeys[kInputGas] = 1;
  pendingNavKeys[kInputSelect] = 1;
  tab->updateContentNavigation();
  EXPECT_NE(tab->mFocus, kFocusContent) << "nothing to hold the focus";
}

}  // namespace

namespace {

// Bought on the TUNE tab, written once on the way to the VEHICLE tab, and on
// the road in the next run.
TEST_F(UpgradeTabTest, ABoughtLevelDrivesTheNextRun) {
  totalCoins = 100000;
  MainMenuUpgradeCarLayer* tab = shownTab();
  MenuSetUpgradeLevelButton* engine = tab->rows[0];
  // Pressed through the button and not its handler, so the connection between the two is covered
  // too.
  engine->buyButton->activate();
  ASSERT_NE(engine->dialog, nullptr);
  engine->dialog->onOk(engine->dialog->okButton);
  ASSERT_EQ(jeep().upgrades[0].level, 2);
  const int writes = SaveFile::saveRequests;
  tab->mVehicleTab->activate();
  frame();
  EXPECT_EQ(SaveFile::saveRequests - writes, 1);
  MainMenuLayer* vehicleTab = cachedTabLayer(kScreenVehicleTab);
  ASSERT_NE(vehicleTab, nullptr);
  for (int i = 0; i < 20; ++i) frame();
  vehicleTab->mStartButton->activate();
  // Waits until the run has built its car, at most 60 frames. The layer is checked before its car
  // because it is null until the run's scene exists.
  for (int i = 0; i < 60 && !(currentGameLayer && currentGameLayer->car); ++i) frame();
  ASSERT_NE(currentGameLayer, nullptr);
  auto* car = dynamic_cast<PlayerCarFourWheeler*>(currentGameLayer->car);
  ASSERT_NE(car, nullptr);
  // The run's car takes its engine level from the record, so the level bought above arrives as 2.
  EXPECT_EQ(car->engineLevel, 2);
  // Leaves the run again, so that no game layer is still alive when the fixture is taken down.
  currentGameLayer->exitRequested = true;
  for (int i = 0; i < 60; ++i) frame();
}

}  // namespace
