// The booster: one press spends one booster and pushes the vehicle along a
// falling sine curve for 2 s; then the button rests for 3 s.
#include <algorithm>

#include "SimpleAudioEngine.h"
#include "foundation/BoosterStock.h"
#include "foundation/Easing.h"
#include "foundation/GameState.h"
#include "gameplay/GameLayer.h"
#include "gameplay/GamePauseScreen.h"
#include "gameplay/NitroButton.h"
#include "vehicles/core/PlayerCar.h"

using namespace cocos2d;

namespace {

constexpr float kBoostSeconds = 2.0f;
constexpr float kCooldownSeconds = 3.0f;
constexpr int kSineOut = 6;

void setGauge(NitroButton* button, float percent) {
  if (button && button->gauge) button->gauge->setPercentage(percent);
}

// Empty unless the burn action still owns the gauge.
void emptyGauge(NitroButton* button) {
  if (!button || !button->gauge) return;
  if (!button->gauge->getActionByTag(NitroButton::kBurnActionTag)) button->gauge->setPercentage(0.0f);
}

}  // namespace

// Starts a burn unless one is running or cooling down, and spends the booster only after every
// check has passed. The push itself comes from updateNitro, so boostFactor starts at 0.
void GameLayer::activateNitro() {
  if (!nitroAllowed || nitroActive || nitroCooling) return;
  if (boosterCount() <= 0) return;
  if (car && car->isCrashed()) return;

  consumeBooster();
  ++boostersUsed;
  if (nitroButton) nitroButton->updateCountLabel();

  boostFactor = 0.0f;
  // The car's values are read once and hold for the whole burn; without a car both are 0 and so is
  // the push.
  nitroForceOffset = car ? car->getNitroForceOffset() : 0.0f;
  nitroForceScale = car ? car->getNitroForceScale() : 0.0f;
  nitroTime = 0.0f;
  nitroCooldownTime = 0.0f;
  if (soundEnabled) {
    nitroSoundId = static_cast<int>(
        CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("audio/steam-release.ogg", false, 0.5f));
  }
  nitroActive = true;
}

void GameLayer::updateNitro(float dt) {
  // Cooling is handled before the crash and pause checks, so neither of them holds this clock.
  if (nitroCooling) {
    nitroCooldownTime += dt;
    if (nitroCooldownTime > kCooldownSeconds) endNitroCooldown();
    return;
  }
  if (!nitroActive) return;
  // A crash freezes the push where it was and holds the clock at 0.
  if (car && car->isCrashed()) {
    nitroTime = 0.0f;
    return;
  }
  // The clock stands still and boostFactor keeps its last value, so the burn goes on where it
  // stopped.
  if (resultTime > 0.01f || isPaused()) return;

  nitroTime += dt;
  if (nitroTime > kBoostSeconds) {
    setGauge(nitroButton, 0.0f);
    stopNitro();
    return;
  }
  const float t = nitroTime / kBoostSeconds;
  setGauge(nitroButton, (1.0f - t) * 100.0f);
  // At nitroTime 0.5, t is 0.25: the gauge shows 75 and the curve gets 0.75. The offset is added
  // after the scaling, so it stays in the push until stopNitro sets the factor to 0.
  boostFactor = applyEasing(kSineOut, std::clamp(1.0f - t, 0.0f, 1.0f)) * nitroForceScale + nitroForceOffset;
}

void GameLayer::stopNitro() {
  if (nitroSoundId != -1) {
    CocosDenshion::SimpleAudioEngine::sharedEngine()->stopEffect(static_cast<unsigned int>(nitroSoundId));
    nitroSoundId = -1;
  }
  nitroActive = false;
  // After a burn nitroCooldownTime is still 0 from activateNitro, so the full 3 s lie ahead.
  nitroCooling = true;
  boostFactor = 0.0f;
}

void GameLayer::endNitroCooldown() {
  nitroCooling = false;
  if (boosterCount() > 0 && nitroAllowed) {
    if (nitroButton) nitroButton->playRefillEffect();
  } else {
    emptyGauge(nitroButton);
  }
}

// Withdrawing permission blocks new burns but doesn't end a running one.
void GameLayer::refreshNitroMeter(bool allowed) {
  nitroAllowed = allowed;
  if (!allowed) {
    emptyGauge(nitroButton);
  } else if (boosterCount() > 0) {
    if (nitroButton) nitroButton->playRefillEffect();
  }
}
