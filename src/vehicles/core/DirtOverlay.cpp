#include "vehicles/core/DirtOverlay.h"

using cocos2d::CCRenderTexture;

DirtOverlay* DirtOverlay::create(CCRenderTexture* canvas) {
  auto* overlay = new DirtOverlay();
  if (!canvas || !overlay->initWithTexture(canvas->getTexture())) {
    delete overlay;
    return nullptr;
  }
  overlay->canvas_ = canvas;
  canvas->retain();
  overlay->setFlipY(true);  // render textures are stored bottom-up
  overlay->autorelease();
  return overlay;
}

DirtOverlay::~DirtOverlay() {
  for (const Splat& splat : waiting_) splat.image->release();
  if (canvas_) canvas_->release();
}

void DirtOverlay::addSplat(cocos2d::CCSprite* image, cocos2d::CCPoint position, float scale,
                           cocos2d::ccColor3B colour) {
  image->retain();
  waiting_.push_back({image, position, scale, colour});
  if (waiting_.size() >= kMaxWaitingSplats) drawSplats();
}

void DirtOverlay::drawSplats() {
  if (waiting_.empty()) return;
  canvas_->begin();
  for (const Splat& splat : waiting_) {
    // The images are shared by every part: each splat sets its own look.
    splat.image->setScale(splat.scale);
    splat.image->setPosition(splat.position);
    splat.image->setColor(splat.colour);
    // Only where the target itself is opaque.
    splat.image->setBlendFunc({GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    splat.image->visit();
  }
  canvas_->end();
  ++passes_;
  for (const Splat& splat : waiting_) splat.image->release();
  waiting_.clear();
}

void DirtOverlay::visit() {
  drawSplats();
  CCSprite::visit();
}

void DirtOverlay::describeDrawing(cocos2d::CCDrawWalk& walk, const cocos2d::CCAffineTransform& toWorld) {
  // Drawn before the walk compares frames, so the canvas's new content counts.
  drawSplats();
  CCSprite::describeDrawing(walk, toWorld);
}
