// Building and laying out the workshop screen.
#include "garage/GarageWorkshop.h"

#include <algorithm>
#include <cmath>

#include "foundation/DisplayFacts.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveStore.h"
#include "foundation/TextButton.h"
#include "garage/GarageCardInfo.h"
#include "garage/GarageChassis.h"
#include "garage/GaragePartLibrary.h"
#include "garage/GarageScreenActions.h"
#include "garage/GaragePartMenu.h"
#include "garage/GarageStockBar.h"
#include "garage/MenuGarageMain.h"
#include "garage/PartsAnimation.h"

using namespace cocos2d;

namespace {
// START: caption centred beside an icon the caller places.
constexpr int kStartButtonFlags = 18;
constexpr float kScreenMargin = 10;
constexpr float kCatalogueRightMargin = 5;
constexpr int kWidgetZOrder = 2;
constexpr int kRevealZOrder = 15;
constexpr float kChassisImageScale = 0.2f;
constexpr float kPartsBarScale = 0.44f;
constexpr float kPartsBarScale4x3 = 0.38f;
constexpr float kPartsBarLeftShift = 40;

// Returns null when the button cannot be made, and callers then leave it out. The caption is a
// translation key, translated here.
MenuItemButton* makeWorkshopButton(const char* background, const char* icon, const char* caption, CCObject* target,
                                   SEL_MenuHandler handler, int flags, float iconScale) {
  MenuItemButton* button = createTextButton(background, icon, Localization::translate(caption), target, handler, 1.0f,
                                            flags, 10, false, iconScale, 1.0f, 40);
  if (!button) return nullptr;
  button->setIcon("button-bg_focus", false);
  button->setScale(0.8f);
  return button;
}
}  // namespace

MenuGarageWorkshop* MenuGarageWorkshop::create() {
  auto* screen = new MenuGarageWorkshop();
  if (!screen->init()) {
    delete screen;
    return nullptr;
  }
  screen->autorelease();
  return screen;
}

CCScene* MenuGarageWorkshop::scene() {
  MenuGarageWorkshop* workshop = create();
  // If the workshop cannot be built, the player gets the main garage screen instead of an empty
  // scene.
  if (!workshop) return MenuGarageMain::scene();
  CCScene* scene = CCScene::create();
  scene->addChild(workshop, 0, kNodeTag);
  return scene;
}

bool MenuGarageWorkshop::init() {
  mFocus = kFocusContent;
  mScreenId = kScreenWorkbench;
  bottomMenu = nullptr;
  if (!initMenu("garage/garage-bg", true)) return false;
  // These widgets come with the shared menu layer; they may be null, and this screen hides those
  // that exist.
  if (mExtraTitleItem) mExtraTitleItem->setVisible(false);
  if (mTitleBar) mTitleBar->setVisible(false);
  if (mScoresButton) mScoresButton->setVisible(false);
  if (mSettingsButton) mSettingsButton->setVisible(false);
  if (mFullScreenButton) mFullScreenButton->setVisible(false);
  setKeypadEnabled(true);

  // The order matters. The side panels measure the back button to find their room, and the car is
  // fitted into the space that the buttons, the catalogue and the parts bar leave free.
  buildBottomButtons();
  buildPartWidgets();
  buildWorkbenchCar();
  if (benchCar) selectPart(benchCar->getEngine());

  longPress = LongPressGesture::create(this);
  if (longPress) addChild(longPress);
  addBenchGlow();
  // Comes after the widgets are built, because it switches each menu separately and skips those
  // that are still null.
  setTouchEnabled(true);
  schedule(schedule_selector(MenuGarageWorkshop::processMenuRequest));
  // With no saved tutorial step the default 0 is compared.
  if (SaveStore::getInt(kTutorialStepKey, 0) < kTutorialChoosePart) highlightSelectedPart();

  if (partsBar && benchCar && benchCar->getChassis())
    partsBar->refreshBodyBadge(static_cast<LibChassis*>(benchCar->getChassis()->libPart));
  if (partsBar) partsBar->refreshUpgradeBadges();

  partsAnimation = PartsAnimation::create(this);
  if (partsAnimation) {
    // Its z-order of 15 puts the reveal above the catalogue, the panel and the car, which use 2.
    addChild(partsAnimation, kRevealZOrder);
    // Starts only if this call found something new and the queue is not empty.
    if (partsAnimation->collectNewTiresAndEngines() > 0 && partsAnimation->getPendingCount() > 0)
      partsAnimation->start();
  }
  mCustomNavigation = true;
  return true;
}

void MenuGarageWorkshop::buildBottomButtons() {
  // Removing the old menu first lets the row be built again without leaving two sets of buttons;
  // the button pointers are then replaced below.
  if (bottomMenu) bottomMenu->removeFromParentAndCleanup(true);
  bottomMenu = CCMenu::create();
  bottomMenu->setPosition(CCPoint(0, 0));

  backButton = makeWorkshopButton("button-bg-left", nullptr, "BACK", this, menu_selector(MenuGarageWorkshop::onBack),
                                  kTextButtonCentre, 1.0f);
  if (backButton) {
    if (backButton->focusIcon) {
      // Mirrors the focus picture for the button on the left.
      backButton->focusIcon->setFlipX(true);
      backButton->focusIcon->setScaleX(0.95f);
    }
    backButton->setPosition(CCPoint(-kGarageBottomButtonX, kGarageBottomButtonY));
    bottomMenu->addChild(backButton, 2);
  }
  getPartsButton = makeWorkshopButton("button-bg-long", "shop_icon", "GET PARTS", this,
                                      menu_selector(MenuGarageWorkshop::onGetParts), kTextButtonCentre, 0.8f);
  if (getPartsButton) {
    if (getPartsButton->iconSprite)
      getPartsButton->iconSprite->setPosition(getPartsButton->iconSprite->getPosition() + CCPoint(5, 2));
    if (getPartsButton->focusIcon) getPartsButton->focusIcon->setScaleX(1.51f);
    getPartsButton->setPosition(CCPoint(0, kGarageBottomButtonY));
    getPartsButton->setScaleX(0.775f);
    bottomMenu->addChild(getPartsButton, 2);
  }
  // Any nonzero menuVariant gives a plain NEXT button. Otherwise START carries a stage picture,
  // which is decorated and placed by hand below. Both call onStart.
  const bool guided = displayFacts().menuVariant != 0;
  startButton = guided ? makeWorkshopButton("button-bg-right", nullptr, "NEXT", this,
                                            menu_selector(MenuGarageWorkshop::onStart), kTextButtonCentre, 1.0f)
                       : makeWorkshopButton("button-bg", "stage-circle-countryside", "START ", this,
                                            menu_selector(MenuGarageWorkshop::onStart), kStartButtonFlags, 1.0f);
  if (startButton) {
    if (startButton->focusIcon) startButton->focusIcon->setScaleX(0.95f);
    if (!guided && startButton->iconSprite) {
      attachStageCircle(startButton->iconSprite);
      startButton->iconSprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
      startButton->iconSprite->setPosition(CCPoint(55, 46));
      startButton->iconSprite->setScale(0.9f);
    }
    startButton->setPosition(CCPoint(kGarageBottomButtonX, kGarageBottomButtonY));
    bottomMenu->addChild(startButton, 2);
  }
  // The buttons live inside the tab bar, so their positions are in its space and carry its scale.
  // Code that measures them has to convert through world space and multiply by that scale.
  if (mTabBar) mTabBar->addChild(bottomMenu, 1);
}

void MenuGarageWorkshop::buildPartWidgets() {
  partMenu = GaragePartMenu::create(this);
  if (partMenu) {
    // Anchored at the top right, the catalogue keeps that corner fixed when layoutSidePanels
    // shrinks it, and its x position is its right edge, which getWorkArea relies on.
    partMenu->setAnchorPoint(CCPoint(1, 1));
    addChild(partMenu, kWidgetZOrder);
  }
  partPanel = GaragePartUpgrade::create(this);
  if (partPanel) {
    partPanel->setAnchorPoint(CCPoint(1, 1));
    // Shares the corner with the catalogue, so it starts hidden.
    partPanel->setVisible(false);
    addChild(partPanel, kWidgetZOrder);
  }
  layoutSidePanels();
  partsBar = GaragePartsBar::create();
  if (partsBar) {
    partsBar->delegate = this;
    layoutPartsBar();
    addChild(partsBar);
  }
}

float MenuGarageWorkshop::bottomButtonsTop() {
  // Without buttons the bottom margin stands in for their top edge.
  if (!backButton || !bottomMenu) return kScreenMargin;
  const float scale = mTabBar ? mTabBar->getScale() : 1.0f;
  const float centre = convertToNodeSpace(bottomMenu->convertToWorldSpace(backButton->getPosition())).y;
  // Half the drawn height above the centre: a button 100 high at scale 0.8 in an unscaled tab bar,
  // centred at y 40, ends at 40 + 0.5 * 100 * 0.8 = 80.
  return centre + 0.5f * backButton->getContentSize().height * std::fabs(backButton->getScaleY()) * scale;
}

// The catalogue and the panel hang from the top right corner; on a window
// too low for them they shrink so that the bottom buttons stay free.
void MenuGarageWorkshop::layoutSidePanels() {
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  // One margin lies above the panels and one between them and the buttons. A window 640 high with
  // buttons up to 80 leaves 540.
  const float room = win.height - kScreenMargin - bottomButtonsTop() - kScreenMargin;
  for (CCSprite* panel : {static_cast<CCSprite*>(partMenu), static_cast<CCSprite*>(partPanel)}) {
    if (!panel) continue;
    const float height = panel->getContentSize().height;
    // Shrinks but does not enlarge: in a room of 540 a panel 600 high gets 0.9 and one 500 high
    // stays at 1. Without a usable height or room the scale is 1 too.
    panel->setScale(height > 0 && room > 0 ? std::min(1.0f, room / height) : 1.0f);
    panel->setPosition(CCPoint(win.width - kCatalogueRightMargin, win.height - kScreenMargin));
  }
}

float MenuGarageWorkshop::partsBarScale(const CCSize& winSize) {
  if (winSize.height <= 0) return kPartsBarScale;
  // The tolerance takes in true 4:3, since 1024 by 768 gives 1.3333, about 0.0033 away. A 3:2
  // window gives 1.5 and gets the normal scale.
  return std::fabs(winSize.width / winSize.height - 1.33f) < 0.005f ? kPartsBarScale4x3 : kPartsBarScale;
}

void MenuGarageWorkshop::layoutPartsBar() {
  if (!partsBar) return;
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  const float scale = partsBarScale(win);
  const CCSize size = partsBar->size;
  partsBar->setScale(scale);
  // Places the bar by its lower left corner. In a window 960 by 640 a bar 1000 by 200 at 0.44 gets
  // x = 480 - 220 - 40 = 220 and y = 640 - 88 - 10 = 542.
  partsBar->setPosition(CCPoint(win.width * 0.5f - size.width * 0.5f * scale - kPartsBarLeftShift,
                                win.height - size.height * scale - kScreenMargin));
}

void MenuGarageWorkshop::buildWorkbenchCar() {
  benchCar = GarageCar::create(getGarageCarSelection(), this, true);
  if (!benchCar) return;
  benchCar->setAnchorPoint(CCPoint(0.5f, 0.5f));
  fitCar();
  addChild(benchCar, kWidgetZOrder);
  if (GarageChassis* chassis = benchCar->getChassis()) chassis->clearSlotHighlights();
  if (benchCar->isNew) {
    storeBenchCar();
    saveFilePending = true;
  }
  if (GarageChassis* chassis = benchCar->getChassis()) {
    // A second chassis node from the same library record: a node can have one parent, and the
    // first one belongs to the car on the bench.
    GarageChassis* image = GarageChassis::create(static_cast<LibChassis*>(chassis->libPart), this);
    if (image && partMenu && partMenu->chassisPanel.stockBar) {
      image->setScale(image->getScale() * kChassisImageScale);
      partMenu->chassisPanel.stockBar->setChassisImage(image);
    }
  }
}

// The rectangle left for the car, in this layer's coordinates: above the bottom buttons, left of
// the catalogue and below the parts bar, with a margin on each side. A missing widget gives its
// space back to the area.
CCRect MenuGarageWorkshop::getWorkArea() {
  const CCSize win = CCDirector::sharedDirector()->getWinSize();
  float bottom = kScreenMargin;
  if (backButton && mTabBar) {
    const CCPoint world = convertToNodeSpace(bottomMenu->convertToWorldSpace(backButton->getPosition()));
    bottom = world.y + 0.5f * backButton->getContentSize().height * backButton->getScaleX() * mTabBar->getScale() +
             kScreenMargin;
  }
  float right = win.width - kScreenMargin;
  if (partMenu)
    right = partMenu->getPositionX() - partMenu->getContentSize().width * partMenu->getScale() - kScreenMargin;
  const float top = partsBar ? partsBar->getPositionY() - kScreenMargin : win.height - kScreenMargin;
  // Held at zero so that a very small window does not give a negative size.
  return CCRect(kScreenMargin, bottom, std::max(0.0f, right - kScreenMargin), std::max(0.0f, top - bottom));
}

void MenuGarageWorkshop::fitCar() {
  if (!benchCar) return;
  const CCRect area = getWorkArea();
  const CCSize size = benchCar->getBoundingSize();
  if (size.width <= 0 || size.height <= 0) return;
  benchCar->setPosition(CCPoint(area.origin.x + area.size.width * 0.5f, area.origin.y + area.size.height * 0.5f));
  // The smaller ratio keeps the whole car inside without distorting it. An area of 600 by 300 and
  // a car of 400 by 150 give 1.5 and 2, so 1.5 is used; cars can be enlarged as well as shrunk.
  benchCar->setScale(std::min(area.size.width / size.width, area.size.height / size.height));
}

void MenuGarageWorkshop::addBenchGlow() {
  const CCRect area = getWorkArea();
  float buttonY = kScreenMargin;
  if (backButton && bottomMenu) buttonY = convertToNodeSpace(bottomMenu->convertToWorldSpace(backButton->getPosition())).y;
  QZSprite* glow = QZSprite::create("circle-64-soft");
  if (!glow) return;
  // A wide, flat stretch turns the round picture into a pool of light under the car. Added at the
  // default z-order 0, it draws behind the car at 2 although the car was added earlier.
  glow->setScaleX(9);
  glow->setScaleY(0.7f);
  glow->setOpacity(50);
  glow->setPosition(CCPoint(area.origin.x + area.size.width * 0.5f, buttonY + 40));
  addChild(glow);
  QZSprite* ring = QZSprite::create("circle-64");
  if (!ring) return;
  ring->setScaleX(9);
  ring->setScaleY(0.3f);
  ring->setOpacity(120);
  ring->setColor(ccColor3B{200, 212, 216});
  ring->setPosition(glow->getPosition() + CCPoint(0, 4));
  addChild(ring);
}

void MenuGarageWorkshop::onScreenResize(const CCSize& winSize) {
  MainMenuLayer::onScreenResize(winSize);
  // Panels and parts bar are placed before the car because fitCar measures the space between them.
  layoutSidePanels();
  layoutPartsBar();
  fitCar();
}

void MenuGarageWorkshop::setTouchEnabled(bool enabled) {
  menuTouchEnabled = enabled;
  MainMenuLayer::setTouchEnabled(enabled);
  // Menus in cocos2d take touches on their own, not through the layer that holds them, so
  // switching the layer alone would leave their buttons active.
  if (mTitleMenu) mTitleMenu->setTouchEnabled(enabled);
  if (mCounterMenu) mCounterMenu->setTouchEnabled(enabled);
  if (mChestMenu) mChestMenu->setTouchEnabled(enabled);
  if (partsBar && partsBar->menu) partsBar->menu->setTouchEnabled(enabled);
  if (bottomMenu) bottomMenu->setEnabled(enabled);
  if (benchCar && benchCar->getMenu()) benchCar->getMenu()->setEnabled(enabled);
  if (partPanel && partPanel->menu) partPanel->menu->setEnabled(enabled);
  // Turning touch back on also closes a card popup that is still open.
  if (enabled && cardPopup) removeCard();
}
