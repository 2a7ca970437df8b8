/*
 * Builds the part records from the packaged library file, then adds outlines, mounting slots and
 * image scales from the physics file to the records already there. The two files meet at the
 * libid: a physics body names the record it belongs to. Inside the physics file, images refer to
 * bodies by their position in the body array, so the scales are collected before the bodies are
 * walked. A bad value costs as little as possible: it reads as zero, keeps the earlier setting, or
 * drops one outline or one part, while the rest is still read.
 */
#include "garage/GarageLibJsonParser.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

#include "b2compat/polygon.h"
#include "cocos2d.h"
#include "garage/GarageGachaEngine.h"
#include "garage/GarageScramble.h"
#include "platform/DebugOutput.h"
#include "platform/JsonText.h"

namespace {

const char* const kLibraryFile = "garage/aaa.dat";
const char* const kPhysicsFile = "garage/garage_physics.json";

// Caps on counts read from the files; the shipped data is far below them.
constexpr Json::ArrayIndex kMaxParts = 1024;
constexpr Json::ArrayIndex kMaxProperties = 8;  // no record has more slots
constexpr Json::ArrayIndex kMaxCurveValues = 64;
constexpr Json::ArrayIndex kMaxBodies = 1024;
constexpr Json::ArrayIndex kMaxFixtures = 64;

// Type-checked reads: a member of another type reads as if it were missing.
const Json::Value& member(const Json::Value& object, const char* name) {
  // Static because the function returns a reference. A null result can be passed straight back in,
  // so nested lookups need no check between the steps.
  static const Json::Value null;
  // JsonCpp accepts find only on an object or null, so the type is tested first.
  if (!object.isObject()) return null;
  const Json::Value* found = object.find(name, name + std::char_traits<char>::length(name));
  return found ? *found : null;
}

// A fraction such as 2.5 or a number outside the int range, such as 3000000000, reads as 0, just
// like a missing member.
int readInt(const Json::Value& value) { return value.isInt() ? value.asInt() : 0; }

float readFloat(const Json::Value& value) {
  if (!value.isNumeric()) return 0.0f;
  const double wide = value.asDouble();
  // A float that overflows would reach the physics as infinity.
  if (!std::isfinite(wide) || std::fabs(wide) > 3.0e38) return 0.0f;
  return static_cast<float>(wide);
}

// Flags may be written as true or as a number: 1 is true, 0 is false, and text is false.
bool readBool(const Json::Value& value) {
  if (value.isBool()) return value.asBool();
  if (value.isNumeric()) return value.asDouble() != 0.0;
  return false;
}

std::string readString(const Json::Value& value) { return value.isString() ? value.asString() : std::string(); }

const Json::Value& arrayMember(const Json::Value& object, const char* name) {
  // Anything that is no array becomes this empty one, so callers can loop up to size() without
  // asking for the type.
  static const Json::Value empty(Json::arrayValue);
  const Json::Value& value = member(object, name);
  return value.isArray() ? value : empty;
}

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

std::optional<Json::Value> parseObject(std::string_view text) {
  std::optional<Json::Value> root = platform::parseJson(text);
  // An array or a bare number is valid JSON too, but has no members to read, so it counts as a
  // failed parse.
  if (root && !root->isObject()) root.reset();
  return root;
}

// The fixture's polygon as an outline; nothing when the vertex lists differ
// in length or the outline is one Box2D would refuse.
std::optional<PartOutline> readOutline(const Json::Value& fixture, int bodyIndex, const std::string& fixtureName) {
  // The coordinates are stored as two parallel lists: x [0, 2, 2] with y [0, 0, 1] gives the
  // points (0,0), (2,0) and (2,1).
  const Json::Value& vertices = member(member(fixture, "polygon"), "vertices");
  const Json::Value& xs = arrayMember(vertices, "x");
  const Json::Value& ys = arrayMember(vertices, "y");
  // Equal lengths keep ys[k] in range in the loop below, and the upper limit is tested before any
  // point is copied.
  if (xs.size() != ys.size() || xs.size() > static_cast<Json::ArrayIndex>(b2compat::kMaxPolygonVertices)) {
    cocos2d::CCLog("garage physics: body %d fixture \"%s\": vertex lists of %u and %u entries; skipped", bodyIndex,
                   fixtureName.c_str(), xs.size(), ys.size());
    return std::nullopt;
  }
  PartOutline outline;
  for (Json::ArrayIndex k = 0; k < xs.size(); ++k) outline.emplace_back(readFloat(xs[k]), readFloat(ys[k]));
  // Checked after the conversion, because an entry that is no number has become 0 and may have
  // spoiled the shape.
  if (b2compat::checkPolygon(std::span<const b2Vec2>(outline)) != b2compat::Error::none) {
    cocos2d::CCLog("garage physics: body %d fixture \"%s\": not a usable outline; skipped", bodyIndex,
                   fixtureName.c_str());
    return std::nullopt;
  }
  return outline;
}

// The one character after the last "_" (the name's first without one).
int tireSlotIndex(const std::string& name) {
  // "slottire_2" gives 2, but "slottire_12" gives 1, since a single character is read. A name that
  // ends in "_" or has no digit at that place gives 0.
  const std::size_t underscore = name.rfind('_');
  const std::size_t at = underscore == std::string::npos ? 0 : underscore + 1;
  if (at >= name.size()) return 0;
  const char c = name[at];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Whether every level of the record has a value for the property: the
// step and the value at the top level (one step past max) are finite.
bool finiteAtEveryLevel(const LibPart& record, const PartProperty& property) {
  // The value climbs in a straight line from the minimum, so a finite step and a finite far end
  // cover the levels between them.
  const float step = record.getLevelStep(property);
  return std::isfinite(step) && std::isfinite(record.getMinValue(property) +
                                              step * static_cast<float>(topLevelOfRarity(record.rarity) + 1));
}

// Why a record may not reach the economy or the physics; nothing when it may.
std::optional<std::string> refusalOf(LibPart& record) {
  // The text continues the caller's log line, as in "part 12 has the price -5; it is left out". A
  // price of 0 is accepted, and the first fault found is the one reported.
  if (record.price < 0) return "has the price " + std::to_string(record.price);
  for (int i = 0; i < 8; ++i) {
    const PartProperty* property = record.getProperty(i);
    if (property && !finiteAtEveryLevel(record, *property))
      return "has property " + std::to_string(i) + " (\"" + property->name + "\") without a finite value at every level";
  }
  return std::nullopt;
}

}  // namespace

GarageLibJsonParser* GarageLibJsonParser::getInstance() {
  static GarageLibJsonParser* parser = new GarageLibJsonParser();  // lives to the end
  return parser;
}

std::unique_ptr<unsigned char[]> GarageLibJsonParser::loadFileData(const char* name, std::size_t& size) {
  // Cleared first, so a failed read never leaves the caller with an old size.
  size = 0;
  cocos2d::CCFileUtils* files = cocos2d::CCFileUtils::sharedFileUtils();
  const std::string full = files->fullPathForFilename(name);
  unsigned long read = 0;
  // The cocos2d call hands over a new[] buffer. The array form of unique_ptr releases it with
  // delete[], on every way out.
  std::unique_ptr<unsigned char[]> data(files->getFileData(full.c_str(), "rb", &read));
  if (!data) return nullptr;
  size = read;
  return data;
}

void GarageLibJsonParser::parseLibrary(PartMap& libraryTarget) {
  std::size_t size = 0;
  std::unique_ptr<unsigned char[]> data = loadFileData(kLibraryFile, size);
  if (!data) {
    platform::logWarning(std::string("garage library: ") + kLibraryFile + " cannot be read; the garage has no parts");
    return;
  }
  // Works in place on the loaded buffer and has to come before the parse, which expects plain JSON
  // text.
  scrambleGarageBytes(data.get(), size);
  // The size is passed along because the buffer is raw file data, with no terminating zero to rely
  // on.
  if (!readLibraryText(std::string(reinterpret_cast<const char*>(data.get()), size), libraryTarget)) {
    platform::logWarning(std::string("garage library: ") + kLibraryFile + " holds no part library; the garage has no parts");
    return;
  }
  // Set only once the library text has parsed; until then parsePhysics returns at once. The
  // pointer refers to the caller's map, which therefore has to outlive any later parsePhysics
  // call.
  target = &libraryTarget;
  parsePhysics();
}

bool GarageLibJsonParser::readLibraryText(const std::string& text, PartMap& libraryTarget) {
  // Parsed before anything is stored, so unusable text changes neither the engine's settings nor
  // the target.
  const std::optional<Json::Value> root = parseObject(text);
  if (!root) return false;
  // Asked first: when no engine exists yet, creating one builds the library,
  // which must finish before this reader fills a target of its own.
  GarageGachaEngine* engine = GarageGachaEngine::getInstance();

  const Json::Value& gacha = member(*root, "gacha");
  const Json::Value& prob = arrayMember(gacha, "prob");
  // A shorter list leaves the remaining rarities as they were, and entries past the fourth are
  // ignored.
  for (Json::ArrayIndex i = 0; i < std::min(prob.size(), 4u); ++i) {
    // An entry that is no number reads as 0 and is stored, which takes that rarity out of the
    // random draw instead of keeping the old weight.
    const float weight = readFloat(prob[i]);
    if (weight >= 0.0f) {
      engine->rarityWeights[i] = weight;
    } else {
      // A negative chance takes others' share and no draw means anything by it.
      cocos2d::CCLog("garage library: prob[%u] is %g; keeping %g", i, weight, engine->rarityWeights[i]);
    }
  }
  const Json::Value& dust = arrayMember(gacha, "dust");
  for (Json::ArrayIndex i = 0; i < std::min(dust.size(), 4u); ++i) {
    const int coins = readInt(dust[i]);
    if (coins >= 0) {
      engine->dustByRarity[i] = coins;
    } else {
      // A spare card is paid for in coins, never charged for.
      cocos2d::CCLog("garage library: dust[%u] is %d; keeping %d", i, coins, engine->dustByRarity[i]);
    }
  }
  const Json::Value& levels = arrayMember(gacha, "maxlevels");
  for (Json::ArrayIndex i = 0; i < std::min(levels.size(), 4u); ++i) {
    // Here an unreadable entry does keep the old setting, because its 0 fails the test below. The
    // level counts are stored ahead of the parts, whose values are then tested at the top level of
    // their rarity.
    const int steps = readInt(levels[i]);
    if (steps > 0 && steps <= kMostLevelSteps) {
      maxLevelsByRarity[i] = steps;
    } else {
      // Every level formula divides by it, and the cost tables end at the top.
      cocos2d::CCLog("garage library: maxlevels[%u] is %d, not 1..%d; keeping %d", i, steps, kMostLevelSteps,
                     maxLevelsByRarity[i]);
    }
  }

  const Json::Value& parts = arrayMember(*root, "parts");
  for (Json::ArrayIndex i = 0; i < std::min(parts.size(), kMaxParts); ++i) {
    const Json::Value& part = parts[i];
    const std::string type = readString(member(part, "type"));
    std::unique_ptr<LibPart> record;
    // The type is matched by substring and the first match wins: a type containing both "tire" and
    // "engine" would become a tire.
    if (contains(type, "tire")) {
      record = std::make_unique<LibTire>();
      readPartRecord(part, *record);
    } else if (contains(type, "chassis")) {
      record = std::make_unique<LibChassis>();
      readPartRecord(part, *record);
    } else if (contains(type, "engine")) {
      // Held by its own type until the engine-only members are filled, then moved into the common
      // pointer.
      auto engineRecord = std::make_unique<LibEngine>();
      readPartRecord(part, *engineRecord);
      engineRecord->soundTurbo = readString(member(part, "sound_turbo"));
      engineRecord->sound = readString(member(part, "sound"));
      engineRecord->smokeType = readInt(member(part, "smoke_type"));
      engineRecord->smoke = readInt(member(part, "smoke"));
      engineRecord->hasTurboFlutter = readInt(member(part, "has_turbo_flutter")) != 0;
      engineRecord->powerCurve = readInt(member(part, "power_curve"));
      engineRecord->acceleration = readFloat(member(part, "acceleration"));
      engineRecord->speedMultiplier = readFloat(member(part, "speed_multiplier"));
      record = std::move(engineRecord);
    } else {
      continue;
    }
    // Tested before the record enters the map. A refused record therefore also leaves an earlier
    // one with the same libid in place.
    if (const std::optional<std::string> fault = refusalOf(*record)) {
      platform::logWarning("garage library: part " + std::to_string(record->libid) + " " + *fault + "; it is left out");
      continue;
    }
    // A missing libid reads as 0, so records without one share that key and the last of them
    // stays.
    const int libid = record->libid;
    libraryTarget[libid] = std::move(record);  // a later record replaces an earlier one
  }
  // True means that the text was a JSON object, even when it yielded no parts.
  return true;
}

// Fills the members shared by the three kinds of part. Missing text becomes empty and missing
// numbers 0; judging the result is left to refusalOf, which the caller runs afterwards.
void GarageLibJsonParser::readPartRecord(const Json::Value& part, LibPart& record) {
  record.setImages(readString(member(part, "sprite")).c_str(), readString(member(part, "effect")).c_str());
  record.libid = readInt(member(part, "libid"));
  record.orderid = readInt(member(part, "orderid"));
  record.price = readInt(member(part, "price"));
  record.title = readString(member(part, "title"));
  record.description = readString(member(part, "description"));
  record.rarity = readInt(member(part, "rarity"));
  record.isDefault = readBool(member(part, "default"));
  record.ad = readString(member(part, "ad"));

  const Json::Value& properties = arrayMember(part, "properties");
  for (Json::ArrayIndex i = 0; i < std::min(properties.size(), kMaxProperties); ++i) {
    const Json::Value& entry = properties[i];
    const Json::Value& value = member(entry, "value");
    // The position in the file is the slot number, so an entry with unusable content still keeps
    // its place and does not shift the ones after it.
    const int index = static_cast<int>(i);
    // The form of "value" selects the kind: 3.5 makes a plain property, [1, 2, 3] a curve of three
    // values, and a missing value a curve without any.
    if (value.isNull() || value.isArray()) {
      PartCurveProperty curve;
      for (Json::ArrayIndex k = 0; k < std::min(value.size(), kMaxCurveValues) && value.isArray(); ++k)
        curve.values.push_back(readFloat(value[k]));
      record.setCurveProperty(index, curve);
    } else {
      PartProperty property;
      property.name = readString(member(entry, "name"));
      property.value = readFloat(value);
      property.min = readFloat(member(entry, "min"));
      property.max = readFloat(member(entry, "max"));
      property.upgrade = readBool(member(entry, "upgrade"));
      record.setProperty(index, property);
    }
  }
}

void GarageLibJsonParser::parsePhysics() {
  if (!target) return;
  std::size_t size = 0;
  std::unique_ptr<unsigned char[]> data = loadFileData(kPhysicsFile, size);
  if (!data) {
    platform::logWarning(std::string("garage library: ") + kPhysicsFile + " cannot be read; the parts have no shapes");
    return;
  }
  // A failure here is only logged: the records stay in the library with the data they already
  // have.
  if (!readPhysicsText(std::string(reinterpret_cast<const char*>(data.get()), size), *target))
    platform::logWarning(std::string("garage library: ") + kPhysicsFile + " is no JSON object; the parts have no shapes");
}

bool GarageLibJsonParser::readPhysicsText(const std::string& text, PartMap& libraryTarget) {
  const std::optional<Json::Value> root = parseObject(text);
  if (!root) return false;
  // Has to come before the loop, which looks up each body's scale by its index.
  readImageScales(*root);
  const Json::Value& bodies = arrayMember(*root, "body");
  for (Json::ArrayIndex j = 0; j < std::min(bodies.size(), kMaxBodies); ++j) {
    const Json::Value& body = bodies[j];
    const std::string name = readString(member(body, "name"));
    const int bodyIndex = static_cast<int>(j);
    const auto scale = imageScales.find(bodyIndex);
    // A body without a chassis or engine image gets the scale 0.
    const float bodyScale = scale == imageScales.end() ? 0.0f : scale->second;
    const bool chassis = contains(name, "chassis");
    if (!chassis && !contains(name, "engine")) continue;
    // Bodies whose libid matches no record are passed over, which includes those of parts refused
    // or skipped earlier.
    const auto found = libraryTarget.find(readLibId(body));
    if (found == libraryTarget.end()) continue;
    if (chassis) {
      // The body's name and the record's type come from different files and may disagree. The cast
      // gives null when a "chassis" body carries an engine's libid, and the body is then ignored.
      if (auto* record = dynamic_cast<LibChassis*>(found->second.get()))
        parseChassisBody(body, bodyIndex, *record, bodyScale);
    } else if (auto* record = dynamic_cast<LibEngine*>(found->second.get())) {
      parseEngineBody(body, bodyIndex, *record, bodyScale);
    }
  }
  return true;
}

void GarageLibJsonParser::readImageScales(const Json::Value& root) {
  // The parser object lives on between reads, so scales from an earlier text would otherwise be
  // applied to the new bodies.
  imageScales.clear();
  const Json::Value& images = arrayMember(root, "image");
  for (Json::ArrayIndex i = 0; i < std::min(images.size(), kMaxBodies); ++i) {
    const Json::Value& image = images[i];
    const Json::Value& body = member(image, "body");
    const std::string name = readString(member(image, "name"));
    // "body" is a position in the body array: an image with body 3 sets the scale of the fourth
    // body. When two images name the same body, the later one counts.
    if (!body.isInt() || body.asInt() < 0 || (name != "chassis" && name != "engine")) continue;
    imageScales[body.asInt()] = readFloat(member(image, "scale"));
  }
}

// The first custom property named "libid" decides, and one whose "int" is unusable gives 0.
// Without such a property the result is -1, which keeps it apart from part 0.
int GarageLibJsonParser::readLibId(const Json::Value& body) {
  const Json::Value& properties = arrayMember(body, "customProperties");
  for (Json::ArrayIndex i = 0; i < properties.size(); ++i)
    if (readString(member(properties[i], "name")) == "libid") return readInt(member(properties[i], "int"));
  return -1;
}

void GarageLibJsonParser::parseChassisBody(const Json::Value& body, int bodyIndex, LibChassis& chassis,
                                           float scale) {
  const Json::Value& fixtures = arrayMember(body, "fixture");
  for (Json::ArrayIndex i = 0; i < std::min(fixtures.size(), kMaxFixtures); ++i) {
    const Json::Value& fixture = fixtures[i];
    // Slots and the body are described by polygons here, so a fixture of another shape has nothing
    // to offer.
    if (member(fixture, "polygon").isNull()) continue;
    const std::string name = readString(member(fixture, "name"));
    ChassisSlot slot;
    // The body's name has to match exactly, while slots are recognised by a part of theirs, which
    // leaves room for a suffix such as the tire number.
    if (name == "body") {
      // Stored before the outline is checked, so a refused outline still leaves the scale set and
      // the former shape untouched.
      chassis.imageScale = scale;
      if (std::optional<PartOutline> outline = readOutline(fixture, bodyIndex, name)) chassis.bodyShape = *outline;
      continue;
    } else if (contains(name, "slottire")) {
      slot.kind = SLOT_TIRE;
      slot.index = tireSlotIndex(name);
    } else if (contains(name, "slotengine")) {
      slot.kind = SLOT_ENGINE;
    } else if (contains(name, "slotdriver")) {
      slot.kind = SLOT_DRIVER;
    } else if (contains(name, "slotexhaust")) {
      slot.kind = SLOT_EXHAUST;
    } else {
      continue;
    }
    // Read only after the name is recognised, so fixtures the game has no use for cause no log
    // lines.
    std::optional<PartOutline> outline = readOutline(fixture, bodyIndex, name);
    if (!outline) continue;
    slot.shape = std::move(*outline);
    // Slots are appended in file order and not cleared first, so a given record should go through
    // this reader once.
    chassis.slots.push_back(std::move(slot));
  }
}

void GarageLibJsonParser::parseEngineBody(const Json::Value& body, int bodyIndex, LibEngine& engine, float scale) {
  const Json::Value& fixtures = arrayMember(body, "fixture");
  for (Json::ArrayIndex i = 0; i < std::min(fixtures.size(), kMaxFixtures); ++i) {
    const Json::Value& fixture = fixtures[i];
    const std::string name = readString(member(fixture, "name"));
    // An engine takes two things from its fixtures: the outline from the polygon "body" and the
    // exhaust position from the circle "slotexhaust".
    if (!member(fixture, "polygon").isNull() && name == "body") {
      engine.imageScale = scale;
      if (std::optional<PartOutline> outline = readOutline(fixture, bodyIndex, name)) engine.bodyShape = *outline;
    }
    const Json::Value& circle = member(fixture, "circle");
    // Only the centre is used, not the radius. hasExhaust tells an engine without this circle from
    // one whose exhaust lies at (0,0), and a later matching circle replaces an earlier one.
    if (!circle.isNull() && name == "slotexhaust") {
      const Json::Value& center = member(circle, "center");
      engine.exhaustX = readFloat(member(center, "x"));
      engine.exhaustY = readFloat(member(center, "y"));
      engine.hasExhaust = true;
    }
  }
}
