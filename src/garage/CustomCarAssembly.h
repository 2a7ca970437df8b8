#pragma once
// From a car definition and the part library to every number the garage car
// is built and driven with. Pure data: no bodies, sprites or sounds, so a
// damaged car file is judged (and fuzzed) before anything is made. A car
// file comes from the player's data folder: every tune value is clamped to
// its row's range and a part whose numbers are not usable is left out.
#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "garage/GaragePartLibrary.h"

class GarageCarDef;
class GaragePartDef;

// Which loop settings the engine gets, by its sound file's name.
enum EngineSoundKind {
  kEngineSoundOther = 0,
  kEngineSoundElectric = 1,
  kEngineSoundHotrod = 2,
  kEngineSoundDiesel = 3,
  kEngineSoundHovercraft = 4,
  kEngineSoundTurbo = 5,
};

// Exhaust smoke looks, by the engine's "smoke_type".
enum SmokeType { kSmokePlain = 1, kSmokeFlame = 2, kSmokeDiesel = 3, kSmokeTurbine = 4 };

namespace custom_car {

inline constexpr float kSpawnRaise = 3.0f;       // the spawn point is raised first
inline constexpr float kChassisLift = 1.0f;      // the chassis above the raised spawn point
inline constexpr float kPartFriction = 0.2f;     // chassis and engine
inline constexpr float kEngineDensity = 0.3f;
inline constexpr float kTireBaseDensity = 0.15f;  // at the tyre's smallest size
// A part may hang at most the chassis picture's width from its centre
// (this much for a chassis without a picture size).
inline constexpr float kSmallestMountReach = 3.0f;
inline constexpr int kRearSlot = 0;
inline constexpr int kFrontSlot = 1;

}  // namespace custom_car

struct CustomWheelPlan {
  bool present = false;
  std::string sprite;
  b2Vec2 mount{0.0f, 0.0f};  // from the chassis body's position
  float radius = 0.0f;
  float traction = 0.0f;
  float dampingRatio = 0.0f;  // "SUSPENSION"
  float sizeFactor = 1.0f;    // the gas torque's factor for this tyre's size
  float density = 0.0f;
  float friction = 0.0f;
};

struct CustomEnginePlan {
  bool present = false;
  std::string sprite;
  PartOutline outline;
  float imageScale = 0.0f;
  b2Vec2 mount{0.0f, 0.0f};  // from the chassis body's position
  bool ownExhaust = false;   // the engine body has an exhaust point
  b2Vec2 exhaust{0.0f, 0.0f};
  bool inFront = false;  // right of the seat box's left edge
  bool hidden = false;   // its centre lies inside the seat box
};

// What the engine (or its absence) gives the drive.
struct CustomCarStats {
  float topSpeed = 0.0f;  // S, rad/s
  float torque = 0.0f;    // Q
  float awdShare = 0.0f;  // W, front share
  float springFrequency = 0.0f;
  float downforce = 0.0f;
  float turboMax = 0.0f;
  float turboSpeed = 0.0f;
  float fuelFactor = 0.0f;
  float airTorque = 20.0f;  // the base's until the chassis says
  float stability = 0.0f;   // how far the centre of mass is lowered
  float acceleration = 1.0f;
  float speedMultiplier = 1.05f;
  int powerCurve = 1;
  int smokeType = kSmokePlain;
  int smoke = 0;
  bool turboFlutter = false;
  bool electric = false;
  int soundKind = kEngineSoundOther;
  std::string engineSound;
  std::string turboSound;
  int powerLevel = 0;
  int turboLevel = 0;
};

struct CustomCarPlan {
  // False: no chassis can be built (none named, none in the library, or
  // unusable numbers); nothing else is planned then.
  bool buildable = false;
  std::string chassisSprite;
  PartOutline chassisOutline;
  float chassisDensity = 0.0f;
  float chassisImageScale = 0.0f;
  CustomWheelPlan wheels[2];  // rear, front
  CustomEnginePlan engine;
  CustomCarStats stats;
  bool hasSeat = false;
  b2Vec2 seatOffset{0.0f, 0.0f};  // from the raised spawn point
  // Where the smoke leaves, in the chassis's physics frame.
  b2Vec2 exhaustPoint{0.0f, 0.0f};
  int smokeDepth = 2;
  // Each skipped or mended thing once, for the car's log.
  std::vector<std::string> notes;

  const CustomWheelPlan* wheel(int slot) const {
    return wheels[slot].present ? &wheels[slot] : nullptr;
  }
};

// Every part's property `index` by the property rule: min + tune steps when
// adjustable (the tune clamped to 0..level + 1), else its fixed value. 0
// when the record has no such property.
float customPropertyValue(LibPart& record, int index, const GaragePartDef& def);

// Growth by power or turbo level: geometric for EPIC and LEGENDARY parts,
// linear towards base × factor^steps for the others; no level, no growth.
float scaleByLevel(int level, int steps, float base, float factor, bool geometric);

// The tyre's torque factor: 1 at its smallest size, 0.85 at its largest,
// with a small rise beyond; an empty range counts as the smallest size.
float tireSizeFactor(float radius, float minSize, float maxSize);

// The first matching name part decides; none is kind 0.
int engineSoundKindOf(const std::string& engineSound);

// gripKind picks each tyre's surface factor.
CustomCarPlan planCustomCar(const GarageCarDef& car, const GaragePartLibrary& library, int gripKind);
