#pragma once
// The run's game layer, as far as the application object reaches it.
#include "cocos2d.h"
#include "foundation/ValueDisplays.h"

class GameContentLayer;

class GameLayer : public cocos2d::CCLayer, public ValueBarOwner {
 public:
  // True shows the pause screen and stops the run's touch input.
  virtual void setPaused(bool paused) { paused_ = paused; }
  bool isPaused() const { return paused_; }
  virtual GameContentLayer* getContentLayer() { return contentLayer; }

  int barGameMode() override { return 0; }
  float risingMeterIndicator() override { return 0.0f; }
  bool vehicleWarningFlag() override { return false; }

  // Set by the application object: on its next frame the layer rebuilds its
  // render texture (and result panel) and re-uploads its vertex buffers.
  bool restoreRenderTexture = false;
  bool restoreGLBuffers = false;
  GameContentLayer* contentLayer = nullptr;

 private:
  bool paused_ = false;
};

// The running game layer; null when no run is on.
extern GameLayer* currentGameLayer;
