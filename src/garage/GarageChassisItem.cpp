/*
 * Builds one pressable cell of the chassis list from a library part and the texts given for it.
 * The creator sets itemDelegate and calls setLocked after create, since a new item says it is
 * locked but shows no padlock and is not yet disabled by it. A tap reports the part's id to the
 * delegate, then marks the part as seen and takes off the new-part icon. focusSprite starts hidden
 * and is switched by the owner.
 */
#include "garage/GarageChassisItem.h"

#include "foundation/DynamicFont.h"
#include "foundation/QZSprite.h"
#include "garage/GaragePartLibrary.h"

using namespace cocos2d;

namespace {
// "Forever" for the engine's repeat counts.
constexpr unsigned kNewIconPulses = 1000000;
constexpr int kNewPartUnseen = 1;

DynamicFont* itemText(const std::string& text) {
  return DynamicFont::create(text.c_str(), 40, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0),
                             false);
}
}  // namespace

GarageChassisItem* GarageChassisItem::create(LibPart* chassis, const char* imageName, const char* title,
                                             const char* description, const char* rarityText) {
  auto* item = new GarageChassisItem();
  item->chassis = chassis;
  item->imageName = imageName ? imageName : "";
  item->title = title ? title : "";
  item->description = description ? description : "";
  item->rarityText = rarityText ? rarityText : "";
  // The null test must come first, because init reads the chassis for its new-part flag.
  if (!chassis || !item->init()) {
    delete item;
    return nullptr;
  }
  item->autorelease();
  return item;
}

GarageChassisItem::~GarageChassisItem() = default;

bool GarageChassisItem::init() {
  if (!initWithSprite("garage/chassis-list-item-bg", this, menu_selector(GarageChassisItem::onTapped))) return false;
  const CCSize size = getContentSize();
  CCPoint imageAt(size.width / 2, 0.6f * size.height + 5);
  picture = QZSprite::create(imageName.c_str());
  if (picture && picture->getContentSize().width > 0) {
    picture->setScale(0.9f * size.width / (picture->resolutionFactor * picture->getContentSize().width));
    picture->setPosition(imageAt);
    addChild(picture);
  }
  titleLabel = itemText(title);
  titleLabel->setScale(0.8f);
  // Both labels hang from the picture's centre. An item 200 high has the centre at 0.6 * 200 + 5 =
  // 125, the name at 67 and the rarity at 35.
  titleLabel->setPosition(CCPoint(size.width / 2, imageAt.y - 58));
  addChild(titleLabel);
  rarityLabel = itemText(rarityText);
  rarityLabel->setScale(0.5f);
  rarityLabel->setPosition(CCPoint(size.width / 2, imageAt.y - 90));
  addChild(rarityLabel);

  // A default chassis gets no mark, even when its flag says unseen.
  if (chassis->newFlag == kNewPartUnseen && !chassis->isDefault) {
    newIcon = QZSprite2::create("garage/garage_new_part_icon");
    if (newIcon) {
      newIcon->setScale(0.6f);
      newIcon->setRotation(-10);
      newIcon->setPosition(CCPoint(40, size.height - 60));
      // Order 1 keeps the icon above the picture, the labels and the padlock, which are added at
      // the default order.
      addChild(newIcon, 1);
      // One pulse takes 1.2 + 0.1 + 1.2 + 0.1 = 2.6 s, so the repeats last about 30 days.
      newIcon->runAction(CCRepeat::create(
          CCSequence::create(CCEaseSineInOut::create(CCScaleTo::create(1.2f, 0.65f)), CCDelayTime::create(0.1f),
                             CCEaseSineInOut::create(CCScaleTo::create(1.2f, 0.6f)), CCDelayTime::create(0.1f), nullptr),
          kNewIconPulses));
    }
  }

  focusSprite = CCSprite::create("car-icon-focus.png");
  if (focusSprite) {
    focusSprite->setVisible(false);
    focusSprite->setPosition(CCPoint(size.width / 2, size.height / 2 + 8));
    focusSprite->setScaleX(0.5f);
    focusSprite->setScaleY(0.7f);
    addChild(focusSprite);
  }
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  return true;
}

void GarageChassisItem::setLocked(bool lock) {
  setEnabled(!lock);
  locked = lock;
  if (lock) {
    if (picture) picture->setColor(kLockedTint);
    // lockIcon also tells whether a padlock is shown, so locking twice adds only one.
    if (!lockIcon) {
      lockIcon = QZSprite::create("icon-lock");
      if (lockIcon) {
        lockIcon->setPosition(picture ? picture->getPosition() : CCPoint(getContentSize().width / 2, getContentSize().height / 2));
        lockIcon->setScale(0.5f);
        addChild(lockIcon);
      }
    }
  } else {
    if (picture) picture->setColor(ccc3(255, 255, 255));
    if (lockIcon) {
      lockIcon->removeFromParentAndCleanup(true);
      // Removing the child may free it, so the pointer is cleared; a later lock then makes a new
      // padlock.
      lockIcon = nullptr;
    }
  }
}

void GarageChassisItem::onTapped(CCObject*) {
  if (!chassis) return;
  const int id = chassis->libid;
  // The delegate must not free this item in the call, since newIcon is used afterwards.
  // GarageChassisDialog meets this by retaining its items.
  if (itemDelegate) itemDelegate->onChassisItemSelected(id);
  GaragePartLibrary::getInstance()->markPartSeen(id);
  if (newIcon) {
    newIcon->removeFromParentAndCleanup(true);
    newIcon = nullptr;
  }
}
