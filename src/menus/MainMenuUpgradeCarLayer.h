#pragma once
// The UPGRADE tab (TUNE in the tab bar): one upgrade row per upgrade of the
// selected vehicle, side by side. Kept in a cached scene and built again
// only when another vehicle is selected; a build may offer one free upgrade
// for a rewarded video and, from the fourth build on, asks for a review.
#include <array>
#include <vector>

#include "menus/MainMenuLayer.h"

class CarInfo;
class MenuSetUpgradeLevelButton;

class MainMenuUpgradeCarLayer : public MainMenuLayer {
 public:
  // The tab's kept scene, built again when another vehicle is selected.
  static cocos2d::CCScene* scene();
  static MainMenuUpgradeCarLayer* create();
  ~MainMenuUpgradeCarLayer() override;
  bool init() override;

  void onScreenResize(const cocos2d::CCSize& winSize) override;
  void setTouchEnabled(bool enabled) override;
  void onMenuShown() override;
  bool isContentScrolling() override;
  void updateContentNavigation() override;
  void focusContentItem(int previousFocus) override;
  void onStartRace(cocos2d::CCObject* sender) override;
  void keyBackClicked() override;

  void updateTab(float dt);
  // One of the first four upgrades stands above its level at the build.
  bool levelsRaisedSinceBuild() const;
  void placeBoosterButton();
  void refreshRows();
  // GET COINS in a row's box: the shop in place of this scene.
  void openShopForCoins();
  // The FREE button of an offer row's box: starts the free-upgrade video
  // and waits for its reward.
  void onFreeUpgradeVideo(cocos2d::CCObject* sender);
  void onShopTabPressed(cocos2d::CCObject* sender);

  cocos2d::CCMenu* bottomMenu = nullptr;
  cocos2d::CCMenu* rowsMenu = nullptr;
  std::vector<MenuSetUpgradeLevelButton*> rows;  // in the tree; not owned
  std::array<int, 4> levelsAtBuild{};
  int focusedRow = 2;
  int focusedElement = 0;
  int builtForCar = -1;
  // A free-upgrade video of this tab was started and has not paid yet.
  bool freeUpgradeVideoAwaited = false;

  // The upgrade a free video may raise: the least bought one, the first on
  // ties; -1 for the custom vehicle or none.
  static int offerCandidate(const CarInfo& car);
  // The offer's rules for one upgrade of the selected vehicle; draws only
  // when all else holds, and an offer starts the run count again.
  static bool offersFreeUpgrade(int index, int candidate);
  // The rows menu's scale and place for a content scale: the rows keep
  // their size on large screens.
  struct RowsPlacement {
    float scale;
    cocos2d::CCPoint position;
  };
  static RowsPlacement rowsMenuPlacement(float contentScale);

 protected:
  void beforeLeavingForRequest(int request) override;

 private:
  void askForReviewOnBuild();
  void fitTitle();
  int lastRow() const { return static_cast<int>(rows.size()) - 1; }
  // The focused element skips controls that are not there.
  void settleFocusedElement();
};
