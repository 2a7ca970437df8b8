#pragma once
// The lowrider's measuring stick: armed by a release standing still and
// level, it waits for the take-off, decides between a hop (front wheels up)
// and a jump (all four up), plants the stick and reads the height the
// wheels reach in centimetres against the player's record, showing it on
// the car's pop-up text.
#include <box2d/box2d.h>

#include <string>

#include "cocos2d.h"

class PhysicsSprite;
class PlayerCar;
class SplashText;

// What the gauge reads of the car in one step.
struct LowriderGaugeView {
  b2Vec2 chassis{0.0f, 0.0f};
  b2Vec2 rear{0.0f, 0.0f};
  b2Vec2 front{0.0f, 0.0f};
  float rearRadius = 0.55f;
  float frontRadius = 0.55f;
  float chassisVy = 0.0f;
  float frontVy = 0.0f;
  int rearContacts = 0;
  int frontContacts = 0;
  // When each wheel's contact bits last changed (the car's clock).
  float rearChanged = 0.0f;
  float frontChanged = 0.0f;
  // A gas or brake handler ran since the pedals were last let go.
  bool pedalUsed = false;
};

// One kind of measurement: its record, texts, achievement and label height.
struct LowriderMeasure {
  int* record = nullptr;
  // The translated text of a height below the record or of a new record.
  std::string (*text)(bool record, int cm) = nullptr;
  int threshold = 0;  // cm
  int achievement = 0;
  float labelOffset = 0.0f;
};

class LowriderGauge {
 public:
  enum Phase { waiting = 0, hopping = 1, jumping = 2 };
  enum class Reading { none, belowRecord, record };

  static constexpr float kDecisionTime = 0.2f;   // s between the wheels' take-offs
  static constexpr float kRearLiftLimit = 0.1f;  // a hop whose rear rises more is no hop
  static constexpr float kHopStickAhead = 2.0f;
  static constexpr float kMarkerOffset = 0.2f;
  static constexpr float kLevelWheels = 0.2f;
  static constexpr float kGravityLimit = -10.0f;
  static constexpr float kHeightHold = 12.0f;  // sixths of a second
  static constexpr float kRecordHold = 18.0f;
  static const LowriderMeasure& hop();
  static const LowriderMeasure& jump();

  // The three fixture-less bodies, and their five sprites when the car is drawn.
  void build(PlayerCar& car);
  void addSprites(cocos2d::CCNode* layer);
  // Shown while a measurement runs.
  void updateVisibility();
  // At a release: arms the gauge when a wheel touches, the car is slow, the
  // wheels are level and gravity is normal or stronger. True when armed.
  bool arm(const LowriderGaugeView& view, bool slow, float gravity);
  // One step of an armed gauge (nothing without the pop-up).
  void step(const LowriderGaugeView& view, SplashText* popup);
  // A height reached (metres) against the measure's record: keeps the best
  // of this measurement, sets a higher record and unlocks its achievement.
  Reading read(float height, const LowriderMeasure& measure, int& cm);
  // The text for a reading, translated and filled.
  static std::string textFor(Reading reading, const LowriderMeasure& measure, int cm);

  int phase = waiting;
  bool measuring = false;
  int best = 0;  // cm, this measurement
  b2Vec2 releaseChassis{0.0f, 0.0f};
  b2Vec2 releaseRear{0.0f, 0.0f};
  b2Vec2 releaseFront{0.0f, 0.0f};
  b2Body* stickBody = nullptr;
  b2Body* markerBody = nullptr;
  b2Body* recordBody = nullptr;
  PhysicsSprite* stick = nullptr;
  PhysicsSprite* arrow = nullptr;
  PhysicsSprite* line = nullptr;
  PhysicsSprite* recordArrow = nullptr;
  PhysicsSprite* recordLine = nullptr;

 private:
  void disarm();
  void plantForHop(const LowriderGaugeView& view);
  void plantForJump(const LowriderGaugeView& view);
  void setLineAnchors(float x);
  void moveMarker(b2Body* body, float height);
  void measure(float height, const LowriderMeasure& kind, SplashText* popup);
};
