/*
 * Animates one beam sprite from a phase that swings back and forth: its size gives the beam's
 * length, its sign the side. Nothing happens until attach() succeeds, and nothing after remove().
 */
#include "vehicles/core/SirenLight.h"

#include <cmath>

#include "foundation/AssetVariant.h"

void SirenLight::attach(cocos2d::CCSprite* chassis, const char* texture, cocos2d::CCPoint position,
                        bool lowResolution) {
  if (!chassis || !texture) return;
  sprite_ = cocos2d::CCSprite::create(resolveTextureFile(texture).c_str());
  if (!sprite_) return;
  sprite_->setOpacity(200);
  chassis->addChild(sprite_, 1);
  position_ = lowResolution ? cocos2d::CCPoint(position.x * 0.5f, position.y * 0.5f) : position;
}

void SirenLight::step(bool sounding, bool lampHeld, float dt) {
  if (!sprite_) return;
  if (!sounding) {
    sprite_->setVisible(false);
    phase_ = 0.0f;
    return;
  }
  phase_ += rising_ ? kSwing * dt : -kSwing * dt;
  // Past the end the direction is set, not toggled, so a long frame that overshoots cannot reverse
  // it twice.
  if (phase_ > 1.0f) {
    rising_ = false;
  } else if (phase_ < -1.0f) {
    rising_ = true;
  }
  // Zero at mid-swing, which hides the change of side.
  sprite_->setScale(std::fabs(phase_ * 1.2f));
  // Flipped it grows out to the right of the lamp, else to the left.
  const bool right = phase_ > 0.0f;
  sprite_->setFlipX(right);
  sprite_->setAnchorPoint(right ? cocos2d::CCPoint(0.0f, 0.5f) : cocos2d::CCPoint(1.0f, 0.5f));
  sprite_->setPosition(position_);
  sprite_->setVisible(true);
  if (!lampHeld) remove();
}

void SirenLight::remove() {
  if (!sprite_) return;
  sprite_->removeFromParentAndCleanup(true);
  // Removal may free the sprite, so the pointer goes too.
  sprite_ = nullptr;
}
