/*
 * Moves a moon sprite along a cosine arc. Creation picks base point, swing and rate from the stage
 * and window size; the frame update then derives the position from elapsed time alone. Without a
 * stage or picture the node still travels, with no sprite.
 */
#include "world/backdrops/Moon.h"

#include <cmath>

#include "foundation/DisplayFacts.h"
#include "foundation/QZSprite.h"
#include "foundation/StageIds.h"
#include "world/Stage.h"

using namespace cocos2d;

namespace {
constexpr int kMoonHighStage = stage_id::kHaunted;  // its moon rises higher and swings wider
}

Moon* Moon::create(CCNode* parent, Stage* stage, const CCSize& windowSize) {
  auto* moon = new Moon();
  moon->init();
  moon->autorelease();
  moon->parent_ = parent;
  if (stage) {
    if (QZSprite* sprite = QZSprite::create(stage->getMoonTexture())) {
      const bool lowTier = displayFacts().resolutionTier == 0;
      sprite->setScale(stage->getMoonScale() * (lowTier ? 2.0f : 1.0f));
      moon->addChild(sprite);
      moon->sprite_ = sprite;
    } else {
      CCLog("Moon picture \"%s\" could not be loaded", stage->getMoonTexture() ? stage->getMoonTexture() : "");
    }
  }
  const float w = windowSize.width;
  const float h = windowSize.height;
  if (stage && stage->getStageId() == kMoonHighStage) {
    // The peak is at h / 2 - 160, against h / 2 - 60 elsewhere: the base is 200 lower and the
    // swing 100 wider.
    moon->base_ = CCPoint(100.0f - w * 0.5f, h * 0.5f - 340.0f);
    moon->amplitude_ = 180.0f;
  } else {
    moon->base_ = CCPoint(100.0f - w * 0.5f, h * 0.5f - 140.0f);
    moon->amplitude_ = 80.0f;
    if (moon->sprite_) moon->sprite_->setColor(ccColor3B{200, 200, 200});
  }
  // Puts the top of the arc at x = 20. With w = 960 the start is x = -380 and the rate 0.002, so
  // the phase climbs from -0.8 to 0 in 400 seconds.
  moon->rate_ = 0.8f / (w * 0.5f - 80.0f);
  moon->setPosition(moon->base_);
  return moon;
}

void Moon::preFrameUpdate(double dt) {
  elapsed_ += static_cast<float>(dt);
  setPosition(CCPoint(base_.x + elapsed_, base_.y + amplitude_ * std::cos(rate_ * elapsed_ - 0.8f)));
  // The parent's frame walk holds a reference, so removing ourselves here is safe.
  if (getPositionX() > kLeaveX && getParent()) removeFromParentAndCleanup(true);
}
