/*
 * Builds a framed panel for one chassis and reports the player's choice through one of two
 * callbacks. The creator sets the targets and handlers after create and drives updateNavigation.
 * Buttons and keys both end in finish, which passes the panel as sender, so a handler can read
 * chassisId, and then takes the panel off its parent. Whoever keeps a pointer to the panel must
 * drop it in the callback.
 */
#include "garage/GarageChassisDetails.h"

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/MenuNavigation.h"
#include "foundation/QZSprite.h"
#include "foundation/StartupTables.h"
#include "foundation/TextButton.h"
#include "garage/ChassisDialogLayout.h"

using namespace cocos2d;

GarageChassisDetails* GarageChassisDetails::create(int chassisId, const char* imageName, const char* title,
                                                   const char* description) {
  auto* panel = new GarageChassisDetails();
  panel->chassisId = chassisId;
  // The texts are copied because a caller may pass c_str() of a temporary. Null becomes empty,
  // since a std::string cannot be built from a null pointer.
  panel->imageName = imageName ? imageName : "";
  panel->title = title ? title : "";
  panel->description = description ? description : "";
  if (!panel->init()) {
    delete panel;
    return nullptr;
  }
  panel->autorelease();
  return panel;
}

GarageChassisDetails::~GarageChassisDetails() = default;

bool GarageChassisDetails::init() {
  if (!CCNode::init()) return false;
  background = addChassisDialogFrame(this);
  if (!background) return false;
  const float s = chassisDialogScale();
  const CCSize box = background->getContentSize();
  addChassisDialogTitle(background, title.c_str());

  if (QZSprite* image = QZSprite::create(imageName.c_str())) {
    // A picture of zero width is left unscaled to avoid dividing by zero. Otherwise it spans 0.4
    // of the frame: a frame 1000 wide and a picture 500 wide at factor 1 give 0.8.
    if (image->getContentSize().width > 0)
      image->setScale(0.4f * box.width / (image->resolutionFactor * image->getContentSize().width));
    image->setPosition(CCPoint(0.25f * box.width, 0.68f * box.height));
    background->addChild(image);
  }
  // The text wraps in a box 1.5 frames wide and is then scaled by 0.6 * s, so with s at 1 its
  // lines span at most 0.9 of the frame.
  DynamicFont* text = DynamicFont::create(description.c_str(), 40, kCCTextAlignmentCenter,
                                          kCCVerticalTextAlignmentCenter, CCSize(1.5f * box.width, 0.4f * box.height),
                                          false);
  text->setScale(0.6f * s);
  text->setAnchorPoint(CCPoint(0.5f, 0.5f));
  text->setPosition(CCPoint(box.width / 2, 0.4f * box.height));
  background->addChild(text);

  closeButton = makeChassisDialogCloseButton(background, this, menu_selector(GarageChassisDetails::onClose));
  selectButton = createTextButton("button-bg", nullptr, Localization::translate("SELECT"), this,
                                  menu_selector(GarageChassisDetails::onSelect), 1.0f, kTextButtonCentre, 10, false,
                                  1.0f, 1.0f, 40);
  CCMenu* menu = CCMenu::create();
  menu->setPosition(CCPoint(0, 0));
  menu->addChild(closeButton);
  if (selectButton) {
    selectButton->setScale(0.85f * s);
    selectButton->setAnchorPoint(CCPoint(0.5f, 0));
    selectButton->setPosition(CCPoint(box.width / 2, 10));
    selectButton->setIcon("button-bg_focus", false);
    menu->addChild(selectButton);
  }
  background->addChild(menu);
  return true;
}

void GarageChassisDetails::finish(CCObject* target, SEL_MenuHandler handler) {
  // The callback may drop the dialog that holds this panel.
  retain();
  if (target && handler) (target->*handler)(this);
  removeFromParentAndCleanup(true);
  // Balances the retain above, but only when the pool drains, so the panel outlives the button or
  // key code that is still running on it.
  autorelease();
}

void GarageChassisDetails::onClose(CCObject*) { finish(closeTarget, closeHandler); }

void GarageChassisDetails::onSelect(CCObject*) { finish(selectTarget, selectHandler); }

void GarageChassisDetails::updateNavigation() {
  const bool right = takeNavKey(kInputGas);
  const bool left = takeNavKey(kInputBrake);
  const bool confirm = takeNavKey(kInputSelect);
  const bool back = takeNavKey(kInputBack);
  if (right)
    focus = kFocusClose;
  else if (left)
    focus = kFocusSelect;
  if (selectButton) selectButton->setFocusVisible(focus == kFocusSelect);
  if (closeButton) closeButton->setFocusVisible(focus == kFocusClose);
  // Confirm wins over back in the same frame, so finish runs at most once per call.
  if (confirm) {
    if (focus == kFocusSelect)
      onSelect(nullptr);
    else
      onClose(nullptr);
  } else if (back) {
    onClose(nullptr);
  }
}
