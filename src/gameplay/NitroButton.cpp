/*
 * Builds the booster button and keeps its picture in step with the stock. Creation fails only when
 * the menu item or the background can't be made; gauge, icon and label may be missing, so code
 * that uses them tests for null. The run layer drains the gauge during a burn, calls
 * updateCountLabel after spending a booster and playRefillEffect when the next one may be used.
 */
#include "gameplay/NitroButton.h"

#include <string>

#include "foundation/BitmapLabel.h"
#include "foundation/BoosterStock.h"
#include "foundation/DisplayFacts.h"
#include "foundation/QZSprite.h"
#include "gameplay/GameLayer.h"
#include "world/Stage.h"

using namespace cocos2d;

namespace {

// Game mode 1 has its own art under the same names with "-rgck".
std::string artName(const char* base, bool special) { return special ? std::string(base) + "-rgck" : base; }

}  // namespace

NitroButton::~NitroButton() = default;

NitroButton* NitroButton::create(CCObject* target, Stage* stage) {
  auto* button = new NitroButton();
  if (!button->init(target, stage)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  return button;
}

bool NitroButton::init(CCObject* target, Stage* stage) {
  if (!initWithTarget(target, menu_selector(GameLayer::onNitroButton))) return false;
  const bool special = stage && stage->getGameMode() == 1;

  QZSprite* backgroundArt = QZSprite::create(artName("nitro_button_pressed", special).c_str());
  background = backgroundArt;
  if (!background) {
    CCLog("NitroButton: no background art");
    return false;
  }
  background->setScale(0.5f);
  const CCSize size = background->getContentSize();
  const CCPoint centre(size.width * 0.5f, size.height * 0.5f);
  background->setPosition(centre);
  addChild(background);

  if (CCSprite* fill = QZSprite::create(artName("nitro_button", special).c_str())) {
    gauge = CCProgressTimer::create(fill);
    gauge->setType(kCCProgressTimerTypeBar);
    // Midpoint at the bottom and change along y alone: the fill stands on the lower edge and its
    // top sinks as the percentage falls.
    gauge->setMidpoint(CCPoint(0.5f, 0.0f));
    gauge->setBarChangeRate(CCPoint(0.0f, 1.0f));
    gauge->setAnchorPoint(CCPoint(0.5f, 0.5f));
    gauge->setPercentage(100.0f);
    const CCSize own = gauge->getContentSize();
    gauge->setPosition(CCPoint(own.width * 0.5f, own.height * 0.5f));
    background->addChild(gauge);
  } else {
    CCLog("NitroButton: no gauge art");
  }

  if (QZSprite* art = QZSprite::create(artName("nitro_icon_ingame", special).c_str())) {
    icon = art;
    icon->setScale(0.75f);
    icon->setPosition(centre);
    icon->setVisible(special);
    addChild(icon);
  }

  countLabel = createBitmapLabel("00", 1000.0f, false);
  if (countLabel) {
    const bool lowTier = displayFacts().resolutionTier == 0;
    const float d = special || lowTier ? 5.0f : -5.0f;
    countLabel->setScale(countLabel->getScale() * 0.7f);
    countLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // The corner is measured on the drawn picture: with high-resolution art
    // the content size is twice the points it covers.
    const CCSize normal = backgroundArt->normalContentSize();
    // The background is drawn at half size, so a quarter of the normal size is half of what is
    // seen: 200 wide shows as 100, and the corner lies 50 from the centre before d shifts it.
    countLabel->setPosition(CCPoint(centre.x + 0.25f * normal.width + d, centre.y + 0.25f * normal.height + d));
    addChild(countLabel);
  }
  updateCountLabel();
  // Twice the drawn size: a thumb finds the button easily.
  setContentSize(size);
  return true;
}

void NitroButton::updateCountLabel() {
  if (countLabel) countLabel->setString(std::to_string(boosterCount()).c_str());
}

void NitroButton::playRefillEffect() {
  if (gauge) {
    // An action left running on the gauge could go on changing the percentage set next.
    gauge->stopAllActions();
    gauge->setPercentage(100.0f);
  }
  // If a bounce is still running, a second one would compete with it over the button's scale.
  stopActionByTag(kRefillActionTag);
  setScale(1.15f);
  CCAction* bounce = CCEaseElasticOut::create(CCScaleTo::create(0.75f, 1.0f, 1.0f));
  bounce->setTag(kRefillActionTag);
  runAction(bounce);
}
