#pragma once
// What the world's own pieces (terrain, track sections, backdrops) and the
// level objects ask of the run that hosts them. The run's content layer
// implements it, so neither reaches up into the run's classes.
#include "base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
class GameContentLayer;
class GameContentNode;
class PlayerCar;
class RunEvents;
class Stage;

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

  // ---- what the level objects ask of the run ----
  // The run's stage and car; null until the world has them.
  virtual Stage* runStage() const = 0;
  virtual PlayerCar* runVehicle() const = 0;
  // The run layer's events; null during set-up.
  virtual RunEvents* runEvents() const = 0;
  // The run's sky (the parent of the moon and parallax layers), or null.
  virtual cocos2d::CCNode* runSky() const = 0;
  // The stage's formula with the spawners' components laid into it.
  virtual float getTerrainHeight(float x, bool raw, bool accumulate) = 0;
  // Removal at the next tick; a node queued twice goes once.
  virtual void queueRemoval(cocos2d::CCNode* node) = 0;
  // Lowers the toxic meter (a carrot's cure).
  virtual void decreaseToxicLevel(float amount) = 0;
};

// The run's content layer as the host it is. The creator placements still
// carry the layer itself; the run, which knows both, defines this.
WorldHost* worldHostOf(GameContentLayer* layer);
