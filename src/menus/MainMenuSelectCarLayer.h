#pragma once
// The VEHICLE tab: the first screen after loading. A horizontal carousel of
// the catalogue's vehicles (optionally led by a race-promotion item); the
// item in the middle is the selected vehicle.
#include <string>
#include <vector>

#include "menus/MainMenuLayer.h"

class DynamicFont;
class GarageChestButton;
class GarageUnlockChest;

class MainMenuSelectCarLayer : public MainMenuLayer {
 public:
  struct VehicleItem {
    cocos2d::CCSprite* image = nullptr;
    cocos2d::CCNode* lockNode = nullptr;
    cocos2d::CCSprite* focusSprite = nullptr;
    DynamicFont* priceLabel = nullptr;
    DynamicFont* captionLabel = nullptr;
    cocos2d::CCNode* node = nullptr;
    float offset = 0.0f;
    bool isPromo = false;
    std::string link;
    GarageUnlockChest* giftChest = nullptr;
  };

  struct RacePromo {
    int promoSlots = 0;
    int promoMode = 0;
    std::string promoText;
    std::string promoLink;
  };

  // The tab's scene, made once and kept until releaseMenuScenes; showing the
  // kept scene again refreshes its layer.
  static cocos2d::CCScene* scene();
  // Drops the kept scene (releaseMenuScenes and tests).
  static void releaseCachedScene();
  static MainMenuSelectCarLayer* create();
  ~MainMenuSelectCarLayer() override;

  bool init() override;
  void setTouchEnabled(bool enabled) override;
  void onMenuShown() override;
  bool isContentScrolling() override;
  void activateSelection() override;
  void onVehicleTab(cocos2d::CCObject* sender) override;
  // Vehicles a collected purchase unlocked lose their locks at once.
  void showPurchaseReward() override;
  void onVehicleUnlocked(CarInfo* car) override;
  void onGarageUnlocked() override;
  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesMoved(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesEnded(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void keyBackClicked() override;

  void updateTab(float dt);
  // Sets the selection (clamped into the items) unless it is locked or a run
  // is requested; the saved vehicle follows.
  void setSelectedIndex(int index);
  void onShopButton(cocos2d::CCObject* sender);
  // The title bar's MORE button (the extra title item) asks for the MORE
  // screen; it stands left of the other title buttons.
  void createMoreButton();
  void layoutMoreButton();
  void onMoreButton(cocos2d::CCObject* sender);
  // The first time each controller model the guide explains is connected,
  // the tab opens the guide (once per model, remembered in the save).
  bool openControllerGuideOnce();
  // The item in the middle is the race promotion.
  bool restsOnPromotion() const;
  // Moves to the first vehicle after the garage and locks the selection.
  void selectFirstVehicleForRace();

  // Unlock and chests.
  void chooseCurrentVehicle();
  void refreshVehicleItems();
  void addChestButton(int itemIndex, bool animate, bool garage);
  void addDailyChestDisplay(int itemIndex, bool animate);
  void addGiftChests(int garageItemIndex);
  void completeUnlock(int itemIndex, CarInfo* car);
  void onUnlockConfirmed(cocos2d::CCObject* sender);
  // Opens the middle item's gift chest on the chest screen; the gift goes
  // from the item once the screen is up, and counts as taken only when the
  // screen commits the opening.
  void openGiftChest(cocos2d::CCObject* sender);
  void onChestCommitted(ChestItem* chest) override;
  // A tap at `location` (window points) lands on the middle item's gift chest.
  bool tapHitsGiftChest(const cocos2d::CCPoint& location) const;
  cocos2d::CCSprite* createVehicleImage(const std::string& name) const;

  // The not-enough prompt's text: the cost and what is missing, in the
  // vehicle's currency.
  static std::string shortfallText(const CarInfo& car, int balance);
  // The coins or gems a vehicle is paid with.
  static int balanceFor(const CarInfo& car);

  // Tags of the two boxes of the unlock path in mModal.
  static constexpr int kUnlockPromptTag = 1;
  static constexpr int kNotEnoughPromptTag = 2;

  // The text under a locked vehicle: grouped digits, a 6-character text
  // gets one leading blank so it centres like the others.
  static std::string priceText(int price);

  std::vector<VehicleItem> items;
  int itemCount = 0;
  int selectedIndex = 0;
  float scrollPosition = 0.0f;
  cocos2d::CCPoint touchStart;
  float touchStartPosition = 0.0f;
  float dragTime = 0.0f;
  float dragTarget = 0.0f;
  int trackedTouchId = -1;
  int dragTouchId = -1;
  float velocity = 0.0f;
  bool snapping = false;
  bool selectionLocked = false;
  // The chest record of every gift chest, made on first use (owned).
  ChestItem* giftChestItem = nullptr;
  // The catalogue entry whose gift chest is on the chest screen, or -1.
  int giftChestEntry = -1;
  // The garage item's daily chest, a display only (a child of the item).
  GarageChestButton* dailyChestButton = nullptr;
  CarInfo* pendingUnlockCar = nullptr;
  int pendingUnlockIndex = -1;
  RacePromo racePromo;
  cocos2d::CCMenu* vehicleMenu = nullptr;

 private:
  bool selectionFree() const;
  void loadRacePromo();
  VehicleItem createItem(const std::string& imageName, const std::string& caption);
  VehicleItem createPromoItem();
  void addLock(VehicleItem& item, const CarInfo& car);
  void clampSelection();
  void layoutItems();
  void handleRequest();
  void onDialogClosed(cocos2d::CCObject* sender);
  // Shows an unlock-path box with the vehicle's picture on its panel.
  void presentUnlockBox(UIMessageBox* box, int tag, const CarInfo& car);
};
