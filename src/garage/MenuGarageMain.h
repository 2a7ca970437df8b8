#pragma once
// The garage's entry screen: the player's car slots as a carousel, each with
// its car, and one view for the slot that can still be bought. From the
// selected slot the player goes on to the workshop, starts a new car through
// the chassis chooser, buys a slot, renames or empties it; the daily chest,
// the shop, boosters and a rewarded video are reached from here too.
#include <string>
#include <vector>

#include "cocos2d.h"
#include "garage/GarageCarNameDialog.h"
#include "garage/GarageCarStore.h"
#include "garage/GarageChassisDialog.h"
#include "garage/GarageFiles.h"
#include "menus/MainMenuLayer.h"

class DynamicFont;
class MenuItemButton;
class PartsAnimationBase;
class QZHighlight;

// One carousel position. Its nodes belong to the scene graph.
struct GarageSlotView {
  cocos2d::CCMenu* slotMenu = nullptr;  // delete and edit; only the selected view's reacts
  cocos2d::CCMenuItemImage* editItem = nullptr;
  cocos2d::CCMenuItemImage* deleteItem = nullptr;
  cocos2d::CCNode* image = nullptr;  // the car's snapshot, or the empty-slot picture
  cocos2d::CCSprite* focusSprite = nullptr;
  cocos2d::CCSprite* shadow = nullptr;
  DynamicFont* nameLabel = nullptr;
  cocos2d::CCNode* container = nullptr;
  float offset = 0;  // from the carousel's centre, in slots
  std::string key;
  std::string name;
  std::string flag;
  cocos2d::CCNode* priceNode = nullptr;

  bool isBuyView() const;
  bool isEmpty() const { return flag == kEmptySlotFlag; }
};

// The garage tutorial's saved step: 0 the daily chest, 1 the first car, 2
// and above done here (the workshop goes on from 2).
inline constexpr const char* kTutorialStepKey = "tutorialstep";
inline constexpr int kTutorialOpenChest = 0;
inline constexpr int kTutorialPickCar = 1;
inline constexpr int kTutorialWorkshop = 2;
// Coins per stored slot that the next slot costs.
inline constexpr int kSlotPricePerSlot = 1000000;

class MenuGarageMain : public MainMenuLayer,
                       public GarageCarNameDialog::Delegate,
                       public GarageChassisDialog::Delegate {
 public:
  static cocos2d::CCScene* scene();
  static MenuGarageMain* create();
  ~MenuGarageMain() override;

  bool init() override;
  void onScreenResize(const cocos2d::CCSize& winSize) override;
  void setTouchEnabled(bool enabled) override;
  void updateNavigation() override;
  void updateContentNavigation() override;
  void activateSelection() override;
  void openChest(cocos2d::CCObject* sender) override;
  void layoutVideoButton() override;
  void onChestOpened() override;
  void keyBackClicked() override;

  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesMoved(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesEnded(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;

  void buildSlotView(const GarageCarEntry& record, int index);
  void update(float dt) override;
  void refreshSlotMenus();

  // The slot actions.
  void onNext(cocos2d::CCObject* sender);
  void onGetParts(cocos2d::CCObject* sender);
  void onBack(cocos2d::CCObject* sender);
  void promptUnlockSlot();
  void onUnlockAccept(cocos2d::CCObject* sender);
  void onUnlockCancel(cocos2d::CCObject* sender);
  void addUnlockedSlot();
  void openChassisDialog();
  void onChassisChosen(cocos2d::CCObject* sender);
  void onChassisDialogClosed() override;
  void onDeleteSlot(cocos2d::CCObject* sender);
  void promptFatalReset();
  void onResetConfirmed(cocos2d::CCObject* sender);
  void onMessageBoxCancelled(cocos2d::CCObject* sender);
  void onEditName(cocos2d::CCObject* sender);
  void onCarNameAccepted() override;
  void onCarNameCancelled() override;
  void relayoutSlotButtons(GarageSlotView& view);

  // Coins the next slot costs: the stored slots times the price per slot.
  static int nextSlotPrice();
  // The library id of the first default chassis, 0 when none.
  static int defaultChassisId();
  // Places the tutorial highlight for the saved step.
  void showTutorialHighlight();

  // Focus grid columns: the bottom buttons, the carousel, the slot's icons
  // and the right-hand list.
  static constexpr int kColumnButtons = 0;
  static constexpr int kColumnCarousel = 1;
  static constexpr int kColumnSlotIcons = 2;
  static constexpr int kColumnRightList = 3;

  cocos2d::CCMenu* bottomMenu = nullptr;
  int trackedTouch = -1;
  int selectedSlot = 0;
  float dragTime = 0;
  bool snapping = false;
  cocos2d::CCSprite* floorGlow = nullptr;
  cocos2d::CCSprite* floorRing = nullptr;
  int draggingTouch = -1;
  cocos2d::CCPoint touchStart;
  bool leaving = false;
  float dragTarget = 0;
  float scrollPosition = 0;
  float scrollAtTouchStart = 0;
  GarageCarNameDialog* nameDialog = nullptr;
  GarageChassisDialog* chassisDialog = nullptr;
  float flingVelocity = 0;
  std::vector<GarageSlotView> views;
  QZHighlight* tutorialHighlight = nullptr;
  PartsAnimationBase* partsReveal = nullptr;
  int focusColumn = kColumnCarousel;
  int focusRow = 0;
  MenuItemButton* backButton = nullptr;
  MenuItemButton* getPartsButton = nullptr;
  MenuItemButton* nextButton = nullptr;

 protected:
  void beforeLeavingForRequest(int request) override;

 private:
  // Copies the selection to the saved index and enables its slot menu.
  void selectSlot(int index);
  void clampSelection();
  // The right-hand list of the focus grid, top to bottom.
  std::vector<cocos2d::CCMenuItem*> rightHandList() const;
  void showFocusFrames();
  void confirmGridFocus();
  void placeHighlightOnFirstCar();
  void removeHighlight();
  void setImageOpacity(cocos2d::CCNode* image, GLubyte opacity);
  void showEmptySlotImage(GarageSlotView& view);
  void layoutNameLabel(GarageSlotView& view);
  void openMessageBox(cocos2d::CCNode* box, int zOrder);
};
