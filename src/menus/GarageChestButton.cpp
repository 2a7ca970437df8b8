/*
 * Shows a chest picture that is a menu button and a clock at once. Once a second updateCountdown
 * reads the save, the server clock and the chest timer and settles on one of three states: hidden,
 * counting down and disabled, or ready with a glow. Enabling, focusing and releasing the button
 * all end in applyTint, so the colour is worked out in one place from the enabled and focus
 * states.
 */
#include "menus/GarageChestButton.h"

#include <algorithm>
#include <cmath>

#include "foundation/DynamicFont.h"
#include "foundation/Localization.h"
#include "foundation/NumberFormat.h"
#include "foundation/QZClock.h"
#include "foundation/QZSprite.h"
#include "foundation/SaveStore.h"
#include "menus/GarageDailyChest.h"

using namespace cocos2d;

GarageChestButton* GarageChestButton::create(CCObject* target, SEL_MenuHandler selector, const ccColor3B& color) {
  auto* button = new GarageChestButton();
  button->baseColor = color;
  if (!button->initWithSprite(kPicture, target, selector)) {
    delete button;
    return nullptr;
  }
  button->autorelease();
  button->buildCountdown();
  return button;
}

GarageChestButton::~GarageChestButton() = default;

void GarageChestButton::buildCountdown() {
  countdownLabel = DynamicFont::create("", 44, kCCTextAlignmentCenter, kCCVerticalTextAlignmentCenter, CCSize(0, 0),
                                       false);
  if (countdownLabel) {
    const CCSize size = getContentSize();
    countdownLabel->setAnchorPoint(CCPoint(0.5f, 0.5f));
    countdownLabel->setPosition(CCPoint(size.width / 2, size.height / 2));
    countdownLabel->setScale(1.3f);
    addChild(countdownLabel);
  }
  // Run once by hand, because the first scheduled call comes only after a full second.
  updateCountdown(0);
  schedule(schedule_selector(GarageChestButton::updateCountdown), 1.0f);
}

void GarageChestButton::updateCountdown(float) {
  const bool starterOpened = SaveStore::getInt("GFT", 0) == 1;
  // Until "GFT" is 1 the chest is ready whatever the clock says. After that, without a valid clock
  // or with an interval of 0 or less, there is nothing to count and the button disappears.
  if (starterOpened && (!QZClock::sharedClock()->valid || GarageDailyChest::intervalSeconds() <= 0)) {
    setVisible(false);
    setEnabled(false);
    return;
  }
  setVisible(true);
  setEnabled(true);
  const float secondsLeft = GarageDailyChest::getSecondsLeft();
  if (starterOpened && secondsLeft > 0) {
    setReadyGlow(false);
    setEnabled(false);
    showCountdown(secondsLeft);
    return;
  }
  setEnabled(true);
  setReadyGlow(true);
  setLabelText(Localization::translate("READY"));
}

void GarageChestButton::showCountdown(float seconds) {
  // 59.6 seconds shows as 60, where a plain cast would give 59.
  const double rounded = std::round(static_cast<double>(seconds));
  // A float far past any interval would not fit the formatter's int.
  const int whole = static_cast<int>(std::clamp(rounded, -2147483648.0, 2147483647.0));
  setLabelText(formatDuration(whole));
}

void GarageChestButton::setLabelText(const std::string& text) {
  if (countdownLabel) countdownLabel->setString(text.c_str());
}

void GarageChestButton::setReadyGlow(bool on) {
  // The pointer doubles as the on/off state, so the call made each second neither stacks a second
  // glow nor restarts the turn.
  if (on && !readyGlow) {
    readyGlow = QZSprite::create("cartoonglow_small");
    if (!readyGlow) return;
    const CCSize size = getContentSize();
    readyGlow->setPosition(CCPoint(size.width / 2, size.height / 2));
    readyGlow->setScale(3.0f);
    readyGlow->setOpacity(128);
    addChild(readyGlow, -1);
    readyGlow->runAction(CCRepeatForever::create(CCRotateBy::create(kGlowTurnSeconds, 360.0f)));
  } else if (!on && readyGlow) {
    readyGlow->removeFromParentAndCleanup(true);
    readyGlow = nullptr;
  }
}

void GarageChestButton::setEnabled(bool enabled) {
  // The engine's switch only: this button shows its own disabled tint.
  CCMenuItem::setEnabled(enabled);
  applyTint(enabled);
}

void GarageChestButton::setFocusVisible(bool visible) {
  // Set before applyTint, which reads it.
  focused = visible;
  applyTint(isEnabled());
  if (focusIcon) focusIcon->setVisible(visible);
}

void GarageChestButton::unselected() {
  MenuItemButton::unselected();
  applyTint(isEnabled());  // the press greyed the chest
}

void GarageChestButton::applyTint(bool enabled) {
  ccColor3B color = enabled ? baseColor : kDisabledTint;
  // Focus darkens whichever colour was picked: a disabled 50 becomes 10. The max stops a channel
  // below 40 at 0, where the cast to GLubyte would otherwise wrap it to a bright value.
  if (focused) {
    auto darker = [](GLubyte c) { return static_cast<GLubyte>(std::max(0, c - kFocusDarkening)); };
    color = ccColor3B{darker(color.r), darker(color.g), darker(color.b)};
  }
  setColor(color);
}
