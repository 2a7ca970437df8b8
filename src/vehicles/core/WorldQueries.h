#pragma once
// What a vehicle asks of the world it drives in. The world layer implements
// it; every answer is about the track component under a given x.
#include "base/CCGeometry.h"

class WorldQueries {
 public:
  virtual ~WorldQueries() = default;

  // Rendered frames per second (1 / the last frame's duration).
  virtual float frameRate() const = 0;

  struct ComponentHazard {
    bool componentFound = false;
    bool hasHazard = false;
    int hazardKind = 0;  // 7: a deadly one
  };
  virtual ComponentHazard componentHazardAt(float x) const = 0;

  // Marks the secret of the component under x as found. True only when it
  // was not found before, so a secret pays once.
  virtual bool claimSecretAt(float x) = 0;

  struct Loop {
    bool found = false;
    cocos2d::CCPoint centre;
    float radius = 0.0f;
  };
  virtual Loop nearestLoop(float x) const = 0;

  // The level of the liquid under x (a pit's, or a block section's pit on
  // block-built stages); found is false where there is none.
  struct LiquidSurface {
    bool found = false;
    float y = 0.0f;
  };
  virtual LiquidSurface liquidSurfaceAt(float x) const = 0;

  // Scales the camera's zoom by factor (1: as the world chooses it), from
  // this frame on.
  virtual void setZoomFactor(float factor) = 0;
};
