// The tab bar above the catalogue: what a press writes and reports, which
// tab each drawn position stands for, the badges, the highlight and focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "garage/GaragePartsBar.h"
#include "panel_support.h"

using namespace cocos2d;

namespace {

// Notes which callback came and in which order, so a test can tell one report from two.
class RecordingBarDelegate : public GaragePartsBar::Delegate {
 public:
  void onTiresTab() override { calls.push_back("tires"); }
  void onBodyTab() override { calls.push_back("body"); }
  void onEnginesTab() override { calls.push_back("engines"); }
  std::vector<std::string> calls;
};

class PartsBarTest : public garage_test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // GTEST_SKIP() in the base class leaves only the base SetUp(), so the skip has to be checked
    // again before the harness is used.
    if (IsSkipped()) return;
    bar = GaragePartsBar::create();
    ASSERT_NE(bar, nullptr);
    bar->delegate = &delegate;
    harness->scene()->addChild(bar);
    // Counts writes of the tab key alone. The lambda points at this fixture, so TearDown() removes
    // it.
    SaveStore::setObserver([this](SaveStore::Access access, const char* key) {
      if (access == SaveStore::Access::Write && std::string(key) == GaragePartsBar::kSelectedTabKey) ++tabWrites;
    });
  }
  void TearDown() override {
    SaveStore::setObserver(nullptr);
    PanelTest::TearDown();
  }
  // Compares the picture on display, not the pointer. It is false as well when the frame is not in
  // the cache or the button's image is no sprite.
  bool showsFrame(MenuItemButton* button, const char* frameName) {
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName);
    auto* image = dynamic_cast<CCSprite*>(button->image);
    return frame && image && image->isFrameDisplayed(frame);
  }
  bool badgeShown(MenuItemButton* button) { return bar->badgeOf(button)->isVisible(); }

  GaragePartsBar* bar = nullptr;
  RecordingBarDelegate delegate;
  int tabWrites = 0;
};

TEST_F(PartsBarTest, TheFirstPressSavesTheTabAndARepeatedPressOnlyReportsAgain) {
  struct Case {
    void (GaragePartsBar::*press)(CCObject*);
    int tab;
    const char* call;
  };
  for (const Case& c : {Case{&GaragePartsBar::selectTires, 0, "tires"}, Case{&GaragePartsBar::selectBody, 1, "body"},
                        Case{&GaragePartsBar::selectEngines, 2, "engines"}}) {
    // A new bar for each case, as a first press can only be seen on a bar with no tab yet.
    GaragePartsBar* fresh = GaragePartsBar::create();
    fresh->delegate = &delegate;
    EXPECT_EQ(fresh->selectedTab, -1);
    // 7 is no tab number, so the check below proves that a write took place. This setInt() is
    // itself seen by the observer, which is why tabWrites is cleared after it.
    SaveStore::setInt(GaragePartsBar::kSelectedTabKey, 7);
    tabWrites = 0;
    delegate.calls.clear();
    (fresh->*c.press)(nullptr);
    EXPECT_EQ(SaveStore::getInt(GaragePartsBar::kSelectedTabKey), c.tab) << c.call;
    EXPECT_EQ(fresh->selectedTab, c.tab);
    EXPECT_EQ(fresh->previousTab, -1);
    (fresh->*c.press)(nullptr);
    // The second press reports again but writes nothing, and it must not turn the current tab into
    // the previous one: previousTab stays -1.
    EXPECT_EQ(tabWrites, 1) << c.call;
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{c.call, c.call}));
    EXPECT_EQ(fresh->previousTab, -1);
  }
  // A change keeps the tab it left.
  bar->selectEngines();
  bar->selectTires();
  EXPECT_EQ(bar->previousTab, GaragePartsBar::kEnginesTab);
  EXPECT_EQ(bar->selectedTab, GaragePartsBar::kTiresTab);
}

TEST_F(PartsBarTest, DrawnPositionsPressAndFocusTheirTabs) {
  struct Case {
    int position;
    const char* call;
    int tab;
  };
  // Drawn positions and tab numbers differ for two tabs: position 1 is the engines tab, number 2,
  // and position 2 the body tab, number 1. Position 5, beyond the row, also presses the body tab.
  for (const Case& c : {Case{0, "tires", 0}, Case{1, "engines", 2}, Case{2, "body", 1}, Case{5, "body", 1}}) {
    delegate.calls.clear();
    bar->activatePosition(c.position);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{c.call}) << c.position;
    EXPECT_EQ(bar->selectedTab, c.tab) << c.position;
  }
  // Drawn left to right as tyres, engines, body.
  EXPECT_LT(bar->tiresButton->getPositionX(), bar->enginesButton->getPositionX());
  EXPECT_LT(bar->enginesButton->getPositionX(), bar->bodyButton->getPositionX());
  const CCSize tab = bar->tiresButton->getContentSize();
  // The row is 40 points wider than its three tabs; with tabs of 100 points it would measure 340.
  EXPECT_FLOAT_EQ(bar->size.width, 3 * tab.width + 40);
  EXPECT_FLOAT_EQ(bar->size.height, tab.height);

  struct FocusCase {
    int position;
    MenuItemButton* shown;
  };
  // -1 matches no button, so all three frames must be hidden then. Moving from case to case also
  // shows that the previous frame goes out.
  for (const FocusCase& c : {FocusCase{0, bar->tiresButton}, FocusCase{1, bar->enginesButton},
                             FocusCase{2, bar->bodyButton}, FocusCase{-1, nullptr}}) {
    bar->setFocus(c.position);
    for (MenuItemButton* button : {bar->tiresButton, bar->enginesButton, bar->bodyButton}) {
      ASSERT_NE(button->focusIcon, nullptr);
      EXPECT_EQ(button->focusIcon->isVisible(), button == c.shown) << c.position;
      EXPECT_FLOAT_EQ(button->focusIcon->getScale(), 0.5f);
    }
  }
}

TEST_F(PartsBarTest, TheHighlightEnlargesAndLightsOnlyTheSelectedTab) {
  struct Case {
    int index;
    MenuItemButton* selected;
  };
  // The index is a tab number here, not a drawn position, so 2 means the engines. -1 and 9 name no
  // tab and leave the tyre tab lit.
  for (const Case& c : {Case{2, bar->enginesButton}, Case{1, bar->bodyButton}, Case{0, bar->tiresButton},
                        Case{-1, bar->tiresButton}, Case{9, bar->tiresButton}}) {
    bar->highlightTab(c.index);
    for (MenuItemButton* button : {bar->tiresButton, bar->enginesButton, bar->bodyButton}) {
      const bool on = button == c.selected;
      EXPECT_FLOAT_EQ(button->getScale(), on ? 1.15f : 1.0f) << c.index;
      EXPECT_TRUE(showsFrame(button, on ? GaragePartsBar::kSelectedFrame : GaragePartsBar::kUnselectedFrame))
          << c.index;
      // The new picture stays under the tab's icon, badge and frame.
      EXPECT_LT(button->image->getZOrder(), bar->badgeOf(button)->getZOrder());
    }
  }
}

TEST_F(PartsBarTest, BadgesLightOnlyForUpgradablePartsOfTheirKind) {
  garage_test::clearEveryPart();
  bar->refreshUpgradeBadges();
  for (MenuItemButton* button : {bar->tiresButton, bar->enginesButton, bar->bodyButton})
    EXPECT_FALSE(badgeShown(button));

  // Cards one short of the next level, then enough; at the top level never.
  LibTire* tire = library->getTireList().back();
  const int cost = tire->getCardsForNextLevel();
  garage_test::setProgress(tire, cost - 1, 0);
  bar->refreshUpgradeBadges();
  EXPECT_FALSE(badgeShown(bar->tiresButton));
  garage_test::setProgress(tire, cost, 0);
  bar->refreshUpgradeBadges();
  EXPECT_TRUE(badgeShown(bar->tiresButton));
  EXPECT_FALSE(badgeShown(bar->enginesButton));
  // Plenty of cards do not light the badge once there is no further level: 100000 at the rarity's
  // top level leave it dark.
  garage_test::setProgress(tire, 100000, topLevelOfRarity(tire->rarity));
  bar->refreshUpgradeBadges();
  EXPECT_FALSE(badgeShown(bar->tiresButton));

  LibEngine* engine = library->getEngineList().front();
  garage_test::setProgress(engine, engine->getCardsForNextLevel(), 0);
  bar->refreshUpgradeBadges();
  EXPECT_TRUE(badgeShown(bar->enginesButton));
  EXPECT_FALSE(badgeShown(bar->tiresButton));

  // The body badge follows the workbench's chassis only.
  LibChassis* chassis = library->getChassisList().front();
  garage_test::setProgress(chassis, chassis->getCardsForNextLevel(), 0);
  bar->refreshUpgradeBadges();
  // The chassis can be upgraded, yet refreshUpgradeBadges() leaves the body tab alone; its badge
  // waits for refreshBodyBadge().
  EXPECT_FALSE(badgeShown(bar->bodyButton));
  bar->refreshBodyBadge(chassis);
  EXPECT_TRUE(badgeShown(bar->bodyButton));
  // The chassis loses its cards here, but its badge stays lit until refreshBodyBadge() looks
  // again, so a change to all parts needs both refreshes.
  garage_test::clearEveryPart();
  bar->refreshUpgradeBadges();
  EXPECT_TRUE(badgeShown(bar->bodyButton));  // untouched by the other two
  bar->refreshBodyBadge(chassis);
  EXPECT_FALSE(badgeShown(bar->bodyButton));
  garage_test::setProgress(chassis, chassis->getCardsForNextLevel(), 0);
  bar->refreshBodyBadge(chassis);
  // The badge was lit by the call before, so null has to put it out rather than leave it as it is.
  bar->refreshBodyBadge(nullptr);
  EXPECT_FALSE(badgeShown(bar->bodyButton));
}

TEST_F(PartsBarTest, EveryTabHasItsPictureIconAndBadge) {
  for (MenuItemButton* button : {bar->tiresButton, bar->enginesButton, bar->bodyButton}) {
    ASSERT_NE(button->image, nullptr);
    EXPECT_GT(button->getContentSize().width, 0);
    ASSERT_NE(bar->badgeOf(button), nullptr);
    EXPECT_FLOAT_EQ(static_cast<QZSprite*>(bar->badgeOf(button))->getScaleX(), 1.25f);
    EXPECT_EQ(button->getChildrenCount(), 4u);  // picture, focus frame, icon, badge
  }
}

}  // namespace
