#pragma once
// A pipe end in the floor from which a flame burns and pauses in a fixed
// rhythm. While it burns, a car part inside the flame is pushed up, harder
// the closer it is to the pipe, and the car itself also hears the contact;
// while it pauses, the flame's body is off and nothing touches it. The pipe
// is solid: cars drive over it.
#include <string>
#include <vector>

#include "gameplay/sensors/SensorArea.h"

class FlameTrap : public SensorArea {
 public:
  static constexpr float kDefaultPhase = 5.0f;
  static constexpr const char* kFlameFile = "fire2.plist";

  // The flame stands on origin (the outline is not used). Settings:
  // "startDelay" (the first burn), "timePause" and "timePlay" (seconds).
  static FlameTrap* create(const cocos2d::CCPoint& origin, const std::vector<cocos2d::CCPoint>& outline,
                           PhysicsWorld* physicsWorld, WorldHost* layer, const std::string& params,
                           const std::string& where = "flame trap");
  ~FlameTrap() override;

  void onVehicleContact(b2Body* vehicleBody) override;
  bool passOn() override { return true; }
  void preFrameUpdate(double dt) override;

  // The upward push on a car part of `mass` whose centre is `distance` from
  // the pipe's centre: 90 x mass at 2 units, falling with the square.
  static float pushAt(float distance, float mass);

  bool isBurning() const { return burning; }
  float getPhaseDuration() const { return phaseDuration; }
  float getStartDelay() const { return startDelay; }
  float getTimePause() const { return timePause; }
  float getTimePlay() const { return timePlay; }
  b2Body* getFlameBody() const { return body; }
  b2Body* getPipeBody() const { return pipeBody; }
  cocos2d::CCParticleSystemQuad* getFlame() const { return flame; }

 private:
  FlameTrap() = default;
  void buildFlameBody(const cocos2d::CCPoint& origin);
  void buildFlame();
  void buildPipe(const cocos2d::CCPoint& origin);

  b2Body* pipeBody = nullptr;
  float timer = 0.0f;
  float phaseDuration = 0.0f;
  float startDelay = kDefaultPhase;
  float timePause = kDefaultPhase;
  float timePlay = kDefaultPhase;
  bool burning = true;
  cocos2d::CCParticleSystemQuad* flame = nullptr;  // a child of this node
};
