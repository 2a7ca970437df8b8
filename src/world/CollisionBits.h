#pragma once
// The collision filter bits of every fixture in the game. Each bit is one
// family of bodies (a fixture's category); a mask lists the families a body
// meets, and two fixtures touch only when each one's mask holds the other's
// category. Most object types (PhysicsObject::getType) carry the same value as
// their family's bit, which is why the car can test a contact's type against
// a mask of these bits.
#include <cstdint>

namespace collision {

// ---- families (one bit each) ----
inline constexpr std::uint16_t kDefault = 0x0001;       // Box2D's own default category
inline constexpr std::uint16_t kCoinPickup = 0x0002;    // coins and gems
inline constexpr std::uint16_t kFuelPickup = 0x0004;    // fuel canisters, carrots, idols, quest goals
inline constexpr std::uint16_t kCar = 0x0008;           // the vehicle: chassis, wheels, welded parts
inline constexpr std::uint16_t kCarAccessory = 0x0010;  // the dangling links of hats, beards and antennas
inline constexpr std::uint16_t kDriver = 0x0020;        // the driver's and rider's bodies, the cape
// The terrain and whatever solid stands on it: buildings, ramps, platforms,
// scenery, creatures, the wrecks' chassis.
inline constexpr std::uint16_t kGround = 0x0040;
inline constexpr std::uint16_t kPlank = 0x0080;   // bridge planks
inline constexpr std::uint16_t kSensor = 0x0100;  // sensor areas and trigger fields
// The pieces of trees, pumpkins and breakable chains share the sensors' bit.
inline constexpr std::uint16_t kBreakablePiece = kSensor;
inline constexpr std::uint16_t kLiquid = 0x0200;     // pits: water, mud, lava
inline constexpr std::uint16_t kLoosePart = 0x0800;  // parts broken off wrecks and off the roof cars
// Loose props: presents, packages, barrels, bricks, crane hooks, the neon
// towers' stones and the fire truck's water.
inline constexpr std::uint16_t kProp = 0x1000;
// Movable and breakable obstacles: girders, wrecks, sandbags, barrel stacks,
// the neon blocks and dragon, the haunted bridge, secrets.
inline constexpr std::uint16_t kObstacle = 0x2000;
inline constexpr std::uint16_t kSpare = 0x4000;  // no family; the ground's mask has always listed it
inline constexpr std::uint16_t kZombie = 0x8000;
inline constexpr std::uint16_t kAll = 0xFFFF;

// ---- recurring masks ----
inline constexpr std::uint16_t kCarAndDriver = kCar | kDriver;
inline constexpr std::uint16_t kVehicleBodies = kCarAndDriver | kCarAccessory;
// What the chassis and wheels meet (and the parts a roof car sheds).
inline constexpr std::uint16_t kCarMask = kCoinPickup | kFuelPickup | kGround | kPlank | kSensor | kLiquid | kProp |
                                          kObstacle | kZombie;
// Riders meet what the car meets but props.
inline constexpr std::uint16_t kRiderMask = kCarMask & ~kProp;
// What sensors, pits and secrets notice: the car, its driver and broken-off parts.
inline constexpr std::uint16_t kSensorMask = kCarAndDriver | kLoosePart;
// Ramps, blocks and planks that also stop loose props.
inline constexpr std::uint16_t kCarDriverAndProps = kCarAndDriver | kProp;
// Hanging and falling pieces (icicles, the crane's wreck) meet every vehicle
// body and the ground.
inline constexpr std::uint16_t kVehicleAndGround = kVehicleBodies | kGround;
// Heavy pieces (girders, construction blocks, the electric car's engine
// block) meet the car, props and obstacles.
inline constexpr std::uint16_t kHeavyPieceMask = kCarAndDriver | kProp | kObstacle;
// Solid level pieces (section grounds, their embedded shapes, site girders and
// bricks, neon towers) meet the ground as well.
inline constexpr std::uint16_t kSolidMask = kHeavyPieceMask | kGround;
// Stacks of sandbags and barrels: the car, the ground, planks, props, obstacles.
inline constexpr std::uint16_t kStackMask = kCar | kGround | kPlank | kProp | kObstacle;
// Solid scenery and pumpkin pieces: every vehicle body, the ground, broken
// parts and breakable pieces.
inline constexpr std::uint16_t kSceneryMask = kVehicleBodies | kGround | kLoosePart | kBreakablePiece;
// Bridges and blocks laid over gaps: the scenery's mask without the ground.
inline constexpr std::uint16_t kSpanMask = kVehicleBodies | kLoosePart | kBreakablePiece;
// Crocodiles and snakes meet everything but the ground.
inline constexpr std::uint16_t kCreatureMask = kAll & ~kGround;

}  // namespace collision
