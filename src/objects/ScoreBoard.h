#pragma once
// An in-world sign with the current vehicle's icon and the last and best
// jump on this stage. It hears of landings from the vehicle and blinks when
// a jump sets a record.
#include <string>

#include "cocos2d.h"
#include "vehicles/core/PlayerCar.h"

class PhysicsWorld;

class ScoreBoard : public cocos2d::CCNode, public PlayerCar::PlayerCarTrickListener {
 public:

  // The board stands `height` world units tall with its lower left corner
  // at the node's position.
  static ScoreBoard* create(PhysicsWorld* physicsWorld, const char* imageFile, float height);
  // Touches no vehicle: the listener set is left in onExit.
  ~ScoreBoard() override;

  void preFrameUpdate(double dt) override;
  void onExit() override;
  void onJumpLanded(int metres, bool newRecord) override;

  cocos2d::CCLabelBMFont* getLabel() const { return label; }
  PlayerCar* getVehicle() const { return vehicle; }
  // The readout for a jump and the stored best of the selected stage and vehicle.
  static std::string readout(int metres);

 private:
  ScoreBoard() = default;
  bool build(const char* imageFile, float height);

  PlayerCar* vehicle = nullptr;
  PhysicsWorld* physicsWorld = nullptr;
  cocos2d::CCLabelBMFont* label = nullptr;
};
