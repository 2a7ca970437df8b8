#pragma once
// The base of every menu screen: background, title bar with the coin and gem
// counters and its buttons, the tab-bar container, the pending request a
// screen turns into a scene change, and the tick that collects store and
// video grants. Screens call initMenu from their own init.
#include <string>

#include "cocos2d.h"
#include "menus/ChestScreen.h"
#include "menus/NitroConfirmDialog.h"

class MenuItemButton;
class DynamicFont;
class UIDisplayValueNode;
class UIRect;
class NewSettingsMenu;
class CarInfo;
class StageInfo;
class UIMessageBox;
class ChestItem;
class Toaster;
class InAppNitroMenuButton;
class GarageChestButton;

// What a screen asks its per-frame update to show next.
enum MenuRequest {
  kMenuRequestNone = 0,
  kMenuRequestRace = 1,
  kMenuRequestUpgradeTab = 2,
  kMenuRequestStageTab = 3,
  kMenuRequestVehicleTab = 4,
  kMenuRequestShop = 5,
  kMenuRequestLanguage = 6,
  kMenuRequestMore = 7,
  kMenuRequestGarage = 11,
  kMenuRequestWorkbench = 12,
  kMenuRequestMainMenu = 14,  // back to the main tabs
};

// Which screen a layer is.
enum ScreenId {
  kScreenUpgradeTab = 2,
  kScreenStageTab = 3,
  kScreenVehicleTab = 4,
  kScreenShop = 5,
  kScreenLanguage = 6,
  kScreenMore = 7,
  kScreenAchievements = 8,
  kScreenAbout = 9,
  kScreenControls = 10,
  kScreenWorkbench = 11,
  kScreenGarage = 12,
};

// The keyboard and gamepad focus: title-bar items below the content code,
// tab-bar items above it.
enum FocusCode {
  kFocusFullScreen = 5,
  kFocusMerchandise = 6,
  kFocusShopTabAlias = 8,
  kFocusBooster = 9,
  kFocusVideo = 10,
  kFocusScores = 11,
  kFocusSettings = 12,
  kFocusExtra = 13,
  kFocusContent = 14,
  kFocusShopTab = 15,
  kFocusStageTab = 16,
  kFocusVehicleTab = 17,
  kFocusTuneTab = 18,
  kFocusStartButton = 19,
};

// True for the three main tabs, between which the scene changes without a fade.
bool isTabRequest(int request);

class MainMenuLayer : public cocos2d::CCLayer, public ChestScreen::Delegate, public NitroConfirmDialog::Delegate {
 public:
  MainMenuLayer();
  ~MainMenuLayer() override;

  void onEnterTransitionDidFinish() override;
  void onScreenResize(const cocos2d::CCSize& winSize) override;
  void setTouchEnabled(bool enabled) override;

  // Builds the shared nodes; "menu-bg" when no background is given.
  virtual bool initMenu(const char* backgroundName, bool showGems);
  // Refresh when the screen or its cached scene is shown again.
  virtual void onMenuShown();
  virtual bool isContentScrolling() { return false; }
  virtual void updateNavigation();
  virtual void updateContentNavigation() {}
  virtual void focusContentItem(int previousFocus) { (void)previousFocus; }
  virtual void activateSelection() {}
  virtual void onStageTab(cocos2d::CCObject* sender);
  virtual void onVehicleTab(cocos2d::CCObject* sender);
  virtual void onUpgradeTab(cocos2d::CCObject* sender);
  virtual void onStartRace(cocos2d::CCObject* sender);
  // Shows what is pending, one pop-up at a time: the reward box of a
  // purchase, then the garage toast, then the chests, most valuable first.
  virtual void showPurchaseReward();
  virtual void onVehicleUnlocked(CarInfo* car) { (void)car; }
  virtual void onStageUnlocked(StageInfo* stage) { (void)stage; }
  // Opens the daily chest (none unless the screen made one).
  virtual void openChest(cocos2d::CCObject* sender);
  // The "DAILY CHEST" button with its countdown in a menu of its own, and
  // its chest record; pressing it runs openChest.
  void createDailyChestButton();
  // Unlocks the garage's own vehicle, saves and shows the toast.
  virtual void onGarageUnlocked();
  virtual void layoutVideoButton();

  // The per-frame update scheduled by initMenu.
  void tick(float dt);
  // Turns the pending request into its scene change and resets it; false
  // when the scene stays (nothing pending, this tab itself, or a screen that
  // does not exist yet).
  bool runRequestedMenu();
  // The return target the language menu gets from this screen.
  int languageReturnTarget() const;
  void setTitleText(const char* text);
  // Keyboard and gamepad: a pressed item becomes the focus, and the focus
  // frame shows on exactly the focused item (none under a message box).
  void syncFocusHighlights();
  // The carousel stepper and the content focus of the VEHICLE and STAGE tabs.
  void handleGamepadSteppers();
  // The held-key repeat of the steppers: -1 or +1 when a held key steps now
  // (at once, then after max(0.35 - 0.09 n, 0.08) s), else 0. `canStep`
  // says whether the held direction has room; nothing held resets the repeat.
  int heldStep(bool decrease, bool increase, bool canStep);
  // 5 with START, 4 with TUNE, 3 with VEHICLE, 2 with STAGE, 1 with SHOP, else 0.
  int countTabBarItems() const;
  // The focus that left and right lead to from a focus; unchanged when none.
  int focusLeftOf(int focus) const;
  int focusRightOf(int focus) const;
  // Runs the action of the focused item.
  void confirmFocus();

  void createSettingsButtons();
  void createFullScreenButton();
  void createMerchandiseButton();

  void onCoinCounterTapped(cocos2d::CCObject* sender);
  void onGemCounterTapped(cocos2d::CCObject* sender);
  void onSettingsButton(cocos2d::CCObject* sender);
  void onScoresButton(cocos2d::CCObject* sender);
  void onMerchandiseButton(cocos2d::CCObject* sender);
  void onFullScreenButton(cocos2d::CCObject* sender);
  void closePopups();
  // The Back key's EXIT? box of the main tabs, kept as the screen's message
  // box; YES ends the program, NO closes it.
  void openExitBox();
  // The Back key of the STAGE and VEHICLE tabs: closes the booster dialog,
  // else (after a click) nothing under the settings popup, else the message
  // box, else opens EXIT?.
  void backOnMainTab();
  // Closes the screen's message box and gives the touch back; false when
  // none was open.
  bool closeMessageBox();
  void onExitConfirmed(cocos2d::CCObject* sender);
  void onPopupCancelled(cocos2d::CCObject* sender);

  // The tab bar of the three main tabs: SHOP, STAGE, VEHICLE, TUNE, START.
  void createTabBar(cocos2d::CCMenu* menu, int currentTab, cocos2d::CCObject* shopTarget,
                    cocos2d::SEL_MenuHandler shopAction);
  // Raises the current tab's button and lowers the one that was current.
  void updateTabBar(int currentTab);
  // How far the outer tab buttons reach from the bar's middle, in the bar's
  // own units; 0 before the bar is built.
  float tabBarReach() const;
  // The bar's place and scale for the window: at most 0.825, and small
  // enough for the outer tabs to stay inside it.
  void layoutTabBar();
  void refreshVehicleTabIcon();
  void refreshStageCircle();
  // The booster button shows the stored count (the tick and onMenuShown).
  void refreshBoosterCount();
  void attachStageCircle(cocos2d::CCSprite* icon);
  MenuItemButton* createShopButton(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler action);
  MenuItemButton* createTabShopButton(cocos2d::CCObject* target, cocos2d::SEL_MenuHandler action);
  static void addSaleTag(MenuItemButton* button, bool large);

  // The title bar's rewarded-video button, built only while a video can be
  // offered: videos allowed and available, an amount above 0, and room in
  // both allowances.
  void createVideoButton(bool gems);
  // Shows a video button its screen hid until a video is ready (the shop's).
  void showVideoButtonWhenReady();
  void onVideoButton(cocos2d::CCObject* sender);
  void onRewardConfirmed(cocos2d::CCObject* sender);
  void addRewardRow(cocos2d::CCNode* panel, const char* iconName, float iconScale, int count,
                    const cocos2d::CCPoint& position);
  void addRewardText(cocos2d::CCNode* panel, const cocos2d::CCPoint& position, const char* text);
  // True when the chest screen opened. A null chest never opens (logged);
  // a screen that cannot be built leaves touch on and consumes nothing.
  bool openChestPopup(ChestItem* chest, bool hideBanners, bool moreChestsFollow);
  // The chest screen's reports: the chest is being opened (its cost is
  // taken now, saved with its cards), and the screen has closed.
  void onChestCommitted(ChestItem* chest) override;
  void onChestOpened() override;
  void onToastFinished(cocos2d::CCObject* sender);
  // The booster button's action: the purchase dialog over this screen, with
  // touch off until it reports back.
  void openBoosterDialog(cocos2d::CCObject* sender);
  // The window's Back key while the booster dialog is open cancels the
  // dialog and nothing else; answers whether it did.
  bool backClosesBoosterDialog();
  void onBoosterPurchased() override;
  void onBoosterDialogCancelled() override;
  void onBoosterNeedGems() override;
  // The title bar's booster button, left of the other title buttons; the
  // screens that sell boosters make it.
  void createBoosterButton();
  void layoutBoosterButton();
  // The shortage boxes of every purchase path: built, not added; the caller
  // adds the box and keeps it in mModal.
  UIMessageBox* showNotEnoughCoins(const char* title, const char* text, cocos2d::CCObject* target,
                                   cocos2d::SEL_CallFuncO buyAction, cocos2d::SEL_CallFuncO cancelAction);
  UIMessageBox* showNotEnoughGems(const char* title, const char* text, cocos2d::CCObject* target,
                                  cocos2d::SEL_CallFuncO buyAction, cocos2d::SEL_CallFuncO cancelAction);

  MenuItemButton* mMerchandiseButton = nullptr;
  unsigned int mFrameCounter = 0;
  bool mCustomNavigation = false;
  cocos2d::CCSprite* mBackground = nullptr;
  cocos2d::CCSprite* mTitleBar = nullptr;
  cocos2d::CCMenu* mTitleMenu = nullptr;
  MenuItemButton* mShopTab = nullptr;
  MenuItemButton* mStageTab = nullptr;
  MenuItemButton* mVehicleTab = nullptr;
  MenuItemButton* mFullScreenButton = nullptr;
  bool mFullScreenShown = false;
  MenuItemButton* mTuneTab = nullptr;
  MenuItemButton* mStartButton = nullptr;
  MenuItemButton* mShopTabAlias = nullptr;
  MenuItemButton* mScoresButton = nullptr;
  MenuItemButton* mSettingsButton = nullptr;
  cocos2d::CCSprite* mVehicleTabIcon = nullptr;
  cocos2d::CCSprite* mStageTabIcon = nullptr;
  cocos2d::CCSprite* mDailyStageMarker = nullptr;
  cocos2d::CCSprite* mVehicleLockIcon = nullptr;
  cocos2d::CCSprite* mStageLockIcon = nullptr;
  NewSettingsMenu* mSettingsPopup = nullptr;
  int mFocus = 0;
  int* mStepperValue = nullptr;
  int mStepperMax = 0;
  int mScreenId = 0;
  int mRequestedMenu = kMenuRequestNone;
  int mShopTarget = -1;
  cocos2d::CCNode* mTabBar = nullptr;
  float mTabBarReach = 0.0f;  // tabBarReach when the bar was built (screens may drop its buttons)
  DynamicFont* mTitleLabel = nullptr;
  UIDisplayValueNode* mCoinCounter = nullptr;
  cocos2d::CCNode* mModal = nullptr;
  bool mTransitionDone = false;
  float mStepCooldown = 0.0f;
  int mStepRepeats = 0;
  cocos2d::CCSize mWinSize;
  MenuItemButton* mVideoButton = nullptr;
  bool mVideoButtonWaitsForVideo = false;
  NitroConfirmDialog* mBoosterDialog = nullptr;
  InAppNitroMenuButton* mBoosterButton = nullptr;
  cocos2d::CCMenuItem* mExtraTitleItem = nullptr;
  cocos2d::CCMenuItem* mCoinButton = nullptr;
  cocos2d::CCMenu* mCounterMenu = nullptr;
  UIDisplayValueNode* mGemCounter = nullptr;
  cocos2d::CCMenuItem* mGemButton = nullptr;
  bool mChestHidBanners = false;
  cocos2d::CCMenu* mChestMenu = nullptr;
  UIRect* mChestDim = nullptr;
  ChestItem* mPendingChest = nullptr;  // retained while its screen is open
  ChestItem* mDailyChest = nullptr;    // retained; made by the garage screen
  GarageChestButton* mDailyChestButton = nullptr;
  ChestScreen* mChestPopup = nullptr;
  Toaster* mToaster = nullptr;  // retained
  // A chest screen failed to build: pending chests wait until the screen is
  // shown again instead of retrying every second.
  bool mChestsHeldBack = false;
  std::string mVehicleIconName;
  std::string mStageIconName;
  int mLastTabFocus = 0;
  float mAspectRatio = 1.7f;
  // The SHOP tab's action as the tab screen gave it, so confirm can run it
  // with this layer as sender.
  cocos2d::CCObject* mShopTabTarget = nullptr;
  cocos2d::SEL_MenuHandler mShopTabAction = nullptr;

 protected:
  // The tick's pass over pressed title and tab items (the later wins).
  void takeFocusFromPressedItem();
  // The screens' scale of title-bar buttons: smaller on the console.
  static float titleButtonScale();
  // Left edge of the shown title-bar buttons relative to mTitleMenu (0 when
  // there are none).
  float titleButtonsLeftEdge() const;
  // Where a screen's own title button goes: left of the standard ones.
  float nextTitleSlotX() const;
  void layoutTitleLabel();
  MenuItemButton* makeTitleButton(const char* sprite, const char* focusSprite, cocos2d::SEL_MenuHandler action);
  // runRequestedMenu calls it right before it leaves for a request's scene.
  virtual void beforeLeavingForRequest(int request) { (void)request; }

};

// ScreenId of the last main tab shown.
extern int lastMainMenuTab;
// The current menu accepts touches; navigation runs only while it is set.
extern bool menuTouchEnabled;
extern bool unlockPromptRequested;
extern bool stageUnlockPromptRequested;

// Both rewarded-video allowances, the day's and the one since start-up,
// still have room.
bool videoAllowanceLeft();

// Moves a tab button up when it is the current tab, down when it was the
// last one; other buttons stay.
void animateTabButton(MenuItemButton* button, int currentTab, int buttonTab);
// "stage-icon-desert.png" -> "stage-circle-desert"; other names only lose
// their last four characters.
std::string stageCircleName(const std::string& iconFile);

// The one way the menus change scene.
void switchScene(cocos2d::CCScene* scene);
// Drops the three cached tab scenes (a run starts, the language changes);
// the next request for a tab builds it anew.
void releaseMenuScenes();
// Plays the menus' click (only while sound is on).
void playMenuClick();
// A remote integer setting, read at the point of use.
int menuRemoteInt(const char* key, int defaultValue);
std::string menuRemoteString(const char* key, const std::string& defaultValue);
