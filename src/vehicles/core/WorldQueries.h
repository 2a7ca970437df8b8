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
};
