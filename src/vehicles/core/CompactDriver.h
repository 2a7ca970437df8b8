#pragma once
// The compact seated driver: the seated ragdoll at 0.95 of the standard
// driver's size, its costume from the season, and a leg drawn on the car's
// main sprite. One builder for every car that seats it; the cars differ only
// in the look record.
#include "cocos2d.h"

class PlayerCar;
struct b2World;

struct CompactDriverLook {
  float scale = 0.95f;
  float headSize = 0.912f;
  float bodySize = 0.92055f;
  // Where the body image sits on its body, per costume (points).
  cocos2d::CCPoint santaBodyOffset{29.0f, -9.0f};
  cocos2d::CCPoint vampireBodyOffset{10.0f, 0.0f};
  cocos2d::CCPoint plainBodyOffset{37.0f, -9.0f};
  // Plain costume only: the head's scale times headScale, then the body's
  // scale = the head's new scale times bodyScale.
  float plainHeadScale = 0.95f;
  float plainBodyScale = 0.95f;
  // The leg, in the main sprite's points; the low-resolution tier halves
  // both its position and its scale.
  cocos2d::CCPoint legPosition{316.0f, 55.0f};
  float legScale = 0.55f;
  float legRotation = -10.0f;
  // Whether the Halloween costume gets the car's cape.
  bool cape = false;
  // Whether the car keeps the torso as its driver torso body.
  bool recordsTorso = false;

  // The police car's and the lowrider's driver.
  static CompactDriverLook standard() { return {}; }
  // The ambulance's driver.
  static CompactDriverLook ambulance();
};

namespace compact_driver {
// Builds the driver at the seat point (world metres) on the car's chassis:
// bodies, joints, the season's sprites, the leg (when `legSprite` is given)
// and the head lamp on stages that want one.
void build(PlayerCar& car, cocos2d::CCPoint seat, b2World* world, const char* legSprite,
           const CompactDriverLook& look);
// The leg sprite's frame: the vampire leg whenever the Halloween switches
// are on (also under the Christmas costume).
const char* legFrame();
}  // namespace compact_driver
