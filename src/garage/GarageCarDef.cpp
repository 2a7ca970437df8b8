/*
 * Turns a car definition into the JSON line of its car file and back. Reading runs from
 * loadFromFile through fromJson, which skips or zeroes members of the wrong type; toJson writes
 * the same layout. Tune values are kept under upper-case names, so lookups ignore case and their
 * keys cannot collide with lower-case ones such as "lib". The car owns its parts through raw
 * pointers: addPart takes one over, removePart hands it back, and the destructor deletes those
 * still held.
 */
#include "garage/GarageCarDef.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "garage/GarageFiles.h"
#include "garage/GaragePartLibrary.h"
#include "platform/JsonText.h"

namespace {

// ASCII letters only, as the car files have always been written.
std::string upperCased(const std::string& name) {
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

// Car files are the player's to edit: a member of another type reads as
// missing instead of throwing.
const Json::Value& member(const Json::Value& object, const char* name) {
  // One static null serves each miss, so that reference stays valid after the call; a hit points
  // into the object and lives only as long as it does.
  static const Json::Value null;
  if (!object.isObject()) return null;
  const Json::Value* found = object.find(name, name + std::char_traits<char>::length(name));
  return found ? *found : null;
}

// A whole number written as 5.0 still counts as an int and reads as 5, while 5.5, a string or a
// number beyond the int range gives 0.
int readInt(const Json::Value& value) { return value.isInt() ? value.asInt() : 0; }

// Infinity would travel on into the physics bodies; a far-off value is
// brought back within reach, so its float writes a number that reads back.
float clampedOffset(double wide) {
  // NaN and infinity become 0. The clamp works on the double, because a value like 1e300 does not
  // fit a float; it comes out as 10000, and -25000 as -10000.
  if (!std::isfinite(wide)) return 0.0f;
  return static_cast<float>(std::clamp<double>(wide, -kLargestPartOffset, kLargestPartOffset));
}

float readOffset(const Json::Value& value) { return value.isNumeric() ? clampedOffset(value.asDouble()) : 0.0f; }

// Tune values are named in printable ASCII; anything else in a hand-edited
// file (control or broken UTF-8 bytes) would not survive the next write.
bool isTuneName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// Every integer member not named in `skip` is a tune value.
template <std::size_t N>
void readTuneValues(const Json::Value& object, GaragePartDef& def, const char* const (&skip)[N]) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string name = it.name();
    if (!isTuneName(name)) continue;
    if (std::find_if(std::begin(skip), std::end(skip), [&](const char* s) { return name == s; }) != std::end(skip))
      continue;
    if (it->isInt()) def.setProperty(name, it->asInt());
  }
}

void writeTuneValues(const GaragePartDef& def, Json::Value& object) {
  for (const auto& [name, value] : def.tuneValues) object[name] = value;
}

}  // namespace

int GaragePartDef::getProperty(const std::string& name) const {
  const auto found = tuneValues.find(upperCased(name));
  return found == tuneValues.end() ? 0 : found->second;
}

void GaragePartDef::setProperty(const std::string& name, int value) { tuneValues[upperCased(name)] = value; }

// The type number is copied too, but the C++ class stays. getTires and getEngines go by class
// while toJson writes the number, so both sides must be of one kind.
void GaragePartDef::assign(const GaragePartDef& other) {
  if (this == &other) return;
  id = other.id;
  slot = other.slot;
  type = other.type;
  position = other.position;
  tuneValues = other.tuneValues;
}

// With a minimum of 20, a step of 2 and SIZE 3 the result is 3 * 2 + 20 = 26; a tyre without a
// SIZE value gets the minimum.
float GarageTireDef::getSize() const {
  LibTire* tire = GaragePartLibrary::getInstance()->findTire(getId());
  if (!tire) return 0.0f;
  const PartProperty* size = tire->getProperty(0);
  if (!size) return 0.0f;
  return static_cast<float>(getProperty("SIZE")) * tire->getLevelStep(*size) + tire->getMinValue(*size);
}

GarageCarDef::~GarageCarDef() {
  for (GaragePartDef* def : partDefs) delete def;
}

// A pointer listed twice would be deleted twice by the destructor, so a repeat is ignored, as is
// null.
void GarageCarDef::addPart(GaragePartDef* def) {
  if (!def || std::find(partDefs.begin(), partDefs.end(), def) != partDefs.end()) return;
  partDefs.push_back(def);
}

bool GarageCarDef::removePart(GaragePartDef* def) {
  const auto found = std::find(partDefs.begin(), partDefs.end(), def);
  if (found == partDefs.end()) return false;
  partDefs.erase(found);
  return true;
}

std::vector<GarageTireDef*> GarageCarDef::getTires() const {
  std::vector<GarageTireDef*> tires;
  for (GaragePartDef* def : partDefs)
    if (auto* tire = dynamic_cast<GarageTireDef*>(def)) tires.push_back(tire);
  return tires;
}

std::vector<GarageEngineDef*> GarageCarDef::getEngines() const {
  std::vector<GarageEngineDef*> engines;
  for (GaragePartDef* def : partDefs)
    if (auto* engine = dynamic_cast<GarageEngineDef*>(def)) engines.push_back(engine);
  return engines;
}

bool GarageCarDef::loadFromFile(const std::string& name) {
  std::string text;
  return readCarFile(name, text) && fromJson(text);
}

std::string GarageCarDef::toJson() const {
  Json::Value root(Json::objectValue);
  Json::Value& chassis = root["chassis"];
  chassis["lib"] = chassisDef.getId();
  chassis["type"] = chassisDef.getType();
  writeTuneValues(chassisDef, chassis);
  for (Json::ArrayIndex i = 0; i < partDefs.size(); ++i) {
    const GaragePartDef& def = *partDefs[i];
    // Indexing creates the array with the first part, so a car without parts has no "parts"
    // member, which fromJson accepts.
    Json::Value& part = root["parts"][i];
    part["lib"] = def.getId();
    part["type"] = def.getType();
    const cocos2d::CCPoint position = def.getPosition();
    part["px"] = static_cast<double>(clampedOffset(position.x));
    part["py"] = static_cast<double>(clampedOffset(position.y));
    part["slot"] = def.getSlot();
    writeTuneValues(def, part);
  }
  Json::FastWriter writer;
  return writer.write(root);
}

bool GarageCarDef::fromJson(const std::string& text) {
  if (text.size() < 10) return false;
  const std::optional<Json::Value> root = platform::parseJson(text);
  if (!root || !root->isObject()) return false;

  // From here on the call succeeds, and what is missing keeps its value. Parts are appended to
  // those already held, so a second call on the same definition would double them.
  const Json::Value& chassis = member(*root, "chassis");
  if (chassis.isObject()) {
    const Json::Value& lib = member(chassis, "lib");
    if (lib.isInt()) chassisDef.setId(lib.asInt());
    static const char* const kChassisSkip[] = {"lib", "type"};
    readTuneValues(chassis, chassisDef, kChassisSkip);
  }

  const Json::Value& parts = member(*root, "parts");
  if (!parts.isArray()) return true;
  for (const Json::Value& element : parts) {
    if (!element.isObject()) continue;
    std::unique_ptr<GaragePartDef> def;
    // A missing or mistyped type reads as 0 and lands in default, where the continue moves the for
    // loop on to the next element.
    switch (readInt(member(element, "type"))) {
      case 1: def = std::make_unique<GarageTireDef>(); break;
      case 2: def = std::make_unique<GarageEngineDef>(); break;
      default: continue;  // the writer never makes another kind
    }
    def->setPosition(readOffset(member(element, "px")), readOffset(member(element, "py")));
    def->setId(readInt(member(element, "lib")));
    def->setSlot(readInt(member(element, "slot")));
    static const char* const kPartSkip[] = {"px", "py", "slot", "lib", "type"};
    readTuneValues(element, *def, kPartSkip);
    addPart(def.release());
  }
  return true;
}
