#pragma once
// What the world's own pieces (terrain, track sections, backdrops) ask of
// the run that hosts them. The run's content layer implements it, so the
// world never reaches up into the run or the vehicle.
#include "base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
class GameContentNode;

class WorldHost {
 public:
  virtual ~WorldHost() = default;

  // The node the world is drawn in; its camera is the run's camera.
  virtual cocos2d::CCNode* hostNode() = 0;
  // The parent of every world node of the run; null before the world exists.
  virtual GameContentNode* worldContentNode() const = 0;
  // Widens or restores the camera's zoom range (wide-zoom areas).
  virtual void setWideZoom(bool wide) = 0;

  // Where the car is drawn, with the angle its lights point; no car, no light.
  struct VehicleLight {
    bool present = false;
    cocos2d::CCPoint position;
    float angle = 0.0f;
  };
  virtual VehicleLight vehicleLight() const = 0;
  // The car sprite's position; (0, 0) without a car.
  virtual cocos2d::CCPoint vehicleSpritePosition() const = 0;
  // The camera's target this frame and the frame before.
  virtual cocos2d::CCPoint cameraTargetNow() const = 0;
  virtual cocos2d::CCPoint cameraTargetBefore() const = 0;
};
