/*
 * Holds two ordered lists of words as function-local statics, handed out by const reference so
 * callers share one copy.
 */
#include "world/ObjectNames.h"

const std::vector<std::string>& sectionObjectNames() {
  // Built at the first call, so another file's static initialiser can use the list without relying
  // on initialisation order.
  static const std::vector<std::string> names = {
      "SandbagStack", "LogObstacle", "FuelCanister",        "Carrot",      "Gem",        "FactoryBelt",
      "NuclearBarrelStack", "ParticleSensor", "WreckedCar", "WreckedBus",  "TrapSensor", "CameraControlSensor",
      "JumpDistanceSensor", "Girder",        "FlameTrap",   "NitroControlSensor", "Idol"};
  return names;
}

const std::vector<std::string>& sceneObjectFragments() {
  // "MovingPlatform" before "Snake": a script naming both is a platform.
  static const std::vector<std::string> fragments{"BouncingBall", "MovingPlatform", "ScoreBoard", "CompoundObject",
                                                  "Crocodile",    "Snake",          "Spider",     "VineBridge"};
  return fragments;
}
