// The five ways a neon section moves its blocks, one call per frame.
#include <algorithm>
#include <cmath>

#include "foundation/GameRandom.h"
#include "foundation/GameState.h"
#include "foundation/PhysicsSprite.h"
#include "world/CollisionBits.h"
#include "world/WorldHost.h"
#include "world/neon/NeonTerrain.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// A vector shorter than about 1.2e-7 comes back as it is, so a zero vector gives zero and not a
// division by zero.
b2Vec2 unitOf(b2Vec2 v) {
  const float length = v.Length();
  if (length < 1.19209e-07f) return v;
  return (1.0f / length) * v;
}

void place(NeonBlock& block, const b2Vec2& position, float angle) {
  if (block.body) block.body->SetTransform(position, angle);
}
}  // namespace

// SetType recomputes the mass from the fixtures, so a mass set by hand has to come after this
// call, as animateTower does.
void NeonTerrain::makeDynamic(NeonBlock& block) {
  if (!block.body || block.body->GetType() == b2_dynamicBody) return;
  block.body->SetType(b2_dynamicBody);
  block.body->SetSleepingAllowed(true);
}

// The velocities are cleared because a kinematic body keeps moving at the speed it had while it
// was dynamic.
void NeonTerrain::makeKinematic(NeonBlock& block) {
  if (!block.body || block.body->GetType() == b2_kinematicBody) return;
  block.body->SetType(b2_kinematicBody);
  block.body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
  block.body->SetAngularVelocity(0.0f);
}

// Kind 0: a row that ripples in up to three waves and sways along itself.
void NeonTerrain::animateWave() {
  // The strength a grows from 0 to 1 over 15 occurrences, while b already reaches its cap of 1.2
  // at the third.
  const float a = std::clamp(static_cast<float>(occurrence) / 15.0f, 0.0f, 1.0f);
  const float b = std::clamp(a + 1.0f, 1.0f, 1.2f);
  const float c = 2.0f * b;
  const float amplitude = std::clamp(a + 0.25f, 0.0f, 1.0f) * blockSize * 0.25f;
  w2 = 0.0f;
  const float weights = w0 + w1;
  const int n = static_cast<int>(blocks.size());
  // Dividing by n - 1 puts the last block on a whole multiple of pi, so the sway and the first
  // wave leave both ends still. A single block divides by 1 instead of 0.
  const float m0 = n > 1 ? static_cast<float>(n - 1) : 1.0f;
  const float m1 = static_cast<float>(n);
  const float t = time;
  for (int i = 0; i < n; ++i) {
    const float fi = static_cast<float>(i);
    const float phi = 2.0f * static_cast<float>(p3) * kPi * fi / m0;
    // Two opposite travelling waves add up to a standing one, 2 * amplitude * sin(phi) * cos(c *
    // t), so each block swings about its own place.
    const float along = amplitude * (std::sin(c * t + phi) + std::sin(phi - c * t));
    const float theta0 = fi * static_cast<float>(p0) * kPi / m0;
    const float theta1 = fi * static_cast<float>(p1) * kPi / m1;
    const float theta2 = fi * static_cast<float>(p2) * kPi / m1;
    // The weights share out one height. With w0 = w1 = 1 and a = 0, a0 is 0.5 and a1 is 1; since
    // e0 sums two sines, both waves then peak at 1. Weights adding up to zero switch both off.
    const float a0 = weights != 0.0f ? w0 * (a + 1.0f) / weights : 0.0f;
    const float a1 = weights != 0.0f ? 2.0f * w1 * (a + 1.0f) / weights : 0.0f;
    const float e0 = a0 * (std::sin(theta0 - b * t) + std::sin(theta0 + b * t));
    // This is a cosine in step with e0. Flipping its sign on alternate half waves makes groups of
    // blocks rise and sink as flat steps.
    float e1 = a1 * std::sin(b * t + kPi / 2.0f);
    if (std::fmod(theta1, kTwoPi) > kPi) e1 = -e1;
    const float beat = pulse * (std::sin(theta2 - 60.0f * t) + std::sin(theta2 + 60.0f * t));
    const float across = beat + 2.5f * a * std::sin(0.2f * t) + e0 + e1 - blockSize;
    NeonBlock& block = blocks[static_cast<std::size_t>(i)];
    place(block, block.rest + along * direction + across * normal, block.angle);
  }
}

// Kind 1: two rows; a wave runs along them and the blocks behind the
// vehicle drop away.
void NeonTerrain::animateChase(float dt) {
  if (!vehicleLinked) return;
  const float a = std::clamp(static_cast<float>(occurrence) / 12.0f, 0.0f, 1.0f);
  float q = std::clamp(0.7f - 0.2f * a, 0.5f, 0.7f);
  if (selectedCarIndex == kMiniBike) q *= 1.2f;
  float speed = host->vehicleNeonSpeed();
  if (selectedCarIndex == kDragster) speed *= 0.7f;
  // The wave is sized to the vehicle: a 4 by 2 box with q = 0.7 gives a wavelength of 5.6. The box
  // is filled in by the link, hence the early return above.
  const float wavelength = std::max(vehicleBox.x, vehicleBox.y) * 2.0f * q;
  const float length = (segEnd - segStart).Length();
  const float c = std::clamp(0.4f * a + 0.4f, 0.4f, 0.8f);
  const float travel = speed != 0.0f ? (2.0f * vehicleBox.x + length) / speed : 0.0f;
  // The wave turns c of a cycle while the vehicle crosses the section plus two of its own lengths.
  // With speed 10, box width 4 and length 92, travel is 10 s, and c = 0.4 gives about -0.25 rad/s.
  // The minus sign sends the crests towards higher indices.
  const float omega = travel != 0.0f ? c * (-kTwoPi) / travel : 0.0f;
  const float radius = q * vehicleBox.y + 0.5f * blockSize + 0.1f;
  const int count = static_cast<int>(blocks.size());
  const int half = count / 2;
  const float kappa = wavelength != 0.0f && half != 0
                          ? (kTwoPi / wavelength) * (segEnd.x - segStart.x) / static_cast<float>(half)
                          : 0.0f;
  const b2Vec2 carAt = vehiclePosition();
  const b2Body* chassis = vehicleChassis();
  // The box's rear lower corner is turned with the chassis, and 2.5 units of slack keep blocks
  // from dropping while the vehicle still stands on them.
  const float rear = chassis ? chassis->GetWorldPoint(vehicleBoxOffset - 0.5f * vehicleBox).x - 2.5f : carAt.x;
  for (int i = 0; i < count; ++i) {
    NeonBlock& block = blocks[static_cast<std::size_t>(i)];
    b2Body* body = block.body;
    if (!body) continue;
    // This branch runs again on later frames for a dropped block. Its empty mask stops it from
    // colliding, and each pass adds 0.5 to its speed away from the vehicle, whatever its mass.
    if (rear > body->GetPosition().x || vehicleCrashed()) {
      makeDynamic(block);
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.maskBits = 0;
        f->SetFilterData(filter);
      }
      const b2Vec2 away = unitOf(body->GetPosition() - carAt);
      body->ApplyLinearImpulse(0.5f * body->GetMass() * away, body->GetWorldCenter(), true);
      b2MassData mass;
      body->GetMassData(&mass);
      body->ApplyAngularImpulse(static_cast<float>(gameRand() % 4) * 0.5f * mass.I, true);
    }
    if (body->GetType() == b2_kinematicBody) {
      // The second half of the list is the other row: the same column j, half a cycle out of
      // phase, so one row's offset peaks where the other's is lowest.
      const int j = i < half ? i : i - half;
      const float phase = i < half ? 0.0f : kPi;
      const float fj = static_cast<float>(j);
      float across = radius * std::sin(omega * time + fj * kappa + phase) + radius - 0.5f * blockSize;
      // With wavelength 5.6 and spacing 1.1, the limit is 4.2 and columns 0 to 3 of the second row
      // are moved away, leaving the entrance open.
      if (i >= half && spacing * fj < 0.75f * wavelength) across -= 100.0f;  // out of sight
      const float fi = static_cast<float>(i);
      const float beat = pulse * (std::sin(fi * kappa - 60.0f * time) + std::sin(fi * kappa + 60.0f * time));
      place(block, block.rest + (beat + across) * normal, 0.0f);
    } else {
      block.timer += dt;
    }
  }
}

// Kind 2: a ramp that rocks, a gap the vehicle must jump, and a landing
// that rises to meet the flight curve.
void NeonTerrain::animateJump() {
  if (!vehicleLinked) return;
  const int count = static_cast<int>(blocks.size());
  if (count == 0) return;
  const float a = std::clamp(static_cast<float>(occurrence) / 10.0f, 0.0f, 1.0f);
  const float length = (a + 1.5f) * vehicleBox.x;
  const float speed = std::max(5.0f, host->vehicleNeonSpeed() * (0.5f * a + 0.5f));
  launchAngle = std::atan2(direction.y, direction.x) + kPi / 16.0f;
  int rampEnd = std::max(5, static_cast<int>(length / spacing));
  const int landingRun = std::max(5, static_cast<int>(0.25f * length / spacing));
  // The gap widens with a. For 60 blocks and a 4-wide vehicle, a = 0 ends the ramp at block 29 and
  // a = 1 at block 14, while the landing starts at 32 in both cases, so the gap grows from 2
  // blocks to 17.
  rampEnd = std::max(rampEnd, static_cast<int>(static_cast<float>(count) / 2.0f - 1.0f - 15.0f * a));
  const int landing = std::min(static_cast<int>(static_cast<float>(rampEnd) + 3.0f + 15.0f * a), count - landingRun - 1);
  p0 = 1;
  // A short row can be all ramp; the cap keeps the rampTop lookup inside the list.
  rampEnd = std::min(rampEnd, count - 1);
  const float amplitude = std::clamp(a + 0.5f, 0.0f, length / 20.0f);
  const float tau = (0.5f * a + 1.0f) * time;
  const float fade = 0.5f * (1.0f + std::sin(tau + 3.0f * kPi / 4.0f));
  const float gravityY = world ? world->GetGravity().y : -10.0f;
  const float cosine = std::cos(launchAngle);
  const float flight = speed * cosine * cosine;
  const b2Vec2 rampTop = blocks[static_cast<std::size_t>(std::max(rampEnd, 0))].rest;
  for (int i = 0; i < count; ++i) {
    NeonBlock& block = blocks[static_cast<std::size_t>(i)];
    const float fi = static_cast<float>(i);
    if (i <= rampEnd) {
      const float u = kPi * fi / static_cast<float>(std::max(rampEnd, 1));
      // This standing wave is zero at block 0 and at the ramp's end, so the rocking leaves the
      // take-off point at its rest height.
      place(block, block.rest + amplitude * (std::sin(u - tau) + std::sin(u + tau)) * normal, 0.0f);
      continue;
    }
    const float dx = block.rest.x - rampTop.x;
    float y = dx;
    // The curve leaves the ramp top at the launch angle and bends down with gravity. The straight
    // line above stands in when flight is zero and cannot be divided by.
    if (flight != 0.0f) {
      const float t = dx / flight;
      y = std::tan(launchAngle) * dx + 0.5f * gravityY * t * t;
    }
    // Blocks in the gap keep their bodies but wait 100 units below the curve.
    if (i < landing) {
      place(block, b2Vec2(block.rest.x, rampTop.y + y - 100.0f), 0.0f);
    } else {
      const int span = count - landing - 1;
      const float u = span != 0 ? static_cast<float>(i - landing) / static_cast<float>(span) : 0.0f;
      // The pull towards the curve is full at the first landing block when fade is 1 and zero at
      // the last block, which therefore stays at rest and joins up with the road beyond.
      const float m = (1.0f - u) * fade;
      place(block, b2Vec2(block.rest.x, m * (rampTop.y + y) + (1.0f - m) * block.rest.y), 0.0f);
    }
  }
}

// Kind 3: the blocks ride a three-quarter wheel that swings over the gap.
void NeonTerrain::animateWheel() {
  const int count = static_cast<int>(blocks.size());
  if (count == 0) return;
  const float a = std::clamp(static_cast<float>(occurrence) / 5.0f, 0.0f, 1.0f);
  const float fcount = static_cast<float>(count);
  // The radius makes the blocks' total length fill 270 degrees: 30 blocks at spacing 1.1 give a
  // radius of about 7 and a step of 9 degrees.
  const float radius = fcount * spacing / (3.0f * kPi / 2.0f);
  const float delta = (3.0f * kPi / 2.0f) / fcount;
  // The wheel turns clockwise, by 36 degrees a second at a = 0 and 54 at a = 1.
  const float beta = -(0.1f * a + 0.2f) * kPi * time;
  const b2Vec2 u = unitOf(segEnd - segStart);
  const b2Vec2 p1 = segStart + b2Vec2(blockSize, 0.0f) + (2.0f * spacing + radius) * u;
  const b2Vec2 p2 = segEnd + b2Vec2(-radius, 0.5f * radius);
  // The sine carries the centre back and forth between p1 near the start and p2 near the end.
  const b2Vec2 centre = 0.5f * (p1 + p2) + 0.5f * std::sin(beta + kPi / 4.0f) * (p2 - p1);
  // The number of half waves around the rim: 1 for occurrences 0 and 1, then 2, 3 and 4, and 5
  // from the fifth on. Both divisions drop the fraction.
  const int k = 1 - static_cast<int>(std::trunc(-8.0f * a)) / 2;
  const float sigma = static_cast<float>(k) * kPi / fcount;
  const float rho = 0.5f * a + 0.75f;
  for (int i = 0; i < count; ++i) {
    NeonBlock& block = blocks[static_cast<std::size_t>(i)];
    // The last block is no part of the wheel: it is parked at the start as a step to board from.
    if (i == count - 1) {
      block.aligned = false;
      place(block, b2Vec2(segStart.x + blockSize, segStart.y - 0.5f * blockSize), 0.0f);
      continue;
    }
    const float fi = static_cast<float>(i);
    const b2Vec2 rim = centre + radius * b2Vec2(std::cos(delta * fi + beta), std::sin(delta * fi + beta));
    const b2Vec2 inward = unitOf(centre - rim);
    const float beat = pulse * (std::sin(sigma * fi - 60.0f * time) + std::sin(60.0f * time + sigma * fi));
    const float wobble = rho * std::sin(sigma * fi - rho * time);
    place(block, rim + (beat + wobble) * inward, std::atan2(centre.y - rim.y, centre.x - rim.x));
  }
}

// Kind 4: a staircase and a tower of loose stones the vehicle knocks over.
void NeonTerrain::animateTower(float dt) {
  const int count = static_cast<int>(blocks.size());
  const int quarter = count / 4;
  const int half = count / 2;
  const int q = count / 8;
  const b2Vec2 carAt = vehiclePosition();
  // The first quarter of the blocks is left where it is. The second quarter becomes the descending
  // staircase, and the second half the stones, stacked ten to a level.
  for (int i = quarter; i < count; ++i) {
    NeonBlock& block = blocks[static_cast<std::size_t>(i)];
    b2Body* body = block.body;
    if (!body) continue;
    if (i < half) {
      place(block, b2Vec2(block.rest.x, block.rest.y - 0.333f * static_cast<float>(i) * spacing), 0.0f);
      continue;
    }
    // Kinematic with timer 0 means not yet stacked. With 80 blocks, stones 40 to 79 form four
    // levels above blocks 10 to 19.
    if (body->GetType() == b2_kinematicBody && block.timer == 0.0f) {
      const int j = i - half;
      const int column = j % 10;
      const float level = static_cast<float>(j / 10 + 1);
      const b2Vec2 above(0.0f, level * spacing);
      place(block, blocks[static_cast<std::size_t>(q)].rest + static_cast<float>(column) * spacing * direction + above,
            0.0f);
      // The body must be dynamic before SetMassData, which ignores other types. The mass data is
      // read before the densities go to zero.
      makeDynamic(block);
      b2MassData mass;
      body->GetMassData(&mass);
      mass.mass = 0.01f;  // the inertia about the origin stays
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        f->SetDensity(0.0f);
        b2Filter filter = f->GetFilterData();
        filter.categoryBits = collision::kProp;
        filter.maskBits = kTowerMask;
        f->SetFilterData(filter);
      }
      body->SetMassData(&mass);
      setColour(block, 0.0f, 255.0f, 255.0f);
      // Columns beyond the first quarter stay kinematic: with 48 blocks, q is 6 and quarter 12, so
      // these are columns 6 to 9. Their timer stays 0, so they are placed again each frame above
      // the staircase block that was set earlier in this loop.
      if (q + column >= quarter) {
        makeKinematic(block);
        setColour(block, 0.0f, 0.0f, 255.0f);
        const int under = std::min(q + column, count - 1);
        place(block, blocks[static_cast<std::size_t>(under)].body->GetPosition() + above, 0.0f);
      }
      continue;
    }
    // Settled stones are kinematic with timer -1 and are left alone from here on.
    if (body->GetType() != b2_dynamicBody) continue;
    if (body->GetPosition().x > segEnd.x) {
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2Filter filter = f->GetFilterData();
        filter.maskBits = collision::kGround;
        f->SetFilterData(filter);
      }
    }
    const b2Vec2 stone = body->GetPosition();
    bool pushed = false;
    if (vehicleLinked) {
      const float dxv = stone.x - (carAt.x + vehicleBoxOffset.x);
      const float nearEdge = 0.5f * vehicleBox.x + 4.0f;
      const float farEdge = nearEdge + 5.0f;
      // A stone right under the vehicle is left alone, or it would kick the car.
      const bool spared = carAt.y > stone.y && std::fabs(stone.x - carAt.x) < 3.0f;
      if (dxv < farEdge && !spared) {
        pushed = true;
        // The push is full up to nearEdge and fades to nothing 5 units further on. For a 4-wide
        // vehicle the edges are 6 and 11, so a stone 8.5 ahead gets k = 0.5. Stones behind give a
        // negative distance and k = 1.
        const float k = 1.0f - std::clamp((dxv - nearEdge) / (farEdge - nearEdge), 0.0f, 1.0f);
        b2Vec2 push = unitOf(b2Vec2(1.0f, 0.7f));
        if (carAt.x > stone.x) push.x = -push.x;
        // The speed limit of 7.5 keeps a force applied every frame from speeding the stone up
        // without end.
        if (body->GetLinearVelocity().Length() < 7.5f) body->ApplyForceToCenter(k * 35.0f * body->GetMass() * push, true);
        setColour(block, 255.0f * k, 255.0f * (1.0f - k), 255.0f * (1.0f - k));
        block.timer = 0.5f;
        block.touched = true;
      }
    }
    // Stones that were not touched stay loose; without that test they would freeze as soon as they
    // lay still. Touched ones fade from red to blue over half a second.
    if (!pushed && block.timer >= 0.0f && block.touched) {
      block.timer = std::clamp(block.timer - dt, 0.0f, 0.5f);
      const float f = 2.0f * block.timer;
      setColour(block, 255.0f * f, 0.0f, 255.0f * (1.0f - f));
      if (block.timer == 0.0f && body->GetLinearVelocity().Length() < 0.05f) {
        // The timer must leave 0 before the stone turns kinematic, or the next frame would stack
        // it again.
        block.timer = -1.0f;
        makeKinematic(block);
        setColour(block, 0.0f, 0.0f, 255.0f);
      }
    }
  }
}
