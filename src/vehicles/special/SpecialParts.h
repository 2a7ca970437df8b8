#pragma once
// The extra bodies of the special vehicles (a rover's beam and bogie, a
// tank's cannon, a wing): dynamic bullets with one polygon fixture, the car
// as their user data, no bounce and chassis friction.
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <span>

class PlayerCar;

struct SpecialPartShape {
  float density = 1.0f;
  float friction = 0.2f;
  std::uint16_t category = 8;
  std::uint16_t mask = 0;
  std::int16_t group = -1;
};

b2Body* makeSpecialPart(PlayerCar& car, const b2Vec2& at, std::span<const b2Vec2> outline,
                        const SpecialPartShape& shape, const char* name);

// Pushes `force` along the body's own downward axis at its centre of mass,
// waking it: a press that turns with the body.
void pressDownOwnAxis(b2Body* body, float force);

// The four corners of a box with half extents hx × hy about `centre`,
// turned by `angle`, counter-clockwise.
std::array<b2Vec2, 4> boxOutline(float hx, float hy, const b2Vec2& centre, float angle);

// The dirt and wheel-fire set the tracked vehicles and the screw vehicle
// share: how mud, dust and grit are weighted and capped on their parts, and
// where a burning run shows its flames.
void applyHeavyDirtAndFire(PlayerCar& car);
