#pragma once
// The sprite showing a car part's mud canvas. Splats wait in it and are
// drawn into the canvas together when the overlay is next drawn (or
// described for drawing): each pass into a render texture switches the
// framebuffer twice, which makes a software rasteriser finish its queued
// work, so one pass per part per drawn frame instead of one per splat.
// Frames that are not drawn only collect.
#include <cstddef>
#include <vector>

#include "cocos2d.h"

class DirtOverlay : public cocos2d::CCSprite {
 public:
  // Shows `canvas` (retained) upright.
  static DirtOverlay* create(cocos2d::CCRenderTexture* canvas);
  ~DirtOverlay() override;

  // One splat of `image` (retained until drawn) at `position` in canvas
  // pixels, drawn over what is opaque in the canvas.
  void addSplat(cocos2d::CCSprite* image, cocos2d::CCPoint position, float scale, cocos2d::ccColor3B colour);
  // Draws the waiting splats into the canvas in one pass.
  void drawSplats();
  std::size_t waitingSplats() const { return waiting_.size(); }
  // Passes into the canvas so far.
  unsigned int passes() const { return passes_; }

  void visit() override;
  void describeDrawing(cocos2d::CCDrawWalk& walk, const cocos2d::CCAffineTransform& toWorld) override;

  // Undrawn runs draw a pass once this many wait, so waiting stays bounded.
  static constexpr std::size_t kMaxWaitingSplats = 512;

 private:
  struct Splat {
    cocos2d::CCSprite* image;
    cocos2d::CCPoint position;
    float scale;
    cocos2d::ccColor3B colour;
  };
  cocos2d::CCRenderTexture* canvas_ = nullptr;
  std::vector<Splat> waiting_;
  unsigned int passes_ = 0;
};
