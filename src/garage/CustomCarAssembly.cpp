/*
 * Turns a car definition and the part library into a plan of checked numbers. planCustomCar starts
 * with the chassis, because its picture size limits where tyres and engine may hang, then takes
 * the tyres, the engine, the seat and the exhaust. The seat step marks whether the engine stands
 * in front, and the exhaust step reads that mark, so their order matters. Tyres and engine are
 * worked out in local copies and moved into the plan after their last check, so a refused part
 * leaves nothing behind but its notes.
 */
#include "garage/CustomCarAssembly.h"

#include <b2compat/b2compat.h>

#include <algorithm>
#include <cmath>

#include "garage/GarageCarDef.h"

namespace {

bool finite(float v) { return std::isfinite(v); }
// Zero is refused along with NaN and infinity, which suits densities and radii; plain drive
// numbers go through finite() and may be zero or negative.
bool usableSize(float v) { return std::isfinite(v) && v > 0.0f; }

std::string partName(const char* kind, int id) { return std::string(kind) + " " + std::to_string(id); }

// A tune value as the garage's tune rows allow it: 0..level + 1.
int clampedTune(const LibPart& record, const GaragePartDef& def, const std::string& name, CustomCarPlan* plan) {
  // A record of level 3 allows 0..4, so a stored 9 becomes 4 and a stored -2 becomes 0. A negative
  // level counts as 0 and allows 0..1.
  const int stored = def.getProperty(name);
  const int top = std::max(record.level, 0) + 1;
  const int tune = std::clamp(stored, 0, top);
  // Without a plan, as when customPropertyValue asks, the value is clamped just the same but no
  // note is written.
  if (tune != stored && plan)
    plan->notes.push_back("part " + std::to_string(record.libid) + ": tune " + name + " " + std::to_string(stored) +
                          " kept within 0.." + std::to_string(top));
  return tune;
}

// With min 10, a level step of 2 and a tune of 3 the value is 10 + 3 × 2 = 16. A missing property
// gives 0, which usableSize later refuses for a density or a radius, while other numbers simply
// stay 0.
float valueOf(LibPart& record, int index, const GaragePartDef& def, CustomCarPlan* plan) {
  const PartProperty* property = record.getProperty(index);
  if (!property) return 0.0f;
  if (!property->upgrade) return property->value;
  const int tune = clampedTune(record, def, property->name, plan);
  return property->min + static_cast<float>(tune) * record.getLevelStep(*property);
}

bool upgradable(LibPart& record, int index) {
  const PartProperty* property = record.getProperty(index);
  return property && property->upgrade;
}

b2Vec2 mountOf(const GaragePartDef& def) {
  const cocos2d::CCPoint p = def.getPosition();
  return b2Vec2(p.x, p.y);
}

// The workbench keeps parts on the chassis picture; a car file may say
// anything. A part hung from farther than the picture's width would swing
// the car apart, so such a part is left off.
bool mountReachable(const CustomCarPlan& plan, const b2Vec2& p) {
  // The reach is tested for each axis on its own: a picture size of 5 allows mounts from -5 to 5
  // both ways, and a size of 0 falls back to 3.
  const float reach = std::max(plan.chassisImageScale, custom_car::kSmallestMountReach);
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= reach && std::fabs(p.y) <= reach;
}

// Slots without an outline are passed over, because the callers take the bounds of the shape they
// get.
const ChassisSlot* firstSlot(const LibChassis& chassis, int kind) {
  for (const ChassisSlot& slot : chassis.slots)
    if (slot.kind == kind && !slot.shape.empty()) return &slot;
  return nullptr;
}

bool planChassis(CustomCarPlan& plan, LibChassis& chassis, const GaragePartDef& def) {
  if (chassis.bodyShape.empty() || b2compat::checkPolygon(chassis.bodyShape) != b2compat::Error::none) {
    plan.notes.push_back(partName("chassis", chassis.libid) + " has no usable body outline; the car is not built");
    return false;
  }
  CustomCarStats& s = plan.stats;
  const float density = valueOf(chassis, 2, def, &plan);
  s.awdShare = valueOf(chassis, 0, def, &plan);
  s.stability = valueOf(chassis, 1, def, &plan);
  s.downforce = valueOf(chassis, 3, def, &plan);
  s.springFrequency = valueOf(chassis, 4, def, &plan);
  s.airTorque = valueOf(chassis, 5, def, &plan);
  // The density must be above zero, since the chassis needs a mass; the other five only have to be
  // finite.
  if (!usableSize(density) || !finite(s.awdShare) || !finite(s.stability) || !finite(s.downforce) ||
      !finite(s.springFrequency) || !finite(s.airTorque)) {
    plan.notes.push_back(partName("chassis", chassis.libid) + " has unusable numbers; the car is not built");
    // The numbers above went straight into the plan, so a refused chassis has to put the defaults
    // back.
    s = CustomCarStats();
    return false;
  }
  plan.chassisSprite = chassis.sprite;
  plan.chassisOutline = chassis.bodyShape;
  plan.chassisDensity = density;
  plan.chassisImageScale = chassis.imageScale;
  return true;
}

// The slot is filled only at the very end, so a refused tyre leaves it free for a later one; once
// a tyre is in, further tyres for that slot are noted and skipped.
void planWheel(CustomCarPlan& plan, const GaragePartLibrary& library, const GarageTireDef& def, int gripKind) {
  const int slot = def.getSlot();
  // This also keeps the index into the two-element wheels array in range; tyres with other slot
  // numbers are dropped without a note.
  if (slot != custom_car::kRearSlot && slot != custom_car::kFrontSlot) return;
  if (plan.wheels[slot].present) {
    plan.notes.push_back(partName("tyre", def.getId()) + ": slot " + std::to_string(slot) + " holds a tyre already");
    return;
  }
  LibTire* tire = library.findTire(def.getId());
  if (!tire) {
    plan.notes.push_back(partName("tyre", def.getId()) + " is no tyre of the library; left off");
    return;
  }
  CustomWheelPlan wheel;
  wheel.sprite = tire->sprite;
  wheel.mount = mountOf(def);
  wheel.radius = valueOf(*tire, 0, def, &plan);
  wheel.traction = valueOf(*tire, 1, def, &plan);
  wheel.dampingRatio = valueOf(*tire, 2, def, &plan);
  const PartProperty& size = tire->properties[0];
  wheel.sizeFactor = tireSizeFactor(wheel.radius, size.min, size.max);
  // Density falls with the square of the radius, so a tyre weighs the same at whatever size it is
  // tuned to. With min 0.4 and radius 0.5 it is 0.15 × 0.16 / 0.25 = 0.096. A radius of 0 gives
  // density 0 instead of a division by zero, and the size check below refuses it.
  wheel.density = wheel.radius > 0.0f ? custom_car::kTireBaseDensity * size.min * size.min / (wheel.radius * wheel.radius)
                                      : 0.0f;
  const std::vector<float>& grips = tire->surfaceList.values;
  float grip = 1.0f;
  if (gripKind >= 0 && gripKind < static_cast<int>(grips.size())) {
    grip = grips[static_cast<std::size_t>(gripKind)];
  } else if (!grips.empty()) {
    grip = grips.front();
    plan.notes.push_back(partName("tyre", tire->libid) + " has no grip for ground kind " + std::to_string(gripKind) +
                         "; its first is used");
  } else {
    plan.notes.push_back(partName("tyre", tire->libid) + " has no grip list; 1.0 is used");
  }
  wheel.friction = grip * wheel.traction;
  if (!usableSize(wheel.radius) || !usableSize(wheel.density) || !finite(wheel.sizeFactor) ||
      !finite(wheel.friction) || !finite(wheel.dampingRatio)) {
    plan.notes.push_back(partName("tyre", tire->libid) + " has unusable numbers; left off");
    return;
  }
  if (!mountReachable(plan, wheel.mount)) {
    plan.notes.push_back(partName("tyre", tire->libid) + " is mounted off the chassis; left off");
    return;
  }
  wheel.present = true;
  plan.wheels[slot] = std::move(wheel);
}

// Works on a copy of the stats, which already hold the chassis's numbers. If the engine is
// refused, the car keeps its springs, stability and downforce and merely has no drive.
void planEngine(CustomCarPlan& plan, const GaragePartLibrary& library, const GarageEngineDef& def) {
  LibEngine* engine = library.findEngine(def.getId());
  if (!engine) {
    plan.notes.push_back(partName("engine", def.getId()) + " is no engine of the library; left off");
    return;
  }
  if (engine->bodyShape.empty() || b2compat::checkPolygon(engine->bodyShape) != b2compat::Error::none) {
    plan.notes.push_back(partName("engine", engine->libid) + " has no usable body outline; left off");
    return;
  }
  CustomCarStats s = plan.stats;
  s.turboFlutter = engine->hasTurboFlutter;
  s.powerCurve = engine->powerCurve;
  // Zero or less means the record gives no value, and the defaults of 1.0 and 1.05 stay.
  if (engine->acceleration > 0.0f) s.acceleration = engine->acceleration;
  if (engine->speedMultiplier > 0.0f) s.speedMultiplier = engine->speedMultiplier;
  s.smokeType = engine->smokeType;
  s.smoke = engine->smoke;

  // The part's own level adds a little to its adjustable drive numbers.
  const float level = static_cast<float>(engine->level);
  // Only adjustable properties get the bonus: at level 3 an adjustable top speed of 40 becomes 43,
  // a fixed one stays 40.
  auto withBonus = [&](int index, float perLevel) {
    const float base = valueOf(*engine, index, def, &plan);
    return upgradable(*engine, index) ? base + perLevel * level : base;
  };
  s.topSpeed = withBonus(0, 1.0f);
  s.torque = withBonus(1, 1.0f);
  s.turboMax = withBonus(2, 0.01f);
  s.turboSpeed = withBonus(3, 0.05f);

  const float power = valueOf(*engine, 4, def, &plan);
  const float turbo = valueOf(*engine, 5, def, &plan);
  const float charger = valueOf(*engine, 6, def, &plan);
  // This has to come before the casts below: NaN passes through std::clamp, and turning it into an
  // int is undefined.
  if (!finite(power) || !finite(turbo) || !finite(charger)) {
    plan.notes.push_back(partName("engine", engine->libid) + " has unusable levels; left off");
    return;
  }
  // Levels beyond the rarity's steps are no real tune; the clamp keeps the
  // growth finite for any library.
  const int steps = topLevelOfRarity(engine->rarity);
  // The cast drops the fraction: with 4 steps a power of 9 becomes 5 and 2.7 becomes 2.
  s.powerLevel = static_cast<int>(std::clamp(power, -1.0f, static_cast<float>(steps + 1)));
  const int chargerLevel = static_cast<int>(std::clamp(charger, -1.0f, static_cast<float>(steps + 1)));
  // A charger level other than 0 takes the place of the turbo level; the two are not added.
  s.turboLevel = chargerLevel != 0 ? chargerLevel : static_cast<int>(std::clamp(turbo, -1.0f, steps + 1.0f));
  const bool geometric = engine->rarity == RARITY_EPIC || engine->rarity == RARITY_LEGENDARY;
  // The level bonus is already in these bases, so it grows along with them. Top speed grows by the
  // engine's own multiplier, the turbo numbers by fixed factors.
  s.topSpeed = scaleByLevel(s.powerLevel, steps, s.topSpeed, s.speedMultiplier, geometric);
  s.turboMax = scaleByLevel(s.turboLevel, steps, s.turboMax, 1.15f, geometric);
  s.turboSpeed = scaleByLevel(s.turboLevel, steps, s.turboSpeed, 1.1f, geometric);
  s.fuelFactor = valueOf(*engine, 7, def, &plan);

  s.engineSound = engine->sound + ".ogg";
  s.turboSound = engine->soundTurbo + ".ogg";
  s.soundKind = engineSoundKindOf(s.engineSound);
  // This search is wider than the one for the sound kind, which needs "engine-electric": a name
  // with "electric" elsewhere sets the flag but not that kind.
  s.electric = s.engineSound.find("electric") != std::string::npos;

  CustomEnginePlan planned;
  planned.sprite = engine->sprite;
  planned.outline = engine->bodyShape;
  planned.imageScale = engine->imageScale;
  planned.mount = mountOf(def);
  planned.ownExhaust = engine->hasExhaust;
  planned.exhaust = b2Vec2(engine->exhaustX, engine->exhaustY);
  // Tested after scaling, because a finite base can still overflow once it is multiplied by a
  // power.
  if (!finite(s.topSpeed) || !finite(s.torque) || !finite(s.turboMax) || !finite(s.turboSpeed) ||
      !finite(s.fuelFactor) || !finite(s.acceleration) || !finite(s.speedMultiplier) ||
      !std::isfinite(planned.exhaust.x) || !std::isfinite(planned.exhaust.y)) {
    plan.notes.push_back(partName("engine", engine->libid) + " has unusable numbers; left off");
    return;
  }
  if (!mountReachable(plan, planned.mount)) {
    plan.notes.push_back(partName("engine", engine->libid) + " is mounted off the chassis; left off");
    return;
  }
  planned.present = true;
  // Stats and engine go in together, so the plan cannot hold one engine's numbers without its
  // body.
  plan.stats = std::move(s);
  plan.engine = std::move(planned);
}

// Has to run after planEngine, whose mount it compares with the seat box. For a box from (0, 0) to
// (0.9, 0.4) the seat is at x = 0.9 / 3 = 0.3 and y = 0.4 + 0.1 = 0.5.
void planSeat(CustomCarPlan& plan, const LibChassis& chassis) {
  const ChassisSlot* seat = firstSlot(chassis, SLOT_DRIVER);
  if (!seat) return;
  const b2AABB box = outlineBounds(seat->shape);
  const b2Vec2 lo = box.lowerBound, hi = box.upperBound;
  plan.hasSeat = true;
  plan.seatOffset = b2Vec2(lo.x + (hi.x - lo.x) / 3.0f, hi.y + 0.25f * (hi.y - lo.y));
  if (!plan.engine.present) return;
  // The engine body starts at its mount, so its offset is the mount.
  const b2Vec2 d = plan.engine.mount;
  if (d.x > lo.x) {
    plan.engine.inFront = true;
    // The comparisons are strict, so a mount exactly on the box's edge is in front but not hidden.
    if (d.x < hi.x && lo.y < d.y && d.y < hi.y) plan.engine.hidden = true;
  }
}

// An engine in front does not use its own exhaust point; the lower left corner of the chassis's
// exhaust slot serves instead. With neither, the point stays at (0, 0). The depth goes by
// ownExhaust alone, whichever point was taken.
void planExhaust(CustomCarPlan& plan, const LibChassis& chassis) {
  const CustomEnginePlan& engine = plan.engine;
  if (!engine.present || plan.stats.smoke == 0) return;
  if (engine.ownExhaust && !engine.inFront) {
    plan.exhaustPoint = engine.mount + engine.exhaust;
  } else if (const ChassisSlot* slot = firstSlot(chassis, SLOT_EXHAUST)) {
    plan.exhaustPoint = outlineBounds(slot->shape).lowerBound;
  }
  if (plan.stats.smokeType == kSmokeFlame) {
    plan.smokeDepth = engine.ownExhaust ? 1 : 3;
  } else {
    plan.smokeDepth = engine.ownExhaust ? 1 : 2;
  }
}

}  // namespace

float customPropertyValue(LibPart& record, int index, const GaragePartDef& def) {
  return valueOf(record, index, def, nullptr);
}

// With base 100, factor 1.1, 4 steps and level 2, the geometric way gives 121. The linear way
// heads for 146.41 and gives 100 + 2 × 46.41 / 4, about 123.2. Both agree at level 4, and a level
// above the steps goes on growing.
float scaleByLevel(int level, int steps, float base, float factor, bool geometric) {
  if (level <= 0) return base;
  if (geometric) return base * static_cast<float>(std::pow(static_cast<double>(factor), level));
  if (steps <= 0) return base;
  const double top = static_cast<double>(base) * std::pow(static_cast<double>(factor), steps);
  return static_cast<float>(base + level * (top - base) / steps);
}

// For sizes 0.4 to 0.8 a radius of 0.6 gives t = 0.5 and 1 - 0.1 + 0.025 = 0.925. Only the falling
// term is clamped: at radius 1.0, t is 1.5 and the factor 0.875.
float tireSizeFactor(float radius, float minSize, float maxSize) {
  const float t = maxSize > minSize ? (radius - minSize) / (maxSize - minSize) : 0.0f;
  return 1.0f - 0.2f * std::clamp(t, 0.0f, 1.0f) + 0.05f * t;
}

int engineSoundKindOf(const std::string& engineSound) {
  static const struct {
    const char* part;
    int kind;
  } kKinds[] = {{"engine-electric", kEngineSoundElectric},
                {"engine-hotrod", kEngineSoundHotrod},
                {"engine-diesel", kEngineSoundDiesel},
                {"engine-hovercraft", kEngineSoundHovercraft},
                {"turbo", kEngineSoundTurbo}};
  // Table order settles names that match twice: "engine-diesel-turbo" is diesel, since the bare
  // "turbo" stands last.
  for (const auto& k : kKinds)
    if (engineSound.find(k.part) != std::string::npos) return k.kind;
  return kEngineSoundOther;
}

CustomCarPlan planCustomCar(const GarageCarDef& car, const GaragePartLibrary& library, int gripKind) {
  CustomCarPlan plan;
  const int chassisId = car.chassisDef.getId();
  LibChassis* chassis = library.findChassis(chassisId);
  if (!chassis) {
    plan.notes.push_back(partName("chassis", chassisId) + " is no chassis of the library; the car is not built");
    return plan;
  }
  if (!planChassis(plan, *chassis, car.chassisDef)) return plan;
  // From here on the car counts as buildable, even if every tyre and the engine are left off.
  plan.buildable = true;
  for (const GarageTireDef* tire : car.getTires()) planWheel(plan, library, *tire, gripKind);
  const std::vector<GarageEngineDef*> engines = car.getEngines();
  // If the first engine is refused, the next one is not tried.
  if (!engines.empty()) planEngine(plan, library, *engines.front());
  if (engines.size() > 1) plan.notes.push_back("only the first of " + std::to_string(engines.size()) + " engines is built");
  planSeat(plan, *chassis);
  planExhaust(plan, *chassis);
  return plan;
}
