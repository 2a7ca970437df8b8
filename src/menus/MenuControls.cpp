/*
 * Shows the guide picture for the connected controller kind with six translated labels around it.
 * init creates the picture and labels once as children of the tab bar, so they move and scale with
 * it, while onScreenResize makes the BACK button anew for each window size. A scheduled
 * updateRequests acts on requests left in mRequestedMenu. BACK, by touch or key, ends in
 * keyBackClicked, which follows returnTarget and brings back the banners that init hid.
 */
#include "menus/MenuControls.h"
#include "menus/MenuFade.h"

#include "foundation/DynamicFont.h"
#include "foundation/HostServices.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/TextButton.h"
#include "gameplay/GameController.h"
#include "menus/LanguageMenu.h"
#include "menus/MainMenuSelectCarLayer.h"
#include "menus/ReturnToMainMenu.h"

using namespace cocos2d;

namespace {

// The text is the translation key as well as the English wording; positions are in tab bar units
// from its origin.
struct GuideLabel {
  const char* text;
  CCPoint position;
  bool left;  // stands left of the picture, right aligned
};
// Each label points at its control in the guide pictures.
const GuideLabel kLabels[6] = {
    {"BRAKE", CCPoint(-200, 120), true},  {"MENU CONTROL", CCPoint(-200, -75), true},
    {"GAS", CCPoint(200, 120), false},    {"HIDE PEDALS", CCPoint(200, 55), false},
    {"BACK", CCPoint(200, -10), false},   {"SELECT", CCPoint(200, -75), false},
};
}  // namespace

// Must know the same kinds as pictureForKind. For other kinds both give null, and init then sets
// no title and adds no picture, though the labels still appear.
const char* MenuControls::titleForKind(int kind) {
  if (kind == 2) return "MOGA PRO";
  if (kind == 3) return "MOGA POCKET";
  return nullptr;
}

const char* MenuControls::pictureForKind(int kind) {
  if (kind == 2) return "Moga_Pro_Guide.png";
  if (kind == 3) return "Moga_Pocket_Guide.png";
  return nullptr;
}

MenuControls* MenuControls::create() {
  auto* screen = new MenuControls();
  if (!screen->init()) {
    delete screen;
    return nullptr;
  }
  screen->autorelease();
  return screen;
}

MenuControls::~MenuControls() = default;

bool MenuControls::init() {
  mScreenId = kScreenControls;
  mFocus = kFocusShopTab;
  if (!initMenu(nullptr, false)) return false;
  hideBanners();
  setKeypadEnabled(true);

  // Model names are not translated.
  if (const char* title = titleForKind(controllerKind)) setTitleText(title);
  if (const char* file = pictureForKind(controllerKind)) {
    picture = CCSprite::create(file);
    // The sprite is null when the image cannot be loaded; the labels do not depend on it.
    if (picture) {
      picture->setPosition(CCPoint(0, -10));
      picture->setScale(0.8f);
      mTabBar->addChild(picture);
    }
  }
  for (int i = 0; i < 6; ++i) {
    const GuideLabel& spec = kLabels[i];
    DynamicFont* label = DynamicFont::create(Localization::translate(spec.text), 42,
                                             spec.left ? kCCTextAlignmentRight : kCCTextAlignmentLeft,
                                             kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
    if (!label) continue;
    // The anchor is the edge nearest the picture, so a longer translation grows outward instead of
    // over the picture.
    label->setAnchorPoint(CCPoint(spec.left ? 1.0f : 0.0f, 0.5f));
    label->setPosition(spec.position);
    label->setScale(0.55f);
    mTabBar->addChild(label);
    labels[i] = label;
  }
  setTouchEnabled(true);
  schedule(schedule_selector(MenuControls::updateRequests));
  // Called after everything else is in place, so BACK exists even if no resize ever arrives.
  onScreenResize(CCDirector::sharedDirector()->getWinSize());
  return true;
}

void MenuControls::onScreenResize(const CCSize& size) {
  MainMenuLayer::onScreenResize(size);
  // The base may lay out before these parts exist, and BACK has nowhere to go until then.
  if (!mTabBar || !mTitleMenu) return;
  if (menu) menu->removeFromParentAndCleanup(false);
  menu = CCMenu::create();
  menu->setPosition(CCPoint(0, 0));
  menu->setAnchorPoint(CCPoint(0, 0));
  MenuItemButton* back = createTextButton("button-bg-left", nullptr, Localization::translate("BACK"), this,
                                          menu_selector(MenuControls::onBack), 1.0f, kTextButtonCentre, 10, false, 1.0f,
                                          1.0f, 40);
  const float c = mTabBar->getScale() > 0 ? mTabBar->getScale() : 1.0f;
  if (back) {
    back->setAnchorPoint(CCPoint(0.5f, 1.0f));
    back->setScale(0.8f);
    // Dividing by the tab bar's scale keeps the place on screen: at a height of 480 it is -168
    // units for c = 1 and -84 for c = 2, the same distance once scaled.
    back->setPosition(CCPoint(-250, -0.35f * size.height / c));
    menu->addChild(back);
  }
  // The base's key navigation reaches BACK through the shop tab's slot, so the slot has to follow
  // the newly made button.
  mShopTab = back;
  mShopTabTarget = this;
  mShopTabAction = menu_selector(MenuControls::onBack);
  mTabBar->addChild(menu);
  mTabBar->setPosition(CCPoint(size.width / 2, size.height / 2 + 15));
}

void MenuControls::updateRequests(float) {
  if (mRequestedMenu == kMenuRequestLanguage) {
    // Cleared before acting, so one request starts one scene change.
    mRequestedMenu = kMenuRequestNone;
    if (CCScene* next = LanguageMenu::scene(4)) switchScene(CCTransitionFade::create(kMenuFadeSeconds, next));
  } else if (mRequestedMenu == kMenuRequestMainMenu) {
    mRequestedMenu = kMenuRequestNone;
    returnToMainMenu();
  }
}

void MenuControls::onBack(CCObject*) { keyBackClicked(); }

void MenuControls::keyBackClicked() {
  if (!isKeypadEnabled()) return;
  playMenuClick();
  showBanners();
  // Only these two targets lead anywhere. Any other value would change no scene and still switch
  // the keypad off, so openers must keep to them.
  if (returnTarget == kReturnToMainMenu) {
    returnToMainMenu();
  } else if (returnTarget == kReturnToVehicleTab) {
    if (CCScene* tab = MainMenuSelectCarLayer::scene()) switchScene(CCTransitionFade::create(kMenuFadeSeconds, tab));
  }
  setKeypadEnabled(false);
}

void MenuControls::updateContentNavigation() {
  if (takeNavKey(kInputUp)) mFocus = kFocusSettings;
  if (takeNavKey(kInputDown)) mFocus = kFocusShopTab;
  if (takeNavKey(kInputSelect)) keyBackClicked();
}
