#pragma once
// What the electric car, the hot rod, the trophy truck and the big monster
// share on top of the common four-wheeler: their effect settings, tilted
// wheel joints, two wheel motors with their own top speeds, the revs and
// air frames of their update, and the boost with its flutter.
#include <box2d/box2d.h>

#include "vehicles/core/CarDrive.h"
#include "vehicles/core/CarPart.h"
#include "vehicles/core/PlayerCarFourWheeler.h"

// Air torque 100, liquid damping 2, the outer fire points below the ends of
// the car and the dirt kind table [4000, 2000, 300, 20].
void setRoofCarEffects(PlayerCar& car);
// The crash sounds of a dent and of a break, loaded ahead (with sound on).
void preloadCrashSounds();

// rpm towards the share-weighted half wheel speed plus idle while the gas
// pulls (6 per second), else back to idle (3 per second).
void stepSharedRevs(PlayerCarFourWheeler& car, float idle, float dt);
// Wheel dust for both wheels (sources `rearDrop`/`frontDrop` below the
// centres), then the air frames: counted while nothing touches, else the
// loop springs, the count cleared and the take-off point moved.
void stepWheelsAndAir(PlayerCarFourWheeler& car, float rearRadius, float frontRadius, float rearDrop,
                      float frontDrop);
// The boost builds while the gas pulls and decays when it lets go; letting
// go after more than a quarter second of gas with a boost above 0.6 plays
// the flutter. `level` follows the pedal at 10 per second (sound level or
// throttle).
void stepBoostWithFlutter(PlayerCarFourWheeler& car, float& level, float dt);
// Volume, then rate, of a loop that plays.
void setLoopSound(unsigned id, float volume, float rate);

// A wheel joint at the wheel centre along `axis`, passed on as given (a
// tilted axis is not normalised), motor on at torque 500 and speed 0.
b2WheelJoint* makeAxisWheelJoint(b2World* world, b2Body* chassis, b2Body* wheel, b2Vec2 axis, float frequency,
                                 float damping);
