#include "menus/GarageUnlockChest.h"

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/QZSprite.h"

using namespace cocos2d;

GarageUnlockChest* GarageUnlockChest::create() {
  auto* chest = new GarageUnlockChest();
  if (!chest->initChest()) {
    delete chest;
    return nullptr;
  }
  chest->autorelease();
  return chest;
}

GarageUnlockChest::~GarageUnlockChest() = default;

bool GarageUnlockChest::initChest() {
  // A plain engine sprite: the chest screen loads the same file by name.
  if (!initWithFile((spriteName + ".png").c_str())) return false;
  // The tint is the chest's own: the glow stays gold, the word white.
  setCascadeColorEnabled(false);
  setColor(chestColor);
  const CCSize size = getContentSize();
  const CCPoint centre(size.width / 2, size.height / 2);

  glow = QZSprite::create("cartoonglow_small");
  if (glow) {
    glow->setPosition(centre);
    glow->setScale(3.0f);
    glow->setOpacity(128);
    addChild(glow, -1);
  }
  giftLabel = DynamicFont::create(Localization::translate("GIFT"), 44, kCCTextAlignmentCenter,
                                  kCCVerticalTextAlignmentCenter, CCSize(0, 0), false);
  if (giftLabel) {
    giftLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
    giftLabel->setPosition(centre);
    giftLabel->setScale(1.3f);
    // A long translation shrinks to stay on the chest instead of spilling off it.
    const float width = giftLabel->getContentSize().width * giftLabel->getScaleX();
    if (width > size.width && width > 0) giftLabel->setScale(1.3f * size.width / width);
    addChild(giftLabel);
  }
  spinGlow();
  return true;
}

void GarageUnlockChest::spinGlow() {
  if (glow) glow->runAction(CCRepeatForever::create(CCRotateBy::create(kGlowTurnSeconds, 360.0f)));
}
