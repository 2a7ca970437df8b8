/*
 * Builds and runs a scrolling two-column list of achievements with two buttons under it.
 * layoutScreen replaces the scroll view and the buttons, buildScreen fills them, and buildList
 * walks the table from the bottom row upwards and leaves the total height in contentHeight, from
 * which the container size and opening offset follow. Key navigation counts the other way, from
 * the top row down, through scrollIndex, and turns it into a scroll offset. The layout needs
 * mTabBar to exist, since list and buttons become its children.
 */
#include "menus/AchievementMenu.h"
#include "menus/MenuFade.h"

#include <algorithm>
#include <cstdio>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/ScrollViewEx.h"
#include "foundation/TextButton.h"
#include "gameplay/Achievement.h"
#include "gameplay/GameController.h"
#include "menus/HighscoreMenu.h"
#include "menus/MenuListSupport.h"
#include "menus/ReturnToMainMenu.h"

using namespace cocos2d;

namespace {

constexpr float kCellScale = 0.625f;
// A row's cells: the left column's x and the step to the right one, and the
// bottom row's y, in the list's own coordinates.
constexpr float kColumnStep = 350.0f;
constexpr float kLeftColumnX = -160.0f;
constexpr float kFirstRowY = -120.0f;
// The list's height reaches this far above the last row laid out.
constexpr float kTopMargin = 130.0f;
constexpr float kNavigationRowStep = 120.0f;
const ccColor3B kLockedCell{140, 140, 140};
const ccColor3B kLockedIcon{70, 70, 70};

// Scale that fits a label's drawn width into `room`, at most `cap`.
float fitScale(CCNode* text, float room, float cap) {
  // A missing or empty label has no width and takes the cap, which also avoids dividing by zero. A
  // label 500 wide in a room of 350 would need 0.7, so a cap of 0.45 wins.
  const float drawn = text ? text->getContentSize().width * text->getScale() : 0.0f;
  return drawn > 0 ? std::min(room / drawn, cap) : cap;
}

}  // namespace

// 1 step of 30 gives "3.3 %" and 2 of 3 gives "66 %", as whole percents are cut down, not rounded.
// A target of 0 or less counts as no progress.
std::string achievementPercentText(int steps, int target) {
  const float percent = target > 0 ? static_cast<float>(steps) * 100.0f / static_cast<float>(target) : 0.0f;
  char text[32];
  if (percent > 0.01f && percent < 10.0f) {
    std::snprintf(text, sizeof text, "%.1f %%", percent);
  } else {
    std::snprintf(text, sizeof text, "%d %%", static_cast<int>(percent));
  }
  return text;
}

AchievementMenu* AchievementMenu::create() {
  auto* menu = new AchievementMenu();
  if (!menu->init()) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

AchievementMenu::~AchievementMenu() = default;

bool AchievementMenu::init() {
  mFocus = kFocusContent;
  mScreenId = kScreenAchievements;
  // The pointers are cleared first because setTouchEnabled below tests scrollView, which is made
  // only by layoutScreen.
  contentHeight = 0;
  scrollIndex = 0;
  scrollView = nullptr;
  listMenu = nullptr;
  buttonsMenu = nullptr;
  if (!initMenu(nullptr, true)) return false;
  setKeypadEnabled(true);
  setTouchEnabled(true);
  schedule(schedule_selector(AchievementMenu::tick));
  return true;
}

void AchievementMenu::onScreenResize(const CCSize& size) {
  MainMenuLayer::onScreenResize(size);
  // Setting the title lays the screen out again while it is being built.
  if (mTabBar && !mBuilding) layoutScreen();
}

void AchievementMenu::layoutScreen() {
  const CCSize size = CCDirector::sharedDirector()->getWinSize();
  if (scrollView) scrollView->removeFromParentAndCleanup(true);
  // The height of 2000 is provisional; buildScreen sets the real one once the tab bar's scale is
  // known.
  scrollView = createMenuListView(kListWidth, 2000);
  if (!scrollView) return;
  scrollView->setBounceable(true);
  scrollView->setClippingToBounds(true);
  mTabBar->addChild(scrollView);
  if (buttonsMenu) buttonsMenu->removeFromParentAndCleanup(false);
  buttonsMenu = CCMenu::create();
  buttonsMenu->setPosition(CCPoint(0, 0));
  buttonsMenu->setAnchorPoint(CCPoint(0, 0));
  // Without this flag a resize raised by the title would start a second layout inside this one and
  // replace the views buildScreen is still filling.
  mBuilding = true;
  buildScreen(size.width, size.height);
  mBuilding = false;
  const float aspect = size.height > 0 ? size.width / size.height : 1.6f;
  // Windows narrower than 2.75 to 1 get extra height above the top row: an aspect of 1.6 adds 1.15
  // * 150 = 172.5.
  listMenu->setContentSize(CCSize(kListWidth, contentHeight + std::max(0.0f, 2.75f - aspect) * 150.0f));
  // Must come after the content size is set, since offsetInRange reads it. With 20 records
  // contentHeight is 1310, so the list asks for -970.
  scrollView->setContentOffset(offsetInRange(kStartOffset - contentHeight), false);
}

void AchievementMenu::buildScreen(float width, float height) {
  setTitleText(Localization::translate("ACHIEVEMENTS"));
  // The list menu has to exist before buildList, because addCell puts its cells straight into it.
  listMenu = CCMenu::create();
  listMenu->setPosition(CCPoint(0, 0));
  listMenu->setAnchorPoint(CCPoint(0, 0));
  scrollView->tapTarget = listMenu;

  MenuItemButton* back = createTextButton("button-bg-left", nullptr, Localization::translate("BACK"), this,
                                          menu_selector(AchievementMenu::onBack), 1.0f, kTextButtonCentre, 10, false,
                                          1.0f, 1.0f, 40);
  if (back) {
    back->setIcon("button-bg_focus", false);
    if (back->focusIcon) back->focusIcon->setScaleX(0.95f);
    back->setAnchorPoint(CCPoint(0.5f, 1.0f));
    back->setScale(0.8f);
    buttonsMenu->addChild(back);
  }
  // BACK takes the inherited shop tab slot, so kFocusShopTab means this button in the key
  // navigation below. HIGH SCORE takes the stage tab slot in the same way and is confirmed through
  // onStageTab.
  mShopTab = back;
  mShopTabTarget = this;
  mShopTabAction = menu_selector(AchievementMenu::onBack);

  MenuItemButton* scores =
      createTextButton("button-bg", "icon-moreapps-highscores", Localization::translate("HIGH SCORE"), this,
                       menu_selector(AchievementMenu::onHighScore), 1.0f, kTextButtonCentre | kTextButtonIconFree, 10,
                       false, 1.0f, 1.0f, 40);
  if (scores) {
    scores->setIcon("button-bg_focus", false);
    if (scores->focusIcon) scores->focusIcon->setScaleX(0.95f);
    scores->setAnchorPoint(CCPoint(0.5f, 1.0f));
    scores->setScale(0.8f);
    if (scores->iconSprite) {
      scores->iconSprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
      scores->iconSprite->setPosition(CCPoint(scores->getContentSize().width * 0.5f, 80));
      scores->iconSprite->setScale(0.4f);
    }
    scores->setVisible(true);
    buttonsMenu->addChild(scores);
  }
  mStageTab = scores;

  buildList();

  mTabBar->addChild(buttonsMenu);
  mTabBar->setPosition(CCPoint(width * 0.5f, height * 0.5f + 10));
  scrollView->setContainer(listMenu);

  // The views are children of the tab bar and are scaled with it, so window heights are divided by
  // its scale. A height of 640 at scale 0.8 gives a view of 680 - 10 = 670 placed at y 60.
  const float s = mTabBar->getScale() > 0 ? mTabBar->getScale() : 1.0f;
  scrollView->setViewSize(CCSize(kListWidth, 0.85f * height / s - 10));
  const float viewHeight = scrollView->getViewSize().height;
  scrollView->setPosition(CCPoint(0, 0.075f * height / s));
  // Half a view height below the scroll view's position; the buttons are anchored at their top
  // edge and hang down from here. In the same example that is 60 - 335 = -275.
  const float buttonsY = 0.075f * height / s - 0.5f * viewHeight;
  if (back) back->setPosition(CCPoint(-250, buttonsY));
  if (scores) scores->setPosition(CCPoint(275, buttonsY));
}

void AchievementMenu::buildList() {
  mFocus = kFocusContent;
  scrollIndex = 0;
  // The vector holds plain pointers to cells owned by the list menu, so those of the previous list
  // must go before new ones are added.
  cells.clear();
  if (!adFreeFlag) hideBanners();

  const int count = static_cast<int>(achievementTable.size());
  // An odd count leaves the first cell alone in the bottom row, so the top
  // row is always full; the higher id of a row sits on the left.
  int c = count % 2 == 0 ? 1 : 0;
  float y = kFirstRowY;
  // Four records start with c = 1 and land at (190, -120), (-160, -120), (190, 10) and (-160, 10).
  // y moves up after each left cell and ends at 140, making contentHeight 270.
  for (const auto& [number, record] : achievementTable) {
    addCell(record, CCPoint(kColumnStep * static_cast<float>(c % 2) + kLeftColumnX, y));
    if (c % 2 == 0) y += kRowStep;
    ++c;
  }
  contentHeight = y + kTopMargin;
}

CCPoint AchievementMenu::cellPosition(const CCPoint& listPoint) { return listPoint + kListOrigin; }

void AchievementMenu::addCell(const Achievement& record, const CCPoint& listPoint) {
  CCSprite* normal = CCSprite::create("achievement_menu_bg.png");
  CCSprite* selected = CCSprite::create("achievement_menu_bg.png");
  // A record whose background cannot be loaded leaves its place empty and is missing from cells,
  // so the navigation counts fewer cells than the table has records.
  if (!normal || !selected) return;
  CCMenuItemSprite* cell = CCMenuItemSprite::create(normal, selected);
  cell->setScale(kCellScale);
  cell->setPosition(cellPosition(listPoint));
  cell->setOpacity(230);
  if (!record.unlocked) cell->setColor(kLockedCell);
  listMenu->addChild(cell);
  cells.push_back(cell);

  const CCSize size = cell->getContentSize();
  // Shared by icon and progress text; the text is added later and so is drawn over the darkened
  // icon.
  CCPoint iconCentre(73, 0.48f * size.height + 3);
  if (CCSprite* icon = CCSprite::create(record.icon.c_str())) {
    icon->setPosition(iconCentre);
    icon->setScale(0.9f);
    if (!record.unlocked) icon->setColor(kLockedIcon);
    cell->addChild(icon);
  }
  if (!record.unlocked && record.countsSteps) {
    const std::string percent = achievementPercentText(record.steps, record.target);
    if (DynamicFont* text = DynamicFont::create(percent.c_str(), 44, kCCTextAlignmentCenter,
                                                kCCVerticalTextAlignmentCenter, CCSizeZero, false)) {
      text->setPosition(iconCentre);
      text->setScale(1.0f);
      cell->addChild(text);
    }
  }

  const bool hidden = record.secret && !record.unlocked;
  const std::string title = hidden ? Localization::translate("Secret Achievement") : record.title;
  DynamicFont* titleText = DynamicFont::create(title.c_str(), 34, kCCTextAlignmentCenter,
                                               kCCVerticalTextAlignmentCenter, CCSizeZero, false);
  // The title's font decides the limits for the description too; without a title label the global
  // setting stands in.
  bool systemFont = useSystemFont;
  if (titleText) {
    systemFont = titleText->usesSystemFont();
    const float cap = systemFont ? 0.6f : 0.45f;
    // The factor 2 is applied after the cap, so a short title in the game font ends at 0.9. In a
    // cell 600 wide the room is 262.5, and a title 750 wide gets 0.35 * 2 = 0.7.
    titleText->setScale(2.0f * fitScale(titleText, 0.7f * size.width * kCellScale, cap));
    titleText->setPosition(CCPoint(size.width / 2, 0.83f * size.height));
    cell->addChild(titleText);
  }

  const std::string description = hidden ? std::string("?") : record.description;
  // A system font wraps in half the width but may be scaled to 1.2 instead of 0.645, so both fonts
  // cover a similar part of the cell.
  const float k = systemFont ? 0.5f : 1.0f;
  if (DynamicFont* text = DynamicFont::create(description.c_str(), 28, kCCTextAlignmentCenter,
                                              kCCVerticalTextAlignmentCenter, CCSize(k * size.width, size.height),
                                              false)) {
    const float cap = systemFont ? 1.2f : 0.645f;
    text->setScale(fitScale(text, size.width * kCellScale, cap));
    text->setPosition(CCPoint(0.62f * size.width, size.height / 2));
    cell->addChild(text);
  }
}

void AchievementMenu::setTouchEnabled(bool enabled) {
  MainMenuLayer::setTouchEnabled(enabled);
  if (scrollView) scrollView->setTouchEnabled(enabled);
}

// Offset 0 shows the bottom of the list and the lowest offset its top: a view of 670 over a
// container of 1482.5 allows -812.5 to 0. A container shorter than the view would make the lower
// bound positive, so it is held at 0 to keep the clamp's bounds in order.
CCPoint AchievementMenu::offsetInRange(float y) const {
  const float viewHeight = scrollView ? scrollView->getViewSize().height : 0.0f;
  const float container = listMenu ? listMenu->getContentSize().height : 0.0f;
  const float lowest = viewHeight - container;
  return CCPoint(0, std::clamp(y, std::min(lowest, 0.0f), 0.0f));
}

CCPoint AchievementMenu::navigationOffset() const {
  const float viewHeight = scrollView ? scrollView->getViewSize().height : 0.0f;
  const float container = listMenu ? listMenu->getContentSize().height : 0.0f;
  // Both columns share a row, hence the division by 2. Index 0 is the top of the list, and index 4
  // in the example above gives -812.5 + 240 = -572.5.
  return offsetInRange(viewHeight - container + static_cast<float>(scrollIndex / 2) * kNavigationRowStep);
}

void AchievementMenu::scrollToIndex() {
  if (scrollView) scrollView->setContentOffset(navigationOffset(), true);
}

void AchievementMenu::focusContentItem(int previousFocus) {
  // Up from the buttons comes back into the list at its bottom row.
  if (previousFocus != kFocusShopTab && previousFocus != kFocusStageTab) return;
  const int n = static_cast<int>(cells.size());
  // Lists of one cell or none would go negative here, so they start at 0.
  scrollIndex = std::max(0, n - 2);
  scrollToIndex();
}

void AchievementMenu::updateContentNavigation() {
  const int n = static_cast<int>(cells.size());
  // While a button has the focus the index waits just past the list. With 20 cells that is 21, and
  // Up then gives min(21, 20) - 2 = 18, the bottom row.
  if (mFocus == kFocusShopTab || mFocus == kFocusStageTab) scrollIndex = n + 1;
  // Taken after the reset above, so that parking the index does not start a scroll by itself.
  const int before = scrollIndex;
  if (consumeNavKey(kInputUp)) scrollIndex = std::min(scrollIndex, n) - 2;
  if (consumeNavKey(kInputDown)) scrollIndex += 2;
  if (scrollIndex < 0) scrollIndex = 0;
  if (scrollIndex > n + 1) {
    // Down past the last row leaves the list for BACK.
    scrollIndex = n + 1;
    mFocus = kFocusShopTab;
  }
  if (scrollIndex != before) scrollToIndex();
}

void AchievementMenu::keyBackClicked() {
  // Ignored until the opening transition is over. The BACK button comes through here as well and
  // obeys the same rule.
  if (!mTransitionDone) return;
  playMenuClick();
  releaseMenuScenes();
  returnToMainMenu();
  // With the keypad off, a second press of the back key cannot start the return again.
  setKeypadEnabled(false);
}

void AchievementMenu::onBack(CCObject*) { keyBackClicked(); }

void AchievementMenu::onStageTab(CCObject* sender) { onHighScore(sender); }

void AchievementMenu::onHighScore(CCObject*) {
  HighscoreMenu* scores = HighscoreMenu::create();
  // If the records screen cannot be made, the player hears the click and stays here.
  if (!scores) {
    playMenuClick();
    return;
  }
  CCScene* scene = CCScene::create();
  scene->addChild(scores);
  switchScene(CCTransitionFade::create(kMenuFadeSeconds, scene));
}

// Scheduled by init without an interval, so a request is looked at on every frame while the menu
// runs.
void AchievementMenu::tick(float) {
  // The language screen and the way back to the tabs; the base keeps the rest.
  if (mRequestedMenu == kMenuRequestLanguage || mRequestedMenu == kMenuRequestMainMenu) runRequestedMenu();
}
