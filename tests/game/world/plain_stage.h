#pragma once
// The smallest stage: the seven required answers and nothing else. Tests
// derive from it for the one rule they look at.
#include "world/Stage.h"

class PlainStage : public Stage {
 public:
  float getHeight(float) override { return 0.0f; }
  const char* getGroundTexture() override { return "ground"; }
  const char* getSurfaceTexture() override { return "surface"; }
  const char* getDirtParticleFile() override { return "dirt.plist"; }
  float getGroundFriction(int) override { return 0.5f; }
  float getCollectableDensity() override { return 1.0f; }
  int getStageId() override { return 99; }
};
