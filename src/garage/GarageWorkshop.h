#pragma once
// The workbench screen: the car being built in the middle, the part tabs at
// the top, the part catalogue (or the panel of the chosen part) at the right
// and BACK, GET PARTS and START (or NEXT) at the bottom. The car is saved
// after every change; START drives it, BACK returns to the garage.
#include "cocos2d.h"
#include "garage/GarageCar.h"
#include "garage/GarageCarStore.h"
#include "garage/GaragePart.h"
#include "garage/GaragePartTune.h"
#include "garage/GaragePartUpgrade.h"
#include "garage/GaragePartsBar.h"
#include "menus/LongPressGesture.h"
#include "menus/MainMenuLayer.h"

class GarageCardInfo;
class GaragePartMenu;
class GarageStockBar;
class MenuItemButton;
class PartsAnimation;
class QZHighlight;
class UIFullScreenRect;

// The workshop's tutorial steps, after the garage main screen's.
inline constexpr int kTutorialChoosePart = 3;
inline constexpr int kTutorialUpgradePart = 4;
inline constexpr int kTutorialStart = 5;

class MenuGarageWorkshop : public MainMenuLayer,
                           public GaragePartsBar::Delegate,
                           public GaragePart::Delegate,
                           public GaragePartUpgrade::Delegate,
                           public LongPressGesture::Delegate,
                           public GaragePartTune::Delegate {
 public:
  static constexpr int kNodeTag = 111222333;
  // Null when the menu base cannot be built.
  static MenuGarageWorkshop* create();
  // A new scene holding create() tagged kNodeTag; the garage main screen's
  // when the workshop cannot be built.
  static cocos2d::CCScene* scene();

  bool init() override;
  void onScreenResize(const cocos2d::CCSize& winSize) override;
  void setTouchEnabled(bool enabled) override;
  void updateNavigation() override;
  void updateContentNavigation() override;
  void keyBackClicked() override;
  void ccTouchesBegan(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesMoved(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;
  void ccTouchesEnded(cocos2d::CCSet* touches, cocos2d::CCEvent* event) override;

  // GaragePartsBar::Delegate
  void onTiresTab() override;
  void onBodyTab() override;
  void onEnginesTab() override;
  // GaragePart::Delegate
  void onPartSelected(GaragePart* part) override;
  // GaragePartUpgrade::Delegate
  void onPartUpgraded(GaragePart* part) override;
  void onEquipPart(GaragePart* part) override;
  void onTunePart(GaragePart* part) override;
  void onNextPart(GaragePart* part) override;
  void onPreviousPart(GaragePart* part) override;
  void onUpgradeClosed() override;
  void onNotEnoughCoins(int price, GaragePart* part) override;
  void onGetMoreCards() override;
  int getSelectedPartId(int type, int index) override;
  void onShowCardInfo(GaragePart* part) override;
  // LongPressGesture::Delegate
  void onLongPress(void* target) override;
  // GaragePartTune::Delegate
  void onPartTuned(GaragePart* part) override;
  void onTunedPartUpgraded(GaragePart* part) override;
  void onTuneClosed() override;
  void onTuneNeedsCoins(int price, GaragePart* part) override;

  virtual void onPartChanged(GaragePart* part);
  virtual void showNeedMoreParts();

  void selectPart(GaragePart* part);
  void openPartPanel(GaragePart* part);
  void closePartPanel();
  // Writes the car file and marks the save file for the next scene change.
  void saveCarDraft();
  // Writes the pending save file, then fades to the scene.
  void switchToScene(cocos2d::CCScene* next);
  void processMenuRequest(float dt);
  // A copy of a part for mounting: same record, delegate and catalogue flag.
  GaragePart* clonePart(GaragePart* part);
  void removeCard();
  // A part follows the touch: a catalogue item by a copy of it.
  void startDrag(cocos2d::CCTouch* touch, GaragePart* part);
  bool dropDraggedPart();
  // The catalogue follows a part: its card marked, focused and scrolled to.
  void followInCatalogue(GaragePart* part);
  bool partIsChassis(const GaragePart* part) const;

  // The bottom buttons and the message boxes' answers.
  void onBack(cocos2d::CCObject* sender);
  void onGetParts(cocos2d::CCObject* sender);
  void onStart(cocos2d::CCObject* sender);
  void onInvalidCarClosed(cocos2d::CCObject* sender);
  void onDialogCancel(cocos2d::CCObject* sender);
  void onGetCoins(cocos2d::CCObject* sender);
  void onNeedPartsAccepted(cocos2d::CCObject* sender);

  // The rectangle the car is fitted into, in the screen's space.
  cocos2d::CCRect getWorkArea();
  void layoutPartsBar();
  void layoutSidePanels();
  // The top edge of the bottom buttons, in the screen's space.
  float bottomButtonsTop();
  void fitCar();
  // The parts bar's scale for a window: smaller on 4:3.
  static float partsBarScale(const cocos2d::CCSize& winSize);

  LongPressGesture* longPress = nullptr;
  GaragePartsBar* partsBar = nullptr;
  GaragePartMenu* partMenu = nullptr;
  GaragePartUpgrade* partPanel = nullptr;
  GaragePartTune* tuneDialog = nullptr;
  cocos2d::CCMenu* bottomMenu = nullptr;
  GarageCar* benchCar = nullptr;
  GaragePart* draggedPart = nullptr;
  GaragePart* touchedPart = nullptr;
  GarageCardInfo* cardPopup = nullptr;
  UIFullScreenRect* cardDim = nullptr;
  bool saveFilePending = false;
  QZHighlight* tutorialHighlight = nullptr;
  PartsAnimation* partsAnimation = nullptr;
  int navRow = 0;
  int navColumn = 2;
  bool startPending = false;
  MenuItemButton* backButton = nullptr;
  MenuItemButton* getPartsButton = nullptr;
  MenuItemButton* startButton = nullptr;

 private:
  void moveFocus();
  void showFocus();
  void confirmFocus();
  void keyDrag();
  void buildBottomButtons();
  void buildPartWidgets();
  void buildWorkbenchCar();
  void addBenchGlow();
  void highlightSelectedPart();
  void highlightUpgradeButton();
  void highlightStartButton();
  void placeHighlight(cocos2d::CCNode* parent, const cocos2d::CCPoint& position, float scale);
  void openMessageBox(cocos2d::CCNode* box, int zOrder);
  void storeBenchCar();
  GarageStockBar* shownStockBar() const;
  GarageStockBar* stockBarOfType(int type) const;
};
