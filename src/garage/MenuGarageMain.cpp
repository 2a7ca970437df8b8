/*
 * Shows the garage's cars as a sideways carousel with a buy view at its end and menu buttons
 * around it. View i stands for slot i. selectedSlot is the chosen view, scrollPosition the
 * fractional index now in the middle, and selectedGarageCar a copy of the choice from which a
 * later init starts. init builds the views, then update moves scrollPosition on each frame by
 * fling, drag or easing and places the views from it. A menu change waits in mRequestedMenu until
 * the end of update, and leaving freezes the selection meanwhile.
 */
#include "garage/MenuGarageMain.h"

#include <algorithm>
#include <cmath>

#include "foundation/DynamicFont.h"
#include "foundation/GameState.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveStore.h"
#include "foundation/TextButton.h"
#include "gameplay/GameLayer.h"
#include "garage/GarageCar.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GarageScreenActions.h"
#include "garage/PartsAnimation.h"
#include "menus/GarageChestButton.h"
#include "menus/InAppNitroMenuButton.h"

using namespace cocos2d;

namespace {
// Where the carousel's views stand and how far apart, in design units.
constexpr float kCarouselY = 210;
// Distance between neighbours: a view whose offset is 1 stands 300 units right of the window's
// middle.
constexpr float kSlotSpacing = 300;
constexpr float kImageY = 50;
constexpr float kNameY = 215;
constexpr float kSlotIconY = 225;
constexpr float kSlotIconScale = 0.85f;
constexpr float kPriceY = 60;
constexpr ccColor3B kDeleteTint{63, 68, 72};
// The chest stands above the slots' names.
constexpr float kDailyChestScale = 0.5f;
}  // namespace

bool GarageSlotView::isBuyView() const { return key == kNewCarKey; }

CCScene* MenuGarageMain::scene() {
  MenuGarageMain* screen = create();
  if (!screen) return nullptr;
  CCScene* scene = CCScene::create();
  scene->addChild(screen);
  return scene;
}

MenuGarageMain* MenuGarageMain::create() {
  auto* screen = new MenuGarageMain();
  if (!screen->init()) {
    delete screen;
    return nullptr;
  }
  screen->autorelease();
  return screen;
}

MenuGarageMain::~MenuGarageMain() = default;

// The price grows with the number of stored cars: none cost 0, three cost three times
// kSlotPricePerSlot. buildSlotView shows the same product, since the buy view's index is the car
// count.
int MenuGarageMain::nextSlotPrice() {
  return static_cast<int>(garageCarStore()->loadCarList().size()) * kSlotPricePerSlot;
}

// Takes the first chassis marked as default; 0 means that the library has none.
int MenuGarageMain::defaultChassisId() {
  for (LibChassis* chassis : GaragePartLibrary::getInstance()->getChassisList())
    if (chassis && chassis->isDefault) return chassis->libid;
  return 0;
}

static MenuItemButton* makeGarageBottomButton(const char* background, const char* icon, const char* caption,
                                              CCObject* target, SEL_MenuHandler handler) {
  MenuItemButton* button = createTextButton(background, icon, Localization::translate(caption), target, handler, 1.0f,
                                            kTextButtonCentre, 10, false, 1.0f, 1.0f, 40);
  if (!button) return nullptr;
  button->setIcon("button-bg_focus", false);
  button->setScale(0.8f);
  return button;
}

bool MenuGarageMain::init() {
  if (!initMenu("garage/garage-bg", false)) return false;
  if (mTitleBar) mTitleBar->setVisible(false);
  if (mFullScreenButton) mFullScreenButton->setVisible(false);
  if (mSettingsButton) mSettingsButton->setVisible(false);
  if (mScoresButton) mScoresButton->setVisible(false);

  const std::vector<GarageCarEntry> slots = garageCarStore()->loadCarList();
  const int n = static_cast<int>(slots.size());
  // The upper limit is n and not n - 1, because index n is the buy view. With three cars a
  // remembered 7 becomes 3.
  selectedSlot = std::max(0, std::min(selectedGarageCar, n));
  selectedGarageCar = selectedSlot;
  mFocus = kFocusContent;
  // The base class gets a pointer to selectedSlot itself, with the buy view's index as the largest
  // value.
  mStepperValue = &selectedSlot;
  mStepperMax = n;
  trackedTouch = -1;
  draggingTouch = -1;
  scrollPosition = static_cast<float>(selectedSlot);
  mScreenId = kScreenGarage;
  mRequestedMenu = kMenuRequestNone;

  bottomMenu = CCMenu::create();
  bottomMenu->setPosition(CCPoint(0, 0));
  // The order matters: cars first, buy view last, so that an index into views is also the slot's
  // number.
  for (int i = 0; i < n; ++i) buildSlotView(slots[static_cast<std::size_t>(i)], i);
  buildSlotView(GarageCarEntry(kNewCarKey, "", ""), n);

  backButton = makeGarageBottomButton("button-bg-left", nullptr, "BACK", this, menu_selector(MenuGarageMain::onBack));
  if (backButton) {
    if (backButton->focusIcon) {
      backButton->focusIcon->setFlipX(true);
      backButton->focusIcon->setScaleX(0.95f);
    }
    backButton->setPosition(CCPoint(-kGarageBottomButtonX, kGarageBottomButtonY));
    bottomMenu->addChild(backButton);
  }
  getPartsButton = makeGarageBottomButton("button-bg-long", "shop_icon", "GET PARTS", this,
                                          menu_selector(MenuGarageMain::onGetParts));
  if (getPartsButton) {
    if (getPartsButton->iconSprite)
      getPartsButton->iconSprite->setPosition(getPartsButton->iconSprite->getPosition() + CCPoint(5, 2));
    if (getPartsButton->focusIcon) getPartsButton->focusIcon->setScaleX(1.51f);
    getPartsButton->setPosition(CCPoint(0, kGarageBottomButtonY));
    getPartsButton->setScaleX(0.775f);
    bottomMenu->addChild(getPartsButton);
  }
  nextButton = makeGarageBottomButton("button-bg-right", nullptr, "NEXT", this, menu_selector(MenuGarageMain::onNext));
  if (nextButton) {
    if (nextButton->focusIcon) nextButton->focusIcon->setScaleX(0.95f);
    nextButton->setPosition(CCPoint(kGarageBottomButtonX, kGarageBottomButtonY));
    bottomMenu->addChild(nextButton);
  }
  // The menu hangs in the tab bar, so the buttons' positions are relative to it, with BACK and
  // NEXT at equal distances on either side of zero.
  if (mTabBar) mTabBar->addChild(bottomMenu, 1);

  createBoosterButton();
  if (mBoosterButton) {
    mBoosterButton->setScale(0.65f);
    mBoosterButton->setPosition(CCPoint(-10, -10));
  }
  if (videoAllowanceLeft()) createVideoButton(true);

  scheduleUpdate();
  setKeypadEnabled(true);
  setTouchEnabled(true);
  refreshSlotMenus();

  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // Both conditions must hold: the player owns all parts and the remote setting is not 0. Its
  // default of 0 keeps the chest.
  const bool hideChest =
      GaragePartLibrary::getInstance()->allPartsOwned() && menuRemoteInt("hide_daily_chest_full", 0) != 0;
  if (!hideChest) {
    createDailyChestButton();
    if (mDailyChestButton) {
      mDailyChestButton->setScale(kDailyChestScale);
      mDailyChestButton->setPosition(CCPoint(0, win.height * 0.5f - 38));
    }
  }
  // Comes after the slot views and the chest button, because the highlight is attached to one of
  // them.
  showTutorialHighlight();

  floorGlow = QZSprite::create("circle-64-soft");
  if (floorGlow) {
    floorGlow->setScaleX(10);
    floorGlow->setScaleY(0.7f);
    floorGlow->setOpacity(50);
    floorGlow->setPosition(CCPoint(win.width / 2, win.height / 2 - 70));
    addChild(floorGlow);
  }
  floorRing = QZSprite::create("circle-64");
  if (floorRing) {
    floorRing->setScaleX(7);
    floorRing->setScaleY(0.3f);
    floorRing->setOpacity(120);
    floorRing->setColor(ccColor3B{200, 212, 216});
    floorRing->setPosition(CCPoint(win.width / 2, win.height / 2 - 74));
    addChild(floorRing);
  }
  // buildSlotView leaves all containers at the same spot; this call spreads them out before the
  // first frame. With a dt of 0 the easing towards the selected slot adds nothing.
  update(0);

  partsReveal = PartsAnimationBase::create(this);
  if (partsReveal) {
    addChild(partsReveal, PartsAnimationBase::kOwnerZOrder);
    if (partsReveal->collectNewChassis() > 0) partsReveal->start();
  }
  mCustomNavigation = true;
  return true;
}

void MenuGarageMain::onScreenResize(const CCSize& winSize) {
  // The slot views need no work here, as update reads the window's width afresh on each frame.
  MainMenuLayer::onScreenResize(winSize);
  if (mBoosterButton) mBoosterButton->setPosition(CCPoint(-10, -10));
  // The carousel and the floor follow the window's middle.
  if (floorGlow) floorGlow->setPosition(CCPoint(winSize.width / 2, winSize.height / 2 - 70));
  if (floorRing) floorRing->setPosition(CCPoint(winSize.width / 2, winSize.height / 2 - 74));
  if (mDailyChestButton) mDailyChestButton->setPosition(CCPoint(0, winSize.height * 0.5f - 38));
}

void MenuGarageMain::layoutVideoButton() {
  if (!mVideoButton) return;
  mVideoButton->setScale(1.0f);
  mVideoButton->setAnchorPoint(CCPoint(0, 0.5f));
  mVideoButton->setPosition(CCPoint(-110, -16));
}

// Changes the text and position of the name alone. The icons beside it depend on the text's width
// and are moved by relayoutSlotButtons.
void MenuGarageMain::layoutNameLabel(GarageSlotView& view) {
  if (!view.nameLabel) return;
  view.nameLabel->setString(view.name.c_str());
  view.nameLabel->setPosition(CCPoint(0, kNameY));
}

void MenuGarageMain::buildSlotView(const GarageCarEntry& record, int index) {
  views.emplace_back();
  GarageSlotView& view = views.back();
  view.container = CCNode::create();
  view.key = record.key;
  view.name = record.name;
  view.flag = record.flag;

  float factor = 1.0f;
  if (view.key != kNewCarKey) {
    GarageCar* car = nullptr;
    // Building the view of the default car writes to the store: the chassis choice goes back to
    // the default one and is flushed before the car is created.
    if (view.key == kDefaultCarKey) {
      SaveStore::setInt(kChassisChoiceKey, defaultChassisId());
      SaveStore::flush();
      car = GarageCar::create(view.key, nullptr, true);
    } else {
      car = GarageCar::create(view.key, nullptr, false);
    }
    if (car) view.image = car->createSnapshot();
  }
  // The buy view arrives here without a picture, and so does a car that could not be created or
  // gave no snapshot.
  if (!view.image) {
    QZSprite* empty = QZSprite::create("garage/garage-new-car-slot");
    if (empty) factor = empty->resolutionFactor;
    view.image = empty;
  }
  if (view.image) {
    const CCSize size = view.image->getContentSize();
    // Fits the picture into 512 by 256 with its proportions kept; the zero check guards the
    // divisions. A snapshot of 1024 by 256 gets min(0.5, 1) = 0.5. An empty-slot picture of 256 by
    // 128 with a factor of 2 gets 2 / 2 = 1.
    if (size.width > 0 && size.height > 0) {
      // The empty-slot picture's size is its loaded variant's; its own scale
      // setter multiplies the factor back in.
      view.image->setScale(std::min(512 / size.width, 256 / size.height) / factor);
    }
    view.image->setPosition(CCPoint(0, kImageY));
    view.container->addChild(view.image, 1);
  }

  view.focusSprite = QZSprite::create("car-icon-focus");
  if (view.focusSprite) {
    view.focusSprite->setPosition(CCPoint(0, kImageY));
    view.focusSprite->setScale(1.08f);
    view.focusSprite->setVisible(false);
    view.container->addChild(view.focusSprite, 4);
  }

  // Names are typed by the player: any script, so the system font.
  view.nameLabel =
      DynamicFont::create(view.name.c_str(), 50, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0), true);
  if (view.nameLabel) {
    view.nameLabel->setPosition(CCPoint(0, kNameY));
    view.container->addChild(view.nameLabel, 2);
  }
  view.offset = static_cast<float>(selectedSlot);
  view.container->setPosition(CCPoint(400, kCarouselY));

  // With no cars the buy view has index 0 and the slot costs nothing, so no price is shown.
  if (view.key == kNewCarKey && index > 0) {
    view.priceNode = CCNode::create();
    view.priceNode->setPosition(CCPoint(0, 0));
    view.container->addChild(view.priceNode, 2);
    CCSprite* coin = QZSprite::create("coin-icon");
    const float coinWidth = coin ? coin->boundingBox().size.width : 0;
    DynamicFont* price = DynamicFont::create(formatThousands(index * kSlotPricePerSlot, 3).c_str(), 40,
                                             kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0),
                                             false);
    // The label moves left by half a coin to keep the pair near the middle. With a coin 40 wide
    // and a label 100 wide the label spans -70 to 30, and the coin, centred at 55, spans 35 to 75.
    float labelX = -coinWidth / 2;
    float labelHalf = 0;
    if (price) {
      price->setPosition(CCPoint(labelX, kPriceY));
      labelHalf = price->getContentSize().width * price->getScale() / 2;
      view.priceNode->addChild(price);
    }
    if (coin) {
      coin->setPosition(CCPoint(labelX + labelHalf + coinWidth / 2 + 5, kPriceY));
      view.priceNode->addChild(coin);
    }
  }

  if (view.key != kNewCarKey && !view.isEmpty()) {
    view.slotMenu = CCMenu::create();
    view.slotMenu->setPosition(CCPoint(0, 0));
    view.deleteItem = CCMenuItemImage::create("garage/garage-delete-slot.png", "garage/garage-delete-slot.png", this,
                                              menu_selector(MenuGarageMain::onDeleteSlot));
    view.editItem = CCMenuItemImage::create("garage/garage-edit-name.png", "garage/garage-edit-name.png", this,
                                            menu_selector(MenuGarageMain::onEditName));
    if (view.deleteItem) {
      view.deleteItem->setColor(kDeleteTint);
      view.deleteItem->setScale(kSlotIconScale);
      view.slotMenu->addChild(view.deleteItem);
    }
    if (view.editItem) {
      view.editItem->setScale(kSlotIconScale);
      view.slotMenu->addChild(view.editItem);
    }
    view.container->addChild(view.slotMenu, 3);
    relayoutSlotButtons(view);

    view.shadow = QZSprite::create("circle-64");
    if (view.shadow) {
      view.shadow->setScaleX(6);
      view.shadow->setScaleY(0.3f);
      view.shadow->setOpacity(70);
      view.shadow->setColor(ccColor3B{0, 0, 0});
      view.shadow->setPosition(CCPoint(-25, -63));
      view.container->addChild(view.shadow, 0);
    }
  }
  // Depth 1 keeps the carousel in front of the floor sprites, which init adds later at the default
  // depth of 0.
  addChild(view.container, 1);
}

// Lines up both icons to the right of the name. For a label 200 wide and icons 100 wide, half an
// icon is 42.5 after scaling: delete stands at 100 + 42.5 + 5 = 147.5 and edit at 147.5 + 85 =
// 232.5.
void MenuGarageMain::relayoutSlotButtons(GarageSlotView& view) {
  if (!view.deleteItem) return;
  const float labelHalf = view.nameLabel ? view.nameLabel->getContentSize().width * view.nameLabel->getScale() / 2 : 0;
  const float deleteHalf = view.deleteItem->getContentSize().width * kSlotIconScale / 2;
  const float deleteX = labelHalf + deleteHalf + 5;
  view.deleteItem->setPosition(CCPoint(deleteX, kSlotIconY));
  if (!view.editItem) return;
  const float editHalf = view.editItem->getContentSize().width * kSlotIconScale / 2;
  view.editItem->setPosition(CCPoint(deleteX + deleteHalf + editHalf, kSlotIconY));
}

// Sets the image and its direct children that are sprites; anything nested deeper keeps its
// opacity.
void MenuGarageMain::setImageOpacity(CCNode* image, GLubyte opacity) {
  if (!image) return;
  if (auto* sprite = dynamic_cast<CCSprite*>(image)) sprite->setOpacity(opacity);
  CCArray* children = image->getChildren();
  if (!children) return;
  CCObject* child = nullptr;
  CCARRAY_FOREACH(children, child) {
    if (auto* sprite = dynamic_cast<CCSprite*>(child)) sprite->setOpacity(opacity);
  }
}

// Once the screen is leaving, the choice stays as it is. Otherwise the shared selectedGarageCar
// and the slot menus follow it at once.
void MenuGarageMain::selectSlot(int index) {
  if (leaving) return;
  selectedSlot = index;
  selectedGarageCar = selectedSlot;
  refreshSlotMenus();
}

// The buy view counts as a valid choice, so the last allowed index is views.size() - 1. With no
// views at all the result is 0.
void MenuGarageMain::clampSelection() {
  if (leaving) return;
  const int n = static_cast<int>(views.size());
  if (selectedSlot >= n) selectSlot(std::max(0, n - 1));
  if (selectedSlot < 0) selectSlot(0);
}

void MenuGarageMain::refreshSlotMenus() {
  for (std::size_t i = 0; i < views.size(); ++i)
    if (views[i].slotMenu) views[i].slotMenu->setEnabled(static_cast<int>(i) == selectedSlot);
}

void MenuGarageMain::update(float dt) {
  const int n = static_cast<int>(views.size());
  // One source moves scrollPosition in a frame: the fling first, else the drag, else the easing to
  // selectedSlot. A fling needs a speed above 0.3, no drag time and no snapping, and loses 7
  // percent of its speed per frame.
  const bool flinging = std::fabs(flingVelocity) > 0.3f && dragTime == 0 && !snapping;
  if (flinging) {
    flingVelocity += (0 - flingVelocity) * 0.07f;
    // Past the left end the speed is pushed back by ten times the overshoot; once it points
    // inwards it is set to four times the overshoot. At -0.2 a speed of -1 becomes 1 and is then
    // set to 0.8.
    if (scrollPosition < 0) {
      flingVelocity -= scrollPosition * 10;
      if (flingVelocity > 0) flingVelocity = scrollPosition * -4;
    } else {
      // The overshoot past the last view: with four views, position 3.2 gives 0.2. The push back
      // mirrors the left end.
      const float over = scrollPosition + 1 - n;
      if (over > 0) {
        flingVelocity -= over * 10;
        if (flingVelocity < 0) flingVelocity = over * -4;
      }
    }
    // One fixed step per frame: the host paces frames at 60 Hz.
    scrollPosition += flingVelocity * 0.01f;
    // Picks the nearest view: 1.6 gives 2, while exactly 1.5 still gives 1. Negative positions
    // give 0, and clampSelection handles the right end.
    if (!leaving) selectSlot(std::max(0, static_cast<int>(scrollPosition + 0.499f)));
    clampSelection();
  }
  if (trackedTouch >= 0 && draggingTouch >= 0) {
    // Closes three quarters of the gap to the finger per frame. The growing dragTime also ends a
    // fling that was still running when the drag began.
    if (!flinging) scrollPosition += (dragTarget - scrollPosition) * 0.75f;
    dragTime += dt;
  } else if (!flinging) {
    // At 60 frames a second this covers about a sixth of the remaining distance per frame. Within
    // 0.1 of the slot the snap counts as done and flings are possible again.
    scrollPosition += (selectedSlot - scrollPosition) * dt * 10;
    if (snapping && std::fabs(scrollPosition - selectedSlot) < 0.1f) snapping = false;
  }

  const float width = CCDirector::sharedDirector()->getWinSize().width;
  for (int i = 0; i < n; ++i) {
    GarageSlotView& view = views[static_cast<std::size_t>(i)];
    view.offset = i - scrollPosition;
    const float distance = std::fabs(view.offset);
    view.container->setPosition(CCPoint(width / 2 + view.offset * kSlotSpacing, kCarouselY));
    // The middle view has full opacity, falling to 127 from half a slot away. The scale falls more
    // slowly, from 0.7 in the middle to 0.4 one slot away.
    setImageOpacity(view.image, static_cast<GLubyte>(255 * std::min(1.0f, std::max(0.5f, 1 - distance))));
    view.container->setScale(std::min(0.7f, std::max(0.4f, 0.7f - 0.3f * distance)));
    if (keyboardPresent && view.focusSprite)
      view.focusSprite->setVisible(focusColumn == kColumnCarousel && !mModal && i == selectedSlot);
  }

  if (mStepCooldown > 0) mStepCooldown -= dt;
  refreshBoosterCount();
  // leaving is taken back only when the request failed and is no longer pending; a request that
  // still waits keeps the selection frozen.
  if (mRequestedMenu != kMenuRequestNone) {
    // A screen that cannot be built yet leaves this one usable.
    if (!runRequestedMenu() && mRequestedMenu == kMenuRequestNone && leaving) leaving = false;
  }
}

// Only the way to the workbench needs preparation. The tutorial step is raised and never lowered,
// and pedals and key flags are cleared so that a press made here does not carry over.
void MenuGarageMain::beforeLeavingForRequest(int request) {
  if (request != kMenuRequestWorkbench) return;
  if (SaveStore::getInt(kTutorialStepKey, 0) < kTutorialWorkshop) SaveStore::setInt(kTutorialStepKey, kTutorialWorkshop);
  if (currentGameLayer) {
    currentGameLayer->gasPressed = false;
    currentGameLayer->brakePressed = false;
  }
  menuTouchEnabled = false;
  for (auto& key : pendingNavKeys) key = 0;
}

void MenuGarageMain::setTouchEnabled(bool enabled) {
  for (MenuItemButton* button : {backButton, getPartsButton, nextButton})
    if (button) button->setEnabled(enabled);
  MainMenuLayer::setTouchEnabled(enabled);
  if (bottomMenu) bottomMenu->setEnabled(enabled);
  // Only the selected slot's menu follows the touch state, and the index is checked because this
  // can run before the views exist.
  if (selectedSlot >= 0 && selectedSlot < static_cast<int>(views.size()))
    if (CCMenu* menu = views[static_cast<std::size_t>(selectedSlot)].slotMenu) menu->setTouchEnabled(enabled);
}

void MenuGarageMain::removeHighlight() {
  if (!tutorialHighlight) return;
  tutorialHighlight->removeFromParentAndCleanup(true);
  tutorialHighlight = nullptr;
}

// The old highlight goes first, so that one exists at a time. The glow is a child of the car's
// picture at depth -1: it lies behind the car and moves with it.
void MenuGarageMain::placeHighlightOnFirstCar() {
  removeHighlight();
  if (views.empty() || !views.front().image) return;
  QZHighlight* glow = QZHighlight::create();
  if (!glow) return;
  CCNode* car = views.front().image;
  const CCSize size = car->getContentSize();
  glow->setPosition(CCPoint(size.width / 2, size.height / 2));
  glow->setScale(0.5f);
  glow->baseScale = 0.5f;
  car->addChild(glow, -1);
  glow->runPulse();
  tutorialHighlight = glow;
}

void MenuGarageMain::showTutorialHighlight() {
  const int step = SaveStore::getInt(kTutorialStepKey, 0);
  if (step == kTutorialOpenChest) {
    removeHighlight();
    if (!mDailyChestButton) return;
    QZHighlight* glow = QZHighlight::create();
    if (!glow) return;
    const CCSize size = mDailyChestButton->getContentSize();
    glow->setPosition(CCPoint(size.width / 2, size.height / 2));
    mDailyChestButton->addChild(glow, -1);
    glow->runPulse();
    tutorialHighlight = glow;
  } else if (step == kTutorialPickCar) {
    placeHighlightOnFirstCar();
  }
}

void MenuGarageMain::openChest(CCObject*) {
  if (!mDailyChestButton || !mDailyChest) {
    CCLog("Garage: no daily chest to open");
    return;
  }
  removeHighlight();
  // Any step before the workshop becomes kTutorialPickCar, and the highlight moves from the chest
  // to the first car before the popup opens. Later steps are left alone.
  if (SaveStore::getInt(kTutorialStepKey, 0) < kTutorialWorkshop) {
    SaveStore::setInt(kTutorialStepKey, kTutorialPickCar);
    placeHighlightOnFirstCar();
  }
  openChestPopup(mDailyChest, true, false);
}

void MenuGarageMain::onChestOpened() {
  MainMenuLayer::onChestOpened();
  // The same check as at the end of init, so a chassis gained from the chest is revealed without
  // reopening the garage.
  if (partsReveal && partsReveal->collectNewChassis() > 0) partsReveal->start();
}
