#pragma once
// Cross-fades the run's backdrop into the next season as the car nears the
// first section of that season: the sky's spare layer takes the new sky
// picture and fades in while the shown one fades out, and the same for the
// hidden copies of the parallax backdrops. The two sets swap roles at every
// season change (the run-wide backgroundSwapCount keeps the parity).
//
// The sky owns the listed nodes; the swapper only points at them.
#include <string>
#include <vector>

#include "cocos2d.h"
#include "world/WorldObjectHooks.h"

class NewParallax;
class Parallax;
class WorldHost;

class BackgroundSwapper : public WorldSeasonSwapper {
 public:
  // The single parallax backdrop and its hidden copy.
  static constexpr int kParallaxTag = 88;
  static constexpr int kParallaxSwapTag = 89;
  // The first layer of each set of background layers; layer i adds i.
  static constexpr int kLayerTag = 88;
  static constexpr int kLayerSwapTag = 99;

  BackgroundSwapper(int blockIndex, const char* skyTextureName, WorldHost* owner, float swapDistance);
  ~BackgroundSwapper() override;

  void update(float distance) override;

  // 255 · x, clamped to 0..255 and truncated.
  static std::uint8_t fadeOpacity(float x);

  WorldHost* owner = nullptr;
  bool started = false;
  int blockIndex = 0;
  std::string skyTextureName;
  float swapDistance = 0.0f;
  Parallax* outgoingParallax = nullptr;
  Parallax* incomingParallax = nullptr;
  std::vector<NewParallax*> outgoingLayers;
  std::vector<NewParallax*> incomingLayers;
  int incomingSkyLayer = 1;
  int outgoingSkyLayer = 0;

 private:
  void start();
  void collectParallaxLayers(cocos2d::CCNode* sky, bool evenSwap);
};
