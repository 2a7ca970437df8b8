/*
 * Builds and runs what the menu screens have in common. initMenu creates the shared nodes, has
 * onScreenResize place them and schedules tick, which polls for purchases, follows the keyboard
 * focus and refreshes icons and counts. The coin, gem and booster handlers change no scene
 * themselves: they leave a request in mRequestedMenu and a page in mShopTarget, while the scores
 * button replaces the scene directly. A popup or dialog turns touch off when it opens, and the
 * handler that closes it must turn touch on again unless the screen is about to be left.
 */
#include "menus/MainMenuLayer.h"
#include "menus/MenuFade.h"

#include "foundation/AppServices.h"
#include "foundation/ClickSound.h"
#include "foundation/DeviceFamily.h"
#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MessageBox.h"
#include "foundation/QZSprite.h"
#include "foundation/RemoteTunables.h"
#include "foundation/SaveFile.h"
#include "foundation/Toaster.h"
#include "menus/ShopItems.h"
#include "foundation/ValueDisplays.h"
#include "gameplay/GameController.h"
#include "menus/InAppNitroMenuButton.h"
#include "menus/AchievementMenu.h"
#include "menus/MenuScreenFactories.h"
#include "menus/NewSettingsMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

using namespace cocos2d;

// Keeps this starting value until a main tab has finished its entry transition.
int lastMainMenuTab = kScreenVehicleTab;
// Cleared by switchScene, set again once the next layer's transition has finished, and kept in
// step with the layer's touch by setTouchEnabled.
bool menuTouchEnabled = false;
bool unlockPromptRequested = false;
bool stageUnlockPromptRequested = false;

namespace {
constexpr float kCounterItemWidth = 300.0f;
constexpr float kCounterItemHeight = 38.4f;
constexpr int kPollEveryFrames = 60;
// Together with the 60-frame period this makes the first poll fall on frame count 60: 0 is a
// multiple of 60 but not above 20.
constexpr int kFirstPollAfterFrames = 20;
constexpr float kToggleScale = 0.75f;  // the full-screen and merchandise toggles
constexpr float kTitleSlotStep = 70.0f;  // from one title-bar button to the next

// The run's pedals are cleared by the run itself when it ends; the menus
// drop the one-shot navigation flags so no key carries over.
void clearRunInput() {
  std::memset(pendingNavKeys, 0, sizeof(pendingNavKeys));
}
}  // namespace

void playMenuClick() { playClickSound(); }

// Both limits are exclusive: with adsPerDay at 5, the fifth video is still offered while the count
// is 4, and none once it is 5.
bool videoAllowanceLeft() { return adsWatchedToday < adsPerDay && videosWatchedSinceStart < adsPerSession; }

int menuRemoteInt(const char* key, int defaultValue) { return appRemoteInt(key, defaultValue); }

std::string menuRemoteString(const char* key, const std::string& defaultValue) {
  return appRemoteString(key, defaultValue);
}

// Input is shut off before the replacement, so key navigation does not act on a screen that is on
// its way out, and keys already pressed do not reach the next one.
void switchScene(CCScene* scene) {
  menuTouchEnabled = false;
  clearRunInput();
  CCDirector::sharedDirector()->replaceScene(scene);
}

MainMenuLayer::MainMenuLayer() = default;
// The two chests and the toaster are retained by this layer and so are released here; the nodes
// added as children go with the node tree.
MainMenuLayer::~MainMenuLayer() {
  CC_SAFE_RELEASE(mPendingChest);
  CC_SAFE_RELEASE(mDailyChest);
  if (mToaster) {
    // A toast still on screen must not call back into a layer that is gone.
    mToaster->owner = nullptr;
    mToaster->release();
  }
}

float MainMenuLayer::titleButtonScale() { return getDeviceFamily() == kDeviceFamilyConsole ? 0.4f : 0.5f; }

// Returns false only when the base layer fails. A background, counter or label that could not be
// created stays null, and the layout code checks for that. The members are reset first because the
// layout and tick code takes null to mean "not built".
bool MainMenuLayer::initMenu(const char* backgroundName, bool showGems) {
  if (!CCLayer::init()) return false;
  mChestMenu = nullptr;
  mChestDim = nullptr;
  mChestHidBanners = false;
  mCounterMenu = nullptr;
  mCoinButton = nullptr;
  mTransitionDone = false;
  mFrameCounter = 0;
  mModal = nullptr;
  mStepCooldown = 0.0f;
  mStepRepeats = 0;
  mVideoButton = nullptr;
  mVideoButtonWaitsForVideo = false;
  // No shop page chosen yet; the coin counter sets 0, the gem counter and the booster dialog's gem
  // shortage set 1.
  mShopTarget = -1;
  // Lets the Back key arrive in keyBackClicked, which a screen overrides to leave or close
  // something.
  setKeypadEnabled(true);
  // The background reaches into the bars of a window outside the aspect clamp.
  setFillsWindow(true);

  mWinSize = CCDirector::sharedDirector()->getWinSize();
  // The fallback avoids dividing by a zero height. A window of 960 by 640 gives 1.5; the ratio
  // sizes the title and selects the side margins in onScreenResize.
  mAspectRatio = mWinSize.height > 0 ? mWinSize.width / mWinSize.height : 1.7f;

  mBackground = QZSprite::create(backgroundName ? backgroundName : "menu-bg");
  if (mBackground) addChild(mBackground, -1);
  mTitleBar = QZSprite::create("menu-titlebar");
  if (mTitleBar) {
    mTitleBar->setAnchorPoint(CCPoint(0.5f, 1.0f));
    mTitleBar->setVisible(false);
    addChild(mTitleBar, -1);
  }

  mCounterMenu = CCMenu::create();
  mCounterMenu->setPosition(CCPoint(0, 0));
  addChild(mCounterMenu);
  // An item without art of its own: it takes the taps for the counter, which is a separate node
  // that onScreenResize puts at the same point.
  mCoinButton = CCMenuItem::create(this, menu_selector(MainMenuLayer::onCoinCounterTapped));
  mCoinButton->setContentSize(CCSize(kCounterItemWidth, kCounterItemHeight));
  mCounterMenu->addChild(mCoinButton);
  mCoinCounter = UIDisplayValueNode::create("coin-icon", &totalCoins);
  if (mCoinCounter) addChild(mCoinCounter);

  mGemButton = nullptr;
  mGemCounter = nullptr;
  if (showGems) {
    mGemButton = CCMenuItem::create(this, menu_selector(MainMenuLayer::onGemCounterTapped));
    mGemButton->setContentSize(CCSize(kCounterItemWidth, kCounterItemHeight));
    mCounterMenu->addChild(mGemButton);
    // Two counters share the height of the title bar, one above the other, so both shrink; a coin
    // counter alone keeps its full size.
    if (mCoinCounter) mCoinCounter->setScale(0.8f);
    mGemCounter = UIDisplayValueNode::create("diamond", &totalGems);
    if (mGemCounter) {
      mGemCounter->setScale(0.8f);
      addChild(mGemCounter);
    }
  }

  mTitleLabel = DynamicFont::create("", 48, kCCTextAlignmentRight, kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  if (mTitleLabel) {
    mTitleLabel->setAnchorPoint(CCPoint(1.0f, 0.5f));
    // Wider windows get a larger title: a ratio of 1.5 gives 0.33, a ratio of 2 gives 0.44.
    mTitleLabel->setScale(mAspectRatio * 0.22f);
    mTitleLabel->setVisible(false);
    addChild(mTitleLabel);
  }

  mTitleMenu = CCMenu::create();
  mTitleMenu->setAnchorPoint(CCPoint(0.5f, 0.5f));
  addChild(mTitleMenu, 3);

  mSettingsButton = nullptr;
  mMerchandiseButton = nullptr;
  mShopTab = nullptr;
  mStageTab = nullptr;
  mVehicleTab = nullptr;
  mTuneTab = nullptr;
  // Tests one bit of the mode, so the default 1 shows no button (1 & 4 is 0), while 4 or 5 does.
  // An empty address also leaves it out.
  if (getDeviceFamily() != kDeviceFamilyConsole && (menuRemoteInt("merchandise_button_mode", 1) & 4) &&
      !merchandiseAddress().empty())
    createMerchandiseButton();
  createFullScreenButton();

  mTabBar = CCNode::create();
  mTabBar->setAnchorPoint(CCPoint(0.5f, 0.0f));
  addChild(mTabBar, 2);

  // This is a virtual call: a screen's override runs here, possibly before that screen has built
  // its own nodes, so overrides must cope with members that are still null.
  onScreenResize(mWinSize);
  schedule(schedule_selector(MainMenuLayer::tick));
  return true;
}

// The caller still has to place the button and add it to the title menu. The full-screen and
// merchandise toggles replace the scale set here with their own.
MenuItemButton* MainMenuLayer::makeTitleButton(const char* sprite, const char* focusSprite, SEL_MenuHandler action) {
  MenuItemButton* button = MenuItemButton::create(sprite, this, action);
  button->setIcon(focusSprite, false);
  button->setAnchorPoint(CCPoint(0.5f, 0.5f));
  button->setScale(titleButtonScale());
  return button;
}

// May be called repeatedly: the old pair is removed first, so the title menu does not collect
// duplicates. Settings sits at the menu's origin and scores one 70-unit slot to its left.
void MainMenuLayer::createSettingsButtons() {
  if (mSettingsButton) {
    mSettingsButton->removeFromParentAndCleanup(true);
    mSettingsButton = nullptr;
  }
  if (mScoresButton) {
    mScoresButton->removeFromParentAndCleanup(true);
    mScoresButton = nullptr;
  }
  mSettingsButton = makeTitleButton("button-settings", "button-settings_focus", menu_selector(MainMenuLayer::onSettingsButton));
  mSettingsButton->setPosition(CCPoint(0, 0));
  if (CCSprite* notification = QZSprite::create("icon-notification-green")) {
    notification->setScale(0.5f);
    notification->setPosition(CCPoint(10, 60));
    notification->setVisible(false);
    mSettingsButton->addChild(notification);
  }
  mTitleMenu->addChild(mSettingsButton, 1);

  mScoresButton = makeTitleButton("icon-moreapps-highscores", "icon-highscores-focus", menu_selector(MainMenuLayer::onScoresButton));
  mScoresButton->setPosition(CCPoint(-70, 0));
  mTitleMenu->addChild(mScoresButton, 0);
  // The title ends at the left edge of these buttons, so it has to be placed again after they
  // change.
  layoutTitleLabel();
}

void MainMenuLayer::createFullScreenButton() {
  if (getDeviceFamily() != kDeviceFamilyDesktop) return;
  if (mFullScreenButton) {
    mFullScreenButton->removeFromParentAndCleanup(true);
    mFullScreenButton = nullptr;
  }
  // Records the state the art was chosen for. The tick compares it with the real window state and
  // builds the button anew when they differ.
  mFullScreenShown = isFullScreen();
  mFullScreenButton = makeTitleButton(mFullScreenShown ? "button-fullscreen-minimize" : "button-fullscreen-maximize",
                                      "button-circle_focus", menu_selector(MainMenuLayer::onFullScreenButton));
  mFullScreenButton->setPosition(CCPoint(-135, 0));
  // The toggles' art is two thirds of the other title buttons' canvas, so at
  // 0.75 they come out as large as those at 0.5.
  mFullScreenButton->setScale(kToggleScale);
  mTitleMenu->addChild(mFullScreenButton, 1);
  layoutTitleLabel();
}

void MainMenuLayer::createMerchandiseButton() {
  if (mMerchandiseButton) {
    mMerchandiseButton->removeFromParentAndCleanup(true);
    mMerchandiseButton = nullptr;
  }
  mMerchandiseButton = makeTitleButton("button-merchandise", "button-circle_focus", menu_selector(MainMenuLayer::onMerchandiseButton));
  mMerchandiseButton->setPosition(CCPoint(-65, 0));
  mMerchandiseButton->setScale(kToggleScale);
  mTitleMenu->addChild(mMerchandiseButton, 1);
}

void MainMenuLayer::onEnterTransitionDidFinish() {
  CCLayer::onEnterTransitionDidFinish();
  mTransitionDone = true;
  menuTouchEnabled = true;
  // A main tab on screen is the one the run's exit comes back to.
  if (isTabRequest(mScreenId)) lastMainMenuTab = mScreenId;
}

// Also serves as the general "lay out again" call, from initMenu and setTitleText, so it must give
// the same result when run twice with one size.
void MainMenuLayer::onScreenResize(const CCSize& winSize) {
  CCLayer::onScreenResize(winSize);
  mWinSize = winSize;
  const float w = winSize.width;
  const float h = winSize.height;
  const float y = h - 33;
  const bool console = getDeviceFamily() == kDeviceFamilyConsole;

  if (mBackground) {
    // Beyond the aspect clamp the bars show the background too.
    const CCRect window = windowArea();
    mBackground->setPosition(CCPoint(window.getMidX(), window.getMidY()));
    stretchToCover(mBackground, window.size);
  }
  if (mTitleBar) {
    mTitleBar->setPosition(CCPoint(w / 2, h));
    mTitleBar->setScaleX(w / 64);
  }

  CCPoint coin(console ? 40.0f : 30.0f, y);
  CCPoint gem;
  // With gems the two counters straddle the bar's centre line: at a height of 640, y is 607, the
  // coins sit at 622 and the gems at 590.
  if (mGemCounter) {
    const float x = console ? 40.0f : (mAspectRatio > 2 ? 60.0f : 20.0f);
    coin = CCPoint(x, y + 15);
    gem = CCPoint(x, y - 17);
    mGemCounter->setPosition(gem);
  }
  if (mCoinCounter) mCoinCounter->setPosition(coin);
  if (mCoinButton) mCoinButton->setPosition(coin);
  if (mGemButton) mGemButton->setPosition(gem);

  // The menu's origin lies near the right edge and its buttons have x of 0 or less, so the row
  // grows to the left.
  if (mTitleMenu) {
    const float x = console ? w - 45 : (mAspectRatio > 2 ? w - 75 : w - 35);
    mTitleMenu->setPosition(CCPoint(x, y));
  }
  // Reads the title menu's position, so it has to follow the move above.
  layoutTitleLabel();
  layoutTabBar();
  layoutVideoButton();
  layoutBoosterButton();
}

void MainMenuLayer::tick(float dt) {
  // 15 to 19 are the tab-bar codes from the SHOP tab to START. A focus elsewhere leaves the
  // remembered one alone, so the bar can be re-entered where it was left.
  if (mFocus >= 15 && mFocus <= 19) mLastTabFocus = mFocus;
  if (getDeviceFamily() == kDeviceFamilyDesktop && isFullScreen() != mFullScreenShown)
    createFullScreenButton();
  // Polls once every 60 frames, about once a second at 60 frames per second, rather than on every
  // tick.
  if (mFrameCounter > kFirstPollAfterFrames && mFrameCounter % kPollEveryFrames == 0) {
    if (AppServices* app = appServices()) app->showPurchaseRewardMessage();
    showPurchaseReward();
  }
  ++mFrameCounter;
  showVideoButtonWhenReady();
  if (keyboardPresent) {
    updateNavigation();
    // A screen that steers its own focus ends the tick here whenever a keyboard is present, so the
    // refreshes at the end do not run for it either.
    if (mCustomNavigation) return;
    // Runs after the key navigation, so a pressed item overrides a key move, and before the
    // highlights, so the frame follows within the same tick.
    takeFocusFromPressedItem();
    syncFocusHighlights();
    if (mFullScreenButton) mFullScreenButton->setFocusVisible(!mModal && mFocus == kFocusFullScreen);
    if (mStepCooldown > 0) mStepCooldown -= dt;
  }
  refreshStageCircle();
  refreshVehicleTabIcon();
  refreshBoosterCount();
}

void MainMenuLayer::refreshBoosterCount() {
  // Boosters bought or spent elsewhere (a run, the garage) show here too.
  if (mBoosterButton) mBoosterButton->refreshCount();
}

void MainMenuLayer::takeFocusFromPressedItem() {
  const std::pair<CCMenuItem*, int> items[] = {
      {mSettingsButton, kFocusSettings}, {mVideoButton, kFocusVideo},     {mExtraTitleItem, kFocusExtra},
      {mShopTab, kFocusShopTab},         {mStageTab, kFocusStageTab},     {mVehicleTab, kFocusVehicleTab},
      {mFullScreenButton, kFocusFullScreen},
  };
  for (const auto& [item, code] : items)
    if (item && item->isSelected()) mFocus = code;
}

void MainMenuLayer::onMenuShown() {
  clearRunInput();
  mChestsHeldBack = false;
  // Replacing a scene cleans up the old one, which unschedules its selectors, so a cached screen
  // needs its tick back. If the tick is still scheduled, cocos2d keeps the one timer and only
  // updates its interval.
  schedule(schedule_selector(MainMenuLayer::tick));
  if (keyboardPresent) updateNavigation();
  refreshStageCircle();
  refreshVehicleTabIcon();
  refreshBoosterCount();
}

// A CCMenu registers for touches itself, so switching only the layer would leave its buttons
// working. A screen with further menus has to extend this, as LanguageMenu does.
void MainMenuLayer::setTouchEnabled(bool enabled) {
  menuTouchEnabled = enabled;
  CCLayer::setTouchEnabled(enabled);
  if (mTitleMenu) mTitleMenu->setTouchEnabled(enabled);
  if (mCounterMenu) mCounterMenu->setTouchEnabled(enabled);
  if (mChestMenu) mChestMenu->setTouchEnabled(enabled);
}

// Null and the empty string both clear and hide the title.
void MainMenuLayer::setTitleText(const char* text) {
  if (!mTitleLabel) return;
  mTitleLabel->setString(text ? text : "");
  // A screen that names itself shows its name.
  mTitleLabel->setVisible(text && *text);
  // Runs the whole virtual layout, so a screen's own onScreenResize is triggered by a title change
  // as well.
  onScreenResize(mWinSize);
}

void MainMenuLayer::layoutTitleLabel() {
  if (!mTitleLabel) return;
  const float w = mWinSize.width;
  // Used only when no shown button reaches left of the menu's origin. Otherwise the title ends 10
  // units before the buttons: with the menu at 925 and a left edge of -102, x is 813. The label is
  // anchored at its right end, so long titles grow leftwards.
  float x = getDeviceFamily() == kDeviceFamilyConsole ? w - 85 : (mFullScreenButton ? w - 135 : w - 75);
  // The title ends where the title-bar buttons begin, whichever are built.
  if (const float left = titleButtonsLeftEdge(); mTitleMenu && left < 0) x = mTitleMenu->getPositionX() + left - 10;
  mTitleLabel->setPosition(CCPoint(x, mWinSize.height - 33));
}

// Takes centre minus half the scaled width, which relies on centre anchors: a 128-wide button at
// scale 0.5 and x -70 reaches to -102. Hidden items do not count, and starting from 0 means the
// result is never positive.
float MainMenuLayer::titleButtonsLeftEdge() const {
  float left = 0;
  CCArray* items = mTitleMenu ? mTitleMenu->getChildren() : nullptr;
  for (unsigned i = 0; items && i < items->count(); ++i) {
    auto* item = static_cast<CCNode*>(items->objectAtIndex(i));
    if (!item->isVisible()) continue;
    const float halfWidth = item->getContentSize().width * std::fabs(item->getScaleX()) * 0.5f;
    left = std::min(left, item->getPositionX() - halfWidth);
  }
  return left;
}

void MainMenuLayer::onCoinCounterTapped(CCObject*) {
  playMenuClick();
  mShopTarget = 0;
  mRequestedMenu = kMenuRequestShop;
}

void MainMenuLayer::onGemCounterTapped(CCObject*) {
  playMenuClick();
  mShopTarget = 1;
  mRequestedMenu = kMenuRequestShop;
}

// Works as a toggle. An open message box is closed first, without a click and without opening the
// settings; an open settings popup is closed; otherwise a new one is created.
void MainMenuLayer::onSettingsButton(CCObject*) {
  if (mModal) {
    closePopups();
    return;
  }
  playMenuClick();
  if (mSettingsPopup) {
    closePopups();
    return;
  }
  // Touch goes off only for a pop-up that exists: nothing else would turn it on again.
  mSettingsPopup = NewSettingsMenu::create();
  if (!mSettingsPopup) return;
  addChild(mSettingsPopup, 10);
  setTouchEnabled(false);
}

// Touch comes back only when something was really closed, so calling this with nothing open does
// not unlock a screen that the booster dialog has locked.
void MainMenuLayer::closePopups() {
  if (mSettingsPopup) {
    mSettingsPopup->removeFromParentAndCleanup(true);
    mSettingsPopup = nullptr;
    setTouchEnabled(true);
  }
  if (mModal) {
    mModal->removeFromParentAndCleanup(true);
    mModal = nullptr;
    setTouchEnabled(true);
  }
}

void MainMenuLayer::onScoresButton(CCObject*) {
  // A request still waiting would otherwise start a second scene change on top of this one. It is
  // dropped even if the menu below cannot be created.
  mRequestedMenu = kMenuRequestNone;
  AchievementMenu* menu = AchievementMenu::create();
  if (!menu) {
    playMenuClick();
    return;
  }
  CCScene* scene = CCScene::create();
  scene->addChild(menu);
  CCDirector::sharedDirector()->replaceScene(CCTransitionFade::create(kMenuFadeSeconds, scene));
}

void MainMenuLayer::onMerchandiseButton(CCObject*) {
  // Read again at the tap; an empty address makes the tap do nothing.
  const std::string address = merchandiseAddress();
  if (!address.empty()) openUrl(address);
}

void MainMenuLayer::onFullScreenButton(CCObject*) {
  playMenuClick();
  // The button keeps its art here; the tick notices the changed window state and swaps it.
  runOnUIThread([] { toggleFullScreen(); });
}

// Only the button captions are translated here. Title and text are handed on as given, so they
// must arrive in the player's language; the gem box below works the same way.
UIMessageBox* MainMenuLayer::showNotEnoughCoins(const char* title, const char* text, CCObject* target,
                                                SEL_CallFuncO buyAction, SEL_CallFuncO cancelAction) {
  return UIMessageBox::create(title, text, nullptr, "icon-morecoins", Localization::translate("GET COINS"), target,
                              buyAction, "icon-discard", Localization::translate("CANCEL"), target, cancelAction, 1.0f,
                              false);
}

UIMessageBox* MainMenuLayer::showNotEnoughGems(const char* title, const char* text, CCObject* target,
                                               SEL_CallFuncO buyAction, SEL_CallFuncO cancelAction) {
  return UIMessageBox::create(title, text, nullptr, "diamond", Localization::translate("GET GEMS"), target, buyAction,
                              "icon-discard", Localization::translate("CANCEL"), target, cancelAction, 1.0f, false);
}

// Needs the title menu, so it must come after initMenu. The slot depends on the standard buttons
// built so far and is computed again at the next resize.
void MainMenuLayer::createBoosterButton() {
  if (mBoosterButton) {
    mBoosterButton->removeFromParentAndCleanup(true);
    mBoosterButton = nullptr;
  }
  mBoosterButton = InAppNitroMenuButton::create(this);
  if (!mBoosterButton) return;
  mBoosterButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
  mBoosterButton->setScale(titleButtonScale());
  mTitleMenu->addChild(mBoosterButton, 1);
  // Placed before the title label, which measures where this button ends.
  layoutBoosterButton();
  layoutTitleLabel();
}

float MainMenuLayer::nextTitleSlotX() const {
  // One button's step left of the leftmost shown standard title button.
  float left = 0;
  // The booster button itself is left out: counting it would push it one step further left at each
  // layout. With settings at 0, scores at -70 and full screen at -135, the slot is at -205.
  for (CCNode* item : {static_cast<CCNode*>(mSettingsButton), static_cast<CCNode*>(mScoresButton),
                       static_cast<CCNode*>(mFullScreenButton), static_cast<CCNode*>(mVideoButton)})
    if (item && item->isVisible()) left = std::min(left, item->getPositionX());
  return left - kTitleSlotStep;
}

void MainMenuLayer::layoutBoosterButton() {
  if (mBoosterButton) mBoosterButton->setPosition(CCPoint(nextTitleSlotX(), 0));
}

void MainMenuLayer::openBoosterDialog(CCObject*) {
  // Keeps a repeated press from stacking a second dialog whose predecessor could no longer be
  // closed through mBoosterDialog.
  if (mBoosterDialog) return;
  playMenuClick();
  NitroConfirmDialog* dialog = NitroConfirmDialog::create(this, this);
  if (!dialog) return;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  dialog->setPosition(CCPoint(win.width / 2, win.height / 2 + 43));
  addChild(dialog, 3);
  mBoosterDialog = dialog;
  // Reached only with a dialog on screen, since its reports are what end the lock: a purchase or a
  // cancel gives touch back, a lack of gems leaves for the shop instead.
  setTouchEnabled(false);
}

void MainMenuLayer::onBoosterPurchased() {
  if (!mBoosterDialog) return;
  // The parent may hold the last reference, so the dialog can be destroyed by this call; the
  // pointer is cleared straight after and not used again.
  mBoosterDialog->removeFromParentAndCleanup(true);
  mBoosterDialog = nullptr;
  if (mBoosterButton) mBoosterButton->refreshCount();
  // Written at once, so the purchase is kept even if the program ends before another save.
  SaveFile::save();
  setTouchEnabled(true);
}

bool MainMenuLayer::backClosesBoosterDialog() {
  if (!mBoosterDialog) return false;
  // The same press may also wait as a navigation key: it must not reach the
  // screen once the dialog is gone.
  pendingNavKeys[kInputBack] = 0;
  pendingNavKeys[kInputSelect] = 0;
  playMenuClick();
  onBoosterDialogCancelled();
  return true;
}

// Unlike the purchase report, this gives touch back even when no dialog is open.
void MainMenuLayer::onBoosterDialogCancelled() {
  if (mBoosterDialog) {
    mBoosterDialog->removeFromParentAndCleanup(true);
    mBoosterDialog = nullptr;
  }
  setTouchEnabled(true);
}

void MainMenuLayer::onBoosterNeedGems() {
  if (mBoosterDialog) {
    mBoosterDialog->removeFromParentAndCleanup(true);
    mBoosterDialog = nullptr;
  }
  // Touch stays off: the shop replaces this screen next frame.
  mRequestedMenu = kMenuRequestShop;
  // The same page the gem counter asks for, since gems are what the player is short of.
  mShopTarget = 1;
}
