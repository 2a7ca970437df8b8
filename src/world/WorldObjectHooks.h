#pragma once
// What the run's world asks of level objects that have a part in its frame,
// contacts and pick-up placement. An object class takes part by also
// deriving from the matching interface; the world finds it with a
// dynamic_cast and leaves every other object alone.
#include <box2d/box2d.h>

class PhysicsObject;
class RunEvents;

// Cross-fades the backdrop into the next season as the car comes near.
class WorldSeasonSwapper {
 public:
  virtual ~WorldSeasonSwapper() = default;
  // distance: from the car to the start of the swapper's section.
  virtual void update(float distance) = 0;
};

// A track section built from a terrain block of the stage's block file.
class WorldBlockSection {
 public:
  virtual ~WorldBlockSection() = default;
  // 1 when the section was built from a block, 0 when it has none.
  virtual int blockMode() const = 0;
  // The x of the section's marked pick-up shape closest to x.
  virtual float findClosestRecord(float x) = 0;
  // The section's block index (the season block on the seasons stage).
  virtual int lookupBlockField() = 0;
  // The section's season swapper, or null.
  virtual WorldSeasonSwapper* backgroundSwapper() = 0;
  // Writes the section's vertex buffers again after the GL context was rebuilt.
  virtual void uploadVertexBuffers() = 0;
  // 0 plain ground, 1 ground under a ceiling, 2 an open section of a stage
  // with ceilings, 3 a ceiling section built from blocks. The spawner puts
  // open sections behind the others.
  virtual int groundMode() const { return 0; }
  // Builds the ground and the objects once, right after the section was made.
  virtual void buildObjects() {}
};

// A zombie (type 0x8000): supported when one of its own bodies that still
// hangs on its torso touches something solid (a physics object with bit 64).
class WorldZombie {
 public:
  virtual ~WorldZombie() = default;
  // Whether the zombie's own body still hangs on its torso.
  virtual bool isJoinedTo(b2Body* body) = 0;
  virtual void markSupported() = 0;
};

// A trigger field (type 0x100, subtype 7) that a present sets off.
class WorldTriggerField {
 public:
  virtual ~WorldTriggerField() = default;
  virtual void onTriggered(PhysicsObject* present, RunEvents* run) = 0;
};

// A wrecked car (subtype 2) whose parts remember being hit by the car.
class WorldWreckedCar {
 public:
  virtual ~WorldWreckedCar() = default;
  virtual void markPartHit(b2Body* part) = 0;
};

// The neon stage's dragon: the stage limits how many kinds of pass it cycles
// through, and the road sections pulse with its pass.
class WorldNeonDragon {
 public:
  virtual ~WorldNeonDragon() = default;
  // 0 far, 1 middle, 2 foreground pass.
  virtual int passState() const = 0;
  // Every segment has been lit by the car.
  virtual bool isAllLit() const = 0;
  // Foreground passes still to come; at 0 the dragon stays far away.
  virtual int remainingForegroundPasses() const = 0;
  // Passes cycle through states 0 .. count - 1.
  virtual void setPassCount(int count) = 0;
};

// The north pole's rooftop row, which the stage grows building by building
// as the terrain reaches it.
class WorldRooftops {
 public:
  virtual ~WorldRooftops() = default;
  // The buildings planned for the row.
  virtual int plannedBuildings() const = 0;
  virtual void addBuilding() = 0;
};
