/*
 * Rolls the lines of credits.txt endlessly through a clipped view and counts the time spent here
 * toward an achievement. init sets up only the frame of the screen; the labels and BACK come from
 * buildCredits, which onScreenResize calls once the tab bar and title menu exist, so a resize
 * starts the roll afresh. update and the mouse wheel both move the lines through rollCredits,
 * which wraps them by totalHeight and the view's height. The screen is left through
 * keyBackClicked, which chooses by returnTarget, or through a request that update finds in
 * mRequestedMenu.
 */
#include "menus/MenuAbout.h"
#include "menus/MenuFade.h"

#include <cstdlib>
#include <cstring>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/ScrollViewEx.h"
#include "foundation/TextButton.h"
#include "gameplay/AchievementReports.h"
#include "gameplay/GameController.h"
#include "gameplay/GameLayer.h"
#include "menus/CreditsText.h"
#include "menus/LanguageMenu.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/MainMenuSelectStageLayer.h"
#include "menus/MainMenuUpgradeCarLayer.h"
#include "menus/ReturnToMainMenu.h"
#include "world/AchievementIds.h"

using namespace cocos2d;

// Kept outside the screen object so the count survives leaving and reopening it.
float aboutScreenSeconds = 0.0f;

namespace {
constexpr float kViewWidth = 800.0f;
constexpr float kLineX = -330.0f;
constexpr float kFirstLineY = -45.0f;

// getFileData hands over an array the caller must free, so it is deleted once the lines are split
// off; the lines must hold their own text.
std::vector<CreditsLine> readCredits() {
  unsigned long size = 0;
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  const std::string path = files->fullPathForFilename("credits.txt");
  unsigned char* bytes = files->getFileData(path.c_str(), "rb", &size);
  if (!bytes) {
    CCLog("credits.txt could not be read; the roll stays empty");
    return {};
  }
  std::vector<CreditsLine> lines = splitCreditsLines(reinterpret_cast<const char*>(bytes), size);
  delete[] bytes;
  return lines;
}
}  // namespace

MenuAbout* MenuAbout::create() {
  auto* screen = new MenuAbout();
  if (!screen->init()) {
    delete screen;
    return nullptr;
  }
  screen->autorelease();
  return screen;
}

MenuAbout::~MenuAbout() = default;

bool MenuAbout::init() {
  mScreenId = kScreenAbout;
  mFocus = kFocusShopTab;
  if (!initMenu(nullptr, false)) return false;
  if (mFullScreenButton) mFullScreenButton->setPosition(CCPoint(0, 0));
  setKeypadEnabled(true);
  setTitleText(Localization::translate("ABOUT"));
  setTouchEnabled(true);
  scheduleUpdate();
  return true;
}

void MenuAbout::onScreenResize(const CCSize& size) {
  MainMenuLayer::onScreenResize(size);
  // The base lays out once while it is still being built.
  if (mTabBar && mTitleMenu) buildCredits();
}

// Builds the roll and BACK from nothing each time. The label pointers and the height sum are
// cleared first, because the old labels go away with the old scroll view and the sum would
// otherwise grow with every layout.
void MenuAbout::buildCredits() {
  lines.clear();
  totalHeight = 0;
  if (scrollView) scrollView->removeFromParentAndCleanup(true);
  scrollView = nullptr;
  container = nullptr;
  if (menu) menu->removeFromParentAndCleanup(false);
  menu = CCMenu::create();
  menu->setPosition(CCPoint(0, 0));
  menu->setAnchorPoint(CCPoint(0, 0));

  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  scrollView = ScrollViewEx::create(CCSize(kViewWidth, 0.7f * win.height), true);
  if (scrollView) {
    scrollView->setDirection(extension::kCCScrollViewDirectionVertical);
    scrollView->setViewSize(CCSize(kViewWidth, win.height - 120));
    scrollView->setAnchorPoint(CCPoint(0.5f, 0.5f));
    scrollView->setClippingToBounds(true);
    scrollView->scrollbarVisible = false;
    scrollView->setTouchEnabled(false);  // the roll moves by itself
    // The wheel winds it on or back, as a drag would move a list.
    scrollView->wheelMove = [this](float dy) { rollCredits(dy); };
    mTabBar->addChild(scrollView);
    container = CCNode::create();
    container->setAnchorPoint(CCPoint(0, 0));
    scrollView->setContainer(container);
    // Lines are placed from the view's middle.
    container->setPosition(CCPoint(kViewWidth / 2, 0));

    // Rows run downward from the top: -45, -105, -165 and so on, so three lines give a totalHeight
    // of 180.
    float y = kFirstLineY;
    for (const CreditsLine& line : readCredits()) {
      const float base = line.web ? 0.75f : 1.0f;
      DynamicFont* label = DynamicFont::create(line.text.c_str(), 40, kCCTextAlignmentCenter,
                                               kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
      if (label) {
        // A system-font line starts at the roll's left edge like the game font's.
        if (label->systemLabel) label->systemLabel->setHorizontalAlignment(kCCTextAlignmentLeft);
        label->setAnchorPoint(CCPoint(0, 0.5f));
        label->setScale(0.8f * base);
        // This x holds only until the first rollCredits call, which sets kLineX; change the
        // lasting left edge there.
        label->setPosition(CCPoint(-290, y));
        container->addChild(label);
        lines.push_back(label);
      }
      // The row is counted even when its label could not be made, which leaves a blank row and
      // keeps the spacing even.
      y -= kLineStep;
      totalHeight += kLineStep;
    }
  }

  MenuItemButton* back = createTextButton("button-bg-left", nullptr, Localization::translate("BACK"), this,
                                          menu_selector(MenuAbout::onBack), 1.0f, kTextButtonCentre, 10, false, 1.0f,
                                          1.0f, 40);
  if (back) {
    back->setIcon("button-bg_focus", false);
    if (back->focusIcon) back->focusIcon->setScaleX(0.95f);
    back->setAnchorPoint(CCPoint(0.5f, 1.0f));
    back->setScale(0.8f);
    menu->addChild(back);
  }
  // BACK takes the place of the shop tab, so the base's key navigation highlights it and confirms
  // it through this target and action. It must be set again on each build, since the former button
  // left with the former menu.
  mShopTab = back;
  mShopTabTarget = this;
  mShopTabAction = menu_selector(MenuAbout::onBack);
  mTabBar->addChild(menu);

  mTabBar->setPosition(CCPoint(win.width / 2, win.height / 2 + 10));
  // Children of the tab bar are scaled by c, so screen shares are divided by it. With a window
  // height of 480 and c = 2 the view is 0.85 * 480 / 2 - 10 = 194 units high. This replaces the
  // sizes given to the view above.
  const float c = mTabBar->getScale() > 0 ? mTabBar->getScale() : 1.0f;
  if (scrollView) {
    scrollView->setViewSize(CCSize(kViewWidth, 0.85f * win.height / c - 10));
    scrollView->setPosition(CCPoint(0, 0.075f * win.height / c));
  }
  const float viewHeight = scrollView ? scrollView->getViewSize().height : 0.0f;
  if (back) back->setPosition(CCPoint(-250, 0.075f * win.height / c - viewHeight / 2));
}

void MenuAbout::update(float dt) {
  aboutScreenSeconds += dt;
  // Starting again from zero means a further 145 seconds reports the achievement once more.
  if (aboutScreenSeconds > kAchievementSeconds) {
    unlockAchievement(AchievementIds::WATCH_CREDITS);
    aboutScreenSeconds = 0;
  }
  rollCredits(kRollSpeed * dt);

  switch (mRequestedMenu) {
    case kMenuRequestLanguage: {
      mRequestedMenu = kMenuRequestNone;
      CCScene* next = LanguageMenu::scene(returnTarget);
      // Without a scene the screen simply stays, its input still on, because nothing has been
      // switched off yet.
      if (!next) break;
      menuTouchEnabled = false;
      if (currentGameLayer) {
        currentGameLayer->gasPressed = false;
        currentGameLayer->brakePressed = false;
      }
      // Clears waiting key presses so that one made here does not act on the next screen.
      std::memset(pendingNavKeys, 0, sizeof(pendingNavKeys));
      CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(kMenuFadeSeconds, next));
      break;
    }
    case kMenuRequestMainMenu:
      mRequestedMenu = kMenuRequestNone;
      returnToMainMenu();
      break;
    default:
      break;
  }
}

// Keeps the lines on a ring of totalHeight plus one view height, so a view's height of empty space
// follows the last line. With 10 lines and a view of 480 the ring is 1080: a line reaching 601
// moves to -479.
void MenuAbout::rollCredits(float dy) {
  const float viewHeight = scrollView ? scrollView->getViewSize().height : 0.0f;
  const float loop = totalHeight + viewHeight;
  for (CCNode* line : lines) {
    float y = line->getPositionY() + dy;
    // Past the top of the roll a line comes in again from below the view;
    // rolled back past the bottom, it waits above the view instead.
    if (loop > 0) {
      while (y > totalHeight) y -= loop;
      while (dy < 0 && y <= -viewHeight) y += loop;
    }
    line->setPosition(CCPoint(kLineX, y));
  }
}

void MenuAbout::onBack(CCObject*) { keyBackClicked(); }

void MenuAbout::keyBackClicked() {
  // The keypad goes off at the end of this method, so a second press during the fade does nothing.
  // The BACK button comes through here too and is held off the same way.
  if (!isKeypadEnabled()) return;
  playMenuClick();
  CCScene* tab = nullptr;
  switch (returnTarget) {
    case 0: tab = MainMenuSelectCarLayer::scene(); break;
    case 1: tab = MainMenuSelectStageLayer::scene(0); break;
    case 2: tab = MainMenuUpgradeCarLayer::scene(); break;
    default: returnToMainMenu(); break;
  }
  if (tab) switchScene(CCTransitionFade::create(kMenuFadeSeconds, tab));
  setKeypadEnabled(false);
}

// The base calls this only while the focus is on the content. If Up and Down are both waiting,
// Down is read last and wins.
void MenuAbout::updateContentNavigation() {
  if (takeNavKey(kInputUp) && mFullScreenButton) mFocus = kFocusFullScreen;
  if (takeNavKey(kInputDown)) mFocus = kFocusShopTab;
  if (takeNavKey(kInputSelect)) keyBackClicked();
}
