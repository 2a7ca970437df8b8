#pragma once
// What the world's own pieces (terrain, track sections, backdrops) and the
// level objects ask of the run that hosts them. The run's content layer
// implements it, so neither reaches up into the run's classes.
#include "base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}

class GameContentNode;
class PlayerCar;
class RunEvents;
class Stage;
class b2Body;

class WorldHost {
 public:
  virtual ~WorldHost() = default;

  // The node the world is drawn in; its camera is the run's camera.
  virtual cocos2d::CCNode* hostNode() = 0;
  // The parent of every world node of the run; null before the world exists.
  virtual GameContentNode* worldContentNode() const = 0;
  // Widens or restores the camera's zoom range (wide-zoom areas).
  virtual void setWideZoom(bool wide) = 0;

  // ---- what the track sections and the glow layer read of the car and the run ----
  // Without a car the answers are null, zero and "not crashed".
  virtual bool hasVehicle() const = 0;
  // Where the car is (its chassis, not its sprite).
  virtual cocos2d::CCPoint vehiclePosition() const = 0;
  virtual b2Body* vehicleChassis() const = 0;
  // The driver's torso; some cars have none.
  virtual b2Body* vehicleTorso() const = 0;
  // The size of the box around every body of the car; writes the box
  // centre's offset from the chassis.
  virtual cocos2d::CCPoint vehicleBoundingBox(cocos2d::CCPoint& centreOffset) const = 0;
  virtual float vehicleWheelRadius() const = 0;
  // The car's speed figure for the neon road.
  virtual float vehicleNeonSpeed() const = 0;
  virtual bool isVehicleCrashed() const = 0;
  // Ends the run: the car fell below the neon road or was torn apart on it.
  virtual void crashVehicle() = 0;
  // The run's stage; null before it has one.
  virtual Stage* runStage() const = 0;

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
  // The run's car; null until the world has it (its stage: runStage above).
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
