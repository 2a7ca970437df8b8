#pragma once
// The weather over one track section of the seasons stage: snow, autumn
// leaves, summer motes or spring sparks from one emitter spread over the
// section's width, simulated ahead so the air is already full when the car
// arrives. The emitter draws at a twentieth of its own units, so its
// particle sizes and speeds read as small world lengths.
#include "cocos2d.h"

namespace cocos2d {
class CCParticleSnow;
}

class BackgroundParticles : public cocos2d::CCNode {
 public:
  enum Kind { kSnow = 1, kLeaves = 2, kSummer = 3, kSparks = 4 };
  static constexpr float kEmitterScale = 0.05f;
  static constexpr float kPreWarmSeconds = 25.0f;

  // position: the section's start x and base height; width: its length.
  // Null for a kind outside 1..4 (stages without weather).
  static BackgroundParticles* create(const cocos2d::CCPoint& position, int kind, float width);
  ~BackgroundParticles() override;

  void setup(const cocos2d::CCPoint& position, int kind, float width);

  cocos2d::CCParticleSnow* emitter = nullptr;  // a child of the node
  bool lowResolution = false;
};
