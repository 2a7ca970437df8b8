/*
 * Shows one tune value as a bar with text and changes it through two buttons. A press goes to
 * setValue with the current value plus or minus one; setValue clamps it, stores it in the part's
 * definition, redraws through refresh and then tells the delegate. The row keeps no copy of the
 * value, so after a change made elsewhere refresh has to be called. It holds plain pointers to the
 * part, the property and the delegate, which must outlive it.
 */
#include "garage/GarageUpgradeNode.h"

#include <algorithm>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/MenuItemButton.h"
#include "foundation/QZSprite.h"
#include "garage/GaragePart.h"
#include "garage/GaragePartLibrary.h"
#include "garage/PartTextTable.h"

using namespace cocos2d;

namespace {
constexpr float kBarScaleY = 0.9f;
constexpr GLubyte kFillGrey = 90;
constexpr float kRowButtonScale = 0.8f;
constexpr int kRowFontSize = 40;
constexpr int kRowTextZOrder = 2;
}  // namespace

GarageUpgradeNode* GarageUpgradeNode::create(GaragePart* part, PartProperty* property, Delegate* delegate) {
  // A null delegate is accepted, because setValue checks it before reporting.
  if (!part || !part->libPart || !part->getDef() || !property) return nullptr;
  auto* row = new GarageUpgradeNode(part, property, delegate);
  // Already in the autorelease pool before init, so a row whose init fails needs no delete.
  row->autorelease();
  return row->init() ? row : nullptr;
}

MenuItemButton* GarageUpgradeNode::buildButton(const char* image, SEL_MenuHandler handler, float x) {
  MenuItemButton* button = MenuItemButton::create(image, this, handler);
  button->setScale(kRowButtonScale);
  button->setPosition(CCPoint(x, 0));
  button->dimImageWhenDisabled = true;
  button->setIcon("garage/button-plus-minus_focus", false);
  menu->addChild(button);
  return button;
}

bool GarageUpgradeNode::init() {
  if (!CCNode::init()) return false;
  if (QZSprite* track = QZSprite::create(kBarImage)) {
    track->setPosition(CCPointZero);
    track->setScaleY(kBarScaleY);
    // The black track lies under the grey fill and shows through where the bar is not filled.
    track->setColor(ccBLACK);
    addChild(track);
  }
  if (CCSprite* fill = CCSprite::create((std::string(kBarImage) + ".png").c_str())) {
    fill->setColor(ccc3(kFillGrey, kFillGrey, kFillGrey));
    progressBar = CCProgressTimer::create(fill);
    progressBar->setType(kCCProgressTimerTypeBar);
    // A midpoint at the left edge and a change rate along x alone make the bar grow from left to
    // right.
    progressBar->setMidpoint(CCPoint(0, 0.5f));
    progressBar->setBarChangeRate(CCPoint(1, 0));
    progressBar->setPosition(CCPointZero);
    // A placeholder, like the label's first text; refresh sets the real value at the end of init.
    progressBar->setPercentage(50);
    progressBar->setScaleY(kBarScaleY);
    addChild(progressBar);
  }
  menu = CCMenu::create();
  menu->setPosition(CCPointZero);
  minusButton = buildButton("garage/button-minus", menu_selector(GarageUpgradeNode::onMinus), -kButtonOffset);
  plusButton = buildButton("garage/button-plus", menu_selector(GarageUpgradeNode::onPlus), kButtonOffset);
  addChild(menu);

  titleLabel = DynamicFont::create(titleText().c_str(), kRowFontSize, kCCTextAlignmentCenter,
                                   kCCVerticalTextAlignmentCenter, CCSizeZero, false);
  titleLabel->setScale(0.6f);
  titleLabel->setPosition(CCPoint(0, 50));
  titleLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
  addChild(titleLabel, kRowTextZOrder);
  valueLabel = DynamicFont::create("1/2", kRowFontSize, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter,
                                   CCSizeZero, false);
  valueLabel->setScale(0.7f);
  valueLabel->setPosition(CCPointZero);
  valueLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
  addChild(valueLabel, kRowTextZOrder);
  refresh();
  return true;
}

std::string GarageUpgradeNode::titleText() const {
  std::string key = property->name;
  // Matches TURBO anywhere in the property name, not just as the whole name.
  if (isElectricEngine(part->libPart->libid) && key.find("TURBO") != std::string::npos)
    key = Localization::translate("ACCELERATION");
  return lookupPartText(key.c_str());
}

int GarageUpgradeNode::currentValue() const { return part->getDef()->getProperty(property->name); }
// A part at level 3 is tuned from 0 to 4. The level must be 0 or more, since refresh divides by
// this value and setValue uses it as the upper bound of the clamp.
int GarageUpgradeNode::maximum() const { return part->libPart->level + 1; }

void GarageUpgradeNode::refresh() {
  const int v = currentValue(), top = maximum();
  valueLabel->setString((std::to_string(v) + "/" + std::to_string(top)).c_str());
  valueLabel->updateLayout();
  if (progressBar) progressBar->setPercentage(static_cast<float>(v) * 100.0f / static_cast<float>(top));
}

void GarageUpgradeNode::setValue(int v) {
  const int top = maximum();
  // With a maximum of 4, a plus at 4 asks for 5, is clamped to 4, plays the end sound and returns
  // below without storing or reporting. A plus at 3 reaches 4 and plays both sounds.
  const int r = std::clamp(v, 0, top);
  // The stop sounds at either end, also when the value was already there.
  if (r == 0 || r == top) playGarageEffect(kEndSound);
  if (r == currentValue()) return;
  playGarageEffect(kWrenchSound);
  // Stored before the next two calls, because refresh reads the value back from the definition and
  // the delegate expects it there.
  part->getDef()->setProperty(property->name, r);
  refresh();
  if (delegate) delegate->onTuneValueChanged(part);
}

void GarageUpgradeNode::setTouchEnabled(bool enabled) { menu->setEnabled(enabled); }
