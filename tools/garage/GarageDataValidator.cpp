/*
 * Checks an authored part library against a fixed set of rules and against the physics file,
 * turning each broken rule into a text line instead of stopping at the first. One Validator holds
 * the state of a check: it reads the upgrade levels and the parts, then runs the checks in order,
 * and they share the part list, the level limits and the messages. The physics step also stores
 * body outlines by libid, which the advantage step needs to compare weights, so those two cannot
 * change places. Sound files on disk are looked up separately, by missingGarageSounds, straight
 * from the JSON.
 */
#include "GarageDataValidator.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "b2compat/polygon.h"
#include "garage/PartTextKeys.h"

namespace {

using Messages = std::vector<std::string>;

// Indexed by rarity 0..3. readLevels copies these first and then replaces single entries, so a
// short or partly rejected list in the library keeps the remaining defaults.
const int kTopLevels[4] = {12, 10, 8, 8};  // overridden by "gacha"."maxlevels"

// Slot keys by class; "" is the chassis density slot, which has no label.
const std::vector<std::string> kChassisSlots = {"AWD", "STABILITY", "", "DOWNFORCE", "SPRINGFREQ", "FLYTURNRATE"};
// The order of the slot lists is part of the data format: the checks read slots by position, for
// instance 0 for a tyre's SIZE and 7 for an engine's FUEL. SURFACE holds an array of five factors
// where the other slots hold a number.
const std::vector<std::string> kTireSlots = {"SIZE", "TRACTION", "SUSPENSION", "SURFACE"};
const std::vector<std::string> kEngineSlots = {"SPEED", "TORQUE", "TURBO_MAX", "TURBO_SPEED",
                                               "POWER", "TURBO", "CHARGER", "FUEL"};
// Slots with these keys may not set "upgrade"; the empty key stands for chassis density.
const std::set<std::string> kFixedKeys = {"", "SPEED", "TURBO_MAX", "TURBO_SPEED"};

// Where each tyre grips best: the surface kind its text promises.
const std::map<std::string, int> kBestSurface = {
    {"GRAVELTIRE", 0}, {"STREETTIRE", 1}, {"WINTERTIRE", 2}, {"MUDTIRE", 3}, {"SPACETIRE", 4},
    {"GRAVELTIREULTRA", 0}, {"STREETTIREULTRA", 1}, {"WINTERTIREULTRA", 2}, {"FORMULA", 1}};

// A light view of one library entry. `json` points into the caller's library value, so that value
// must stay alive and unchanged while parts are in use.
struct Part {
  const Json::Value* json;
  std::string type, title;
  int libid, rarity;
};

std::string name(const Part& part) { return "part " + std::to_string(part.libid) + " (" + part.title + ")"; }

// Missing or non-numeric values become 0, so the "above 0" rules report them and no conversion
// throws.
double number(const Json::Value& v) { return v.isNumeric() ? v.asDouble() : 0.0; }

// Returns a static null for a missing slot, so callers can go on to ["value"] or ["min"] without a
// test, and the reference outlives the call. Only the upper bound is checked, so `index` must not
// be negative.
const Json::Value& slot(const Part& part, int index) {
  static const Json::Value null;
  const Json::Value& properties = (*part.json)["properties"];
  return properties.isArray() && index < static_cast<int>(properties.size()) ? properties[index] : null;
}

double value(const Part& part, int index) { return number(slot(part, index)["value"]); }

// Pairs the separate x and y arrays into points. If either is missing or their lengths differ the
// result is empty, which checkPhysics then rejects as fewer than 3 vertices.
std::vector<b2Vec2> outline(const Json::Value& fixture) {
  std::vector<b2Vec2> points;
  const Json::Value& v = fixture["polygon"]["vertices"];
  if (!v["x"].isArray() || !v["y"].isArray() || v["x"].size() != v["y"].size()) return points;
  for (Json::ArrayIndex k = 0; k < v["x"].size(); ++k)
    points.emplace_back(static_cast<float>(number(v["x"][k])), static_cast<float>(number(v["y"][k])));
  return points;
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one, 0 when
// empty. For (0,0), (2,0), (2,1), (0,1) the terms are 0, 2, 2, 0, so the area is 4 / 2 = 2.
double area(const std::vector<b2Vec2>& points) {
  double sum = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const b2Vec2& a = points[i];
    const b2Vec2& b = points[(i + 1) % points.size()];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return sum / 2;
}

// Inside or on a counter-clockwise convex outline, within `slack` metres.
bool inside(const std::vector<b2Vec2>& points, b2Vec2 p, float slack) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const b2Vec2 a = points[i];
    const b2Vec2 edge = points[(i + 1) % points.size()] - a;
    // The cross product is the edge length times the signed distance of p to the left of the edge,
    // so scaling the slack by the length avoids a division. For the edge (0,0)-(2,0) and slack
    // 0.05 the limit is -0.1: p = (1,-0.04) gives -0.08 and passes, (1,-0.06) gives -0.12 and
    // fails.
    const float cross = edge.x * (p.y - a.y) - edge.y * (p.x - a.x);
    if (cross < -slack * edge.Length()) return false;
  }
  // With no points the loop rejects nothing, so an empty outline has to be refused here.
  return !points.empty();
}

struct Box {
  float x0, y0, x1, y1;
};
Box bounds(const std::vector<b2Vec2>& points) {
  // Starts inverted so that the first point sets all four sides. An empty outline leaves it
  // inverted.
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const b2Vec2& p : points) {
    box.x0 = std::min(box.x0, p.x);
    box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x);
    box.y1 = std::max(box.y1, p.y);
  }
  return box;
}

// "+30%;more grip" -> 1.3; nothing when the line has no percentage.
std::optional<double> claimedFactor(const std::string& key) {
  // The factors are kept here by key and are not parsed from the displayed text, so a changed
  // percentage in the text needs the same change here. A key that is not listed makes
  // checkAdvantages skip the part.
  static const std::map<std::string, double> factors = {
      {"RACECAR_AD", 0.8},   {"WINTERTIRE_AD", 1.3}, {"STREETTIRE_AD", 1.3}, {"MUDTIRE_AD", 1.6},
      {"MONSTERTIRE_AD", 1.5}, {"TRACTORTIRE_AD", 1.4}, {"SPACETIRE_AD", 1.6}, {"GRAVELTIRE_AD", 1.3},
      {"WINTERTIREULTRA_AD", 1.6}, {"STREETTIREULTRA_AD", 1.6}, {"GRAVELTIREULTRA_AD", 1.6}, {"FORMULA_AD", 1.8},
      {"ROW4_AD", 0.8},      {"ROW6_AD", 1.3},       {"V6_AD", 1.4},          {"V8_AD", 1.6},
      {"V12_AD", 1.8},       {"ELECTRIC1C_AD", 1.2}, {"ELECTRIC2C_AD", 1.4},  {"DIESELR4_AD", 0.5},
      {"DIESELR6_AD", 1.4},  {"DIESELV8_AD", 1.4},   {"TURBINE_AD", 1.4}};
  const auto found = factors.find(key);
  if (found == factors.end()) return std::nullopt;
  return found->second;
}

bool near(double actual, double wanted) { return std::fabs(actual - wanted) <= 0.01 * std::fabs(wanted) + 1e-6; }

// Meant for a single run: parts and messages are appended and never cleared, so a second run() on
// the same object would see each part twice.
class Validator {
 public:
  Validator(const Json::Value& library, const Json::Value& physics) : library_(library), physics_(physics) {}

  Messages run() {
    // Levels and parts come first because the checks below read top_ and parts_.
    readLevels();
    readParts();
    checkRoster();
    checkFixedParts();
    for (const Part& part : parts_) checkProperties(part);
    checkSounds();
    checkPhysics();
    checkAdvantages();  // after the physics: a chassis's weight needs its outline
    return messages_;
  }

 private:
  // Returns void, which lets the checks write `return fail(...)` to report and leave in one
  // statement.
  void fail(const std::string& who, const std::string& rule) { messages_.push_back(who + ": " + rule); }

  void readLevels() {
    std::copy(std::begin(kTopLevels), std::end(kTopLevels), top_);
    const Json::Value& levels = library_["gacha"]["maxlevels"];
    // Entries past the fourth are ignored, and a bad entry costs one message while its default
    // stays. With [15, 0] the limits become 15, 10, 8, 8.
    for (Json::ArrayIndex i = 0; levels.isArray() && i < std::min(levels.size(), 4u); ++i) {
      if (!levels[i].isInt() || levels[i].asInt() <= 0)
        fail("gacha", "every maxlevels entry is a positive integer");
      else
        top_[i] = levels[i].asInt();
    }
  }

  void readParts() {
    const Json::Value& parts = library_["parts"];
    // The later checks still run with an empty part list, so this message is followed by others,
    // such as the part count.
    if (!parts.isArray()) return fail("library", "\"parts\" is an array");
    for (const Json::Value& json : parts) {
      // `json` is a reference to the element inside the library, not a copy, so its address stays
      // valid after the loop.
      Part part{&json, json["type"].asString(), json["title"].asString(), json["libid"].asInt(),
                json["rarity"].asInt()};
      parts_.push_back(part);
    }
  }

  // Gives the first match when libids repeat, or null. The pointer leads into parts_, which must
  // not grow after readParts.
  const Part* byId(int libid) const {
    for (const Part& part : parts_)
      if (part.libid == libid) return &part;
    return nullptr;
  }
  const Part* byTitle(const std::string& title) const {
    for (const Part& part : parts_)
      if (part.title == title) return &part;
    return nullptr;
  }

  void checkRoster() {
    if (parts_.size() != 27) fail("library", "holds exactly 27 parts, not " + std::to_string(parts_.size()));
    // Maps each text key to the part type it belongs to, so that title and type can be checked
    // against each other.
    std::map<std::string, std::string> classOfKey;
    for (const char* key : kChassisTextKeys) classOfKey[key] = "chassis";
    for (const char* key : kTireTextKeys) classOfKey[key] = "tire";
    for (const char* key : kEngineTextKeys) classOfKey[key] = "engine";
    std::set<std::string> titles;
    std::set<int> ids, rarities;
    for (const Part& part : parts_) {
      const auto found = classOfKey.find(part.title);
      // TEMP is refused even if the key tables contain it.
      if (part.title == "TEMP" || found == classOfKey.end()) {
        fail(name(part), "its title is a part key of the text table");
      } else if (found->second != part.type) {
        fail(name(part), "its type is \"" + found->second + "\" as its key says");
      }
      // insert().second is false when the title was already there, so the second and later users
      // of a key are reported, not the first.
      if (!titles.insert(part.title).second) fail(name(part), "each text key is used by one part");
      if ((*part.json)["description"].asString() != part.title + "_DESC" ||
          (*part.json)["ad"].asString() != part.title + "_AD")
        fail(name(part), "description and ad are its key's _DESC and _AD");
      if (part.libid <= 0) fail(name(part), "libid is above 0");
      if (!ids.insert(part.libid).second) fail(name(part), "libids are unique");
      if (part.rarity < 0 || part.rarity > 3) fail(name(part), "rarity is 0..3");
      rarities.insert(part.rarity);
      if ((*part.json)["price"].asInt() <= 0) fail(name(part), "price is above 0");
      if ((*part.json)["sprite"].asString().empty()) fail(name(part), "has a sprite");
    }
    // Looks for gaps across the whole library: each rarity from 0 to 3 needs at least one part.
    for (int rarity = 0; rarity < 4; ++rarity)
      if (!rarities.count(rarity)) fail("library", "a part of rarity " + std::to_string(rarity) + " exists");
  }

  void checkFixedParts() {
    const std::pair<int, const char*> defaults[] = {{1, "chassis"}, {10, "tire"}, {21, "engine"}};
    // Each default must exist with this exact libid, type, rarity 0 and the default flag; the loop
    // after it catches the flag on other parts.
    for (const auto& [libid, type] : defaults) {
      const Part* part = byId(libid);
      if (!part || part->type != type || part->rarity != 0 || !(*part->json)["default"].asBool())
        fail("part " + std::to_string(libid), std::string("is the COMMON default ") + type);
    }
    for (const Part& part : parts_)
      if ((*part.json)["default"].asBool() && part.libid != 1 && part.libid != 10 && part.libid != 21)
        fail(name(part), "only parts 1, 10 and 21 are default");
    const std::pair<const char*, int> ids[] = {{"ELECTRIC1C", 24}, {"ELECTRIC2C", 26}};
    // A title that is absent gives no message here, as the rule only ties an existing part to its
    // number. The sprite rules below work the same way.
    for (const auto& [title, libid] : ids)
      if (const Part* part = byTitle(title); part && part->libid != libid)
        fail(name(*part), "has libid " + std::to_string(libid));
    const std::pair<const char*, const char*> sprites[] = {
        {"ROW4", "garage/card_item_engine_straight4_unit"}, {"TURBINE", "garage/card_item_engine_turbine_unit"},
        {"V8", "garage/card_item_engine_v8_unit"},          {"GRAVELTIRE", "garage/car_gravel_tire"},
        {"WINTERTIRE", "garage/car_winter_tire"}};
    for (const auto& [title, sprite] : sprites)
      if (const Part* part = byTitle(title); part && (*part->json)["sprite"].asString() != sprite)
        fail(name(*part), std::string("uses the sprite ") + sprite);
  }

  void checkProperties(const Part& part) {
    // A type other than chassis or tire is measured against the engine slots. checkRoster has
    // already reported an unknown type, since it matches no key's class.
    const std::vector<std::string>* slots = part.type == "chassis" ? &kChassisSlots
                                            : part.type == "tire"  ? &kTireSlots
                                                                   : &kEngineSlots;
    const Json::Value& properties = (*part.json)["properties"];
    // Leaving here keeps the loop below from indexing slots that do not exist; the part's
    // remaining property rules are skipped too.
    if (!properties.isArray() || properties.size() != slots->size())
      return fail(name(part), "has " + std::to_string(slots->size()) + " properties");
    // checkRoster reports a rarity outside 0..3 but lets the run go on, so the clamp keeps the
    // index within top_.
    const int top = top_[std::clamp(part.rarity, 0, 3)];
    for (std::size_t i = 0; i < slots->size(); ++i) {
      const Json::Value& p = properties[static_cast<Json::ArrayIndex>(i)];
      const std::string key = (*slots)[i];
      const std::string where = "property " + std::to_string(i);
      if (p["name"].asString() != key) fail(name(part), where + " is named \"" + key + "\"");
      // The tyre's SURFACE value is an array, so the number range rules below do not apply to it.
      if (part.type == "tire" && i == 3) {
        checkSurfaces(part, p["value"]);
        continue;
      }
      if (!p["upgrade"].asBool()) continue;
      if (kFixedKeys.count(key)) fail(name(part), where + " (" + key + ") is a fixed value, never adjustable");
      const double lo = number(p["min"]), hi = number(p["max"]);
      // Equal bounds fail as well, and so do missing ones, which both read as 0.
      if (!(lo < hi)) fail(name(part), where + " has min below max");
      if (key == "POWER" || key == "TURBO" || key == "CHARGER") {
        // One step is (max - min) / top, and the value can go one step past max. With top 8, 2..6
        // reaches 6.5 and passes, while 0..8 reaches 9 and fails, because the limit must stay
        // strictly below top + 1.
        const double reachable = hi + (hi - lo) / top;  // a tune value runs 0..level + 1
        if (lo < 0 || reachable >= top + 1) fail(name(part), where + " stays within 0..the top level");
      }
    }
    if (part.type == "tire" && value(part, 0) <= 0) fail(name(part), "SIZE is a radius above 0");
    // The car's tyre factor and equal-mass density both divide by this range.
    if (part.type == "tire") {
      const Json::Value& size = slot(part, 0);
      const double lo = number(size["min"]), hi = number(size["max"]);
      // The value may equal the minimum but not the maximum: 0.3 in 0.3..0.5 passes, 0.5 does not.
      if (!(lo > 0 && lo <= value(part, 0) && value(part, 0) < hi))
        fail(name(part), "SIZE runs from a minimum above 0, at or below its value, to a maximum above it");
    }
    if (part.type == "engine") {
      const int smokeType = (*part.json)["smoke_type"].asInt();
      if (smokeType < 1 || smokeType > 4) fail(name(part), "smoke_type is 1..4");
      // The exhaust's rates and sizes are laid out around an amount of 20.
      const double smoke = number((*part.json)["smoke"]);
      if (smoke != 0 && (smoke < 10 || smoke > 50)) fail(name(part), "smoke is 0 (none) or 10..50");
      for (const char* member : {"acceleration", "speed_multiplier"}) {
        const double v = number((*part.json)[member]);
        // Zero, which is also what a missing member reads as, is accepted except for the
        // acceleration of an ELECTRIC part other than 21. checkAdvantages compares that number
        // directly with the claimed factor.
        if (v < 0 || (v == 0 && part.libid != 21 && std::string(member) == "acceleration" &&
                      part.title.starts_with("ELECTRIC")))
          fail(name(part), std::string(member) + " is above 0, or 0 for the default");
      }
      if (value(part, 0) <= 0 || value(part, 2) <= 0 || value(part, 3) <= 0)
        fail(name(part), "SPEED, TURBO_MAX and TURBO_SPEED are above 0");
    }
    // Density is also a divisor in checkAdvantages when the part is chassis 1.
    if (part.type == "chassis" && value(part, 2) <= 0) fail(name(part), "density is above 0");
  }

  void checkSurfaces(const Part& part, const Json::Value& factors) {
    if (!factors.isArray() || factors.size() != 5) return fail(name(part), "has 5 surface factors");
    int best = 0;
    for (Json::ArrayIndex k = 0; k < 5; ++k) {
      if (number(factors[k]) <= 0) fail(name(part), "surface factors are above 0");
      // The strict comparison keeps the lower index on a tie. With factors 1.0, 1.3, 1.3, 0.9, 0.8
      // the best is 1, so a WINTERTIRE, which needs 2, is reported: its best surface has to win
      // outright over those before it.
      if (number(factors[k]) > number(factors[best])) best = static_cast<int>(k);
    }
    const auto wanted = kBestSurface.find(part.title);
    if (wanted != kBestSurface.end() && wanted->second != best)
      fail(name(part), "grips best on surface " + std::to_string(wanted->second) + " as its text says");
  }

  void checkSounds() {
    std::set<int> kinds;
    const std::pair<const char*, int> kindByName[] = {{"engine-electric", 1}, {"engine-hotrod", 2},
                                                      {"engine-diesel", 3},   {"engine-hovercraft", 4},
                                                      {"turbo", 5}};
    for (const Part& part : parts_) {
      if (part.type != "engine") continue;
      const std::string sound = (*part.json)["sound"].asString();
      const std::string turbo = (*part.json)["sound_turbo"].asString();
      // missingGarageSounds appends ".ogg" itself, so a name that already had it would be looked
      // up with the extension doubled.
      if (!sound.starts_with("audio/") || !turbo.starts_with("audio/") || sound.ends_with(".ogg"))
        fail(name(part), "sounds are audio/ names without extension");
      // Kind 0 is the fallback for a name that contains none of the five words.
      int kind = 0;
      // The first matching word decides, so the order counts: a name with both "engine-diesel" and
      // "turbo" is kind 3, not 5.
      for (const auto& [word, k] : kindByName)
        if (sound.find(word) != std::string::npos) {
          kind = k;
          break;
        }
      kinds.insert(kind);
    }
    // Five named kinds and the fallback make six, so at least one engine must also use a sound
    // that matches no word.
    if (kinds.size() != 6) fail("library", "the engines reach all six sound kinds");
  }

  // Every percentage is true against the basic part of its kind; the basic
  // parts' own lines compare with the catalogue's starting vehicle.
  void checkAdvantages() {
    const Part* chassis = byId(1);
    const Part* tire = byId(10);
    const Part* engine = byId(21);
    for (const Part& part : parts_) {
      const std::string ad = (*part.json)["ad"].asString();
      const std::optional<double> factor = claimedFactor(ad);
      if (!factor) continue;
      // Zero is near no factor in the table, so a line for which nothing gets computed is reported
      // instead of passing.
      double actual = 0;
      if (ad == "RACECAR_AD" && chassis) {
        // Weight is density times body area. A part weighing 2.0 against a basic chassis of 2.5
        // gives 0.8, the factor RACECAR_AD claims.
        actual = value(part, 2) * bodyArea(part.libid) / (value(*chassis, 2) * bodyArea(1));
      } else if (ad.find("TIRE") != std::string::npos || ad == "FORMULA_AD") {
        if (!tire) continue;
        if (ad == "MONSTERTIRE_AD" || ad == "TRACTORTIRE_AD") {
          // These two lines are about size, so they compare the SIZE values and not grip.
          actual = value(part, 0) / value(*tire, 0);
        } else {
          const Json::Value& mine = slot(part, 3)["value"];
          const Json::Value& basic = slot(*tire, 3)["value"];
          const auto wanted = kBestSurface.find(part.title);
          if (wanted == kBestSurface.end() || !mine.isArray() || !basic.isArray() || mine.size() < 5 || basic.size() < 5)
            continue;
          // Grip is compared on the one surface the tyre is meant for, not on the average of the
          // five.
          const int k = wanted->second;
          // The basic tyre's own line: its gravel grip against its hard-ground grip.
          actual = part.libid == 10 ? number(mine[k]) / number(mine[1]) : number(mine[k]) / number(basic[k]);
        }
      } else if (engine) {
        if (ad.starts_with("ELECTRIC")) {
          // Electric engines state their factor directly in "acceleration", so there is no
          // division by the basic engine.
          actual = number((*part.json)["acceleration"]);
        } else if (ad == "ROW4_AD" || ad == "DIESELR4_AD") {
          // Slot 7 is FUEL. Part 21 is the basic engine, and dividing it by itself would always
          // give 1, so its own value is taken as the factor. Another part is divided by it: 0.4
          // against 0.8 gives 0.5.
          actual = part.libid == 21 ? value(part, 7) : value(part, 7) / value(*engine, 7);
        } else {
          // The remaining engines compare slot 1, TORQUE, at its minimum and not at its current
          // value.
          actual = number(slot(part, 1)["min"]) / number(slot(*engine, 1)["min"]);
        }
      }
      if (!near(actual, *factor)) fail(name(part), "its advantage line " + ad + " is true against the basic part");
    }
  }

  // Falls back to 1.0 without an outline, so the weight ratio can still be formed; checkPhysics
  // has by then reported a chassis or engine that lacks one.
  double bodyArea(int libid) const {
    const auto found = bodyOutlines_.find(libid);
    return found == bodyOutlines_.end() ? 1.0 : area(found->second);
  }

  void checkPhysics() {
    const Json::Value& bodies = physics_["body"];
    const Json::Value& images = physics_["image"];
    std::map<int, std::string> imageOfBody;
    // Images refer to bodies by index in the body array. Those without an integer body or a
    // positive scale are left out, and a later image for the same body replaces an earlier one.
    for (const Json::Value& image : images)
      if (image["body"].isInt() && number(image["scale"]) > 0) imageOfBody[image["body"].asInt()] = image["name"].asString();
    std::set<int> seen;
    for (Json::ArrayIndex j = 0; bodies.isArray() && j < bodies.size(); ++j) {
      const Json::Value& body = bodies[j];
      const std::string bodyName = body["name"].asString();
      const std::string who = "body " + std::to_string(j) + " (" + bodyName + ")";
      // The name alone decides the kind: a body without "chassis" in its name is treated as an
      // engine.
      const bool isChassis = bodyName.find("chassis") != std::string::npos;
      // Stays -1 when the body carries no libid property. If there are several, the last one
      // counts.
      int libid = -1;
      for (const Json::Value& p : body["customProperties"])
        if (p["name"].asString() == "libid") libid = p["int"].asInt();
      const Part* part = byId(libid);
      const std::string type = isChassis ? "chassis" : "engine";
      if (!part || part->type != type) {
        fail(who, "its libid names a " + type + " of the library");
        continue;
      }
      // Marked before the shapes are checked, so a body with a bad outline is not also reported as
      // missing at the end.
      seen.insert(libid);
      // For a body without a usable image, operator[] yields an empty name, which fails the
      // comparison.
      if (imageOfBody[static_cast<int>(j)] != type) fail(who, "has an image named \"" + type + "\" with a scale");
      std::map<std::string, std::vector<b2Vec2>> shapes;
      for (const Json::Value& fixture : body["fixture"]) {
        const std::string fixtureName = fixture["name"].asString();
        // Fixtures without a polygon are passed over, so one named "body" does not satisfy the
        // rule below.
        if (!fixture.isMember("polygon")) continue;
        const std::vector<b2Vec2> points = outline(fixture);
        // The count is tested first, so checkPolygon is called only with 3 to 8 points.
        if (points.size() < 3 || points.size() > 8 ||
            b2compat::checkPolygon(std::span<const b2Vec2>(points)) != b2compat::Error::none)
          fail(who, "fixture " + fixtureName + " is a convex counter-clockwise outline of 3 to 8 vertices");
        // Stored even when rejected, so a misshapen slot is not reported as absent as well. A
        // repeated fixture name keeps the last outline.
        shapes[fixtureName] = points;
      }
      // Going on would store an empty outline with area 0, and for chassis 1 that area is a
      // divisor in checkAdvantages.
      if (!shapes.count("body")) {
        fail(who, "has a \"body\" polygon");
        continue;
      }
      bodyOutlines_[libid] = shapes["body"];
      if (isChassis) checkChassisSlots(who, shapes);
    }
    for (const Part& part : parts_)
      if ((part.type == "chassis" || part.type == "engine") && !seen.count(part.libid))
        fail(name(part), "has a body in the physics file");
  }

  void checkChassisSlots(const std::string& who, std::map<std::string, std::vector<b2Vec2>>& shapes) {
    for (const char* slotName : {"slottire_0", "slottire_1", "slotengine", "slotdriver"})
      if (!shapes.count(slotName)) fail(who, std::string("has a \"") + slotName + "\" slot");
    // Compares the right edge of slottire_0 with the left edge of slottire_1, so slots that
    // overlap or just touch are refused. The count tests come first because operator[] would add
    // an empty shape.
    if (shapes.count("slottire_0") && shapes.count("slottire_1") &&
        bounds(shapes["slottire_0"]).x1 >= bounds(shapes["slottire_1"]).x0)
      fail(who, "slottire_0 is the rear wheel, left of slottire_1");
    const std::vector<b2Vec2>& body = shapes["body"];
    if (shapes.count("slotengine")) {
      const Box e = bounds(shapes["slotengine"]);
      // The corners are those of the bounding box, not the slot's own vertices. As the body is
      // convex, four corners inside mean the whole box is inside; each corner outside gives its
      // own message.
      for (const b2Vec2 corner : {b2Vec2(e.x0, e.y0), b2Vec2(e.x1, e.y0), b2Vec2(e.x0, e.y1), b2Vec2(e.x1, e.y1)})
        if (!inside(body, corner, 0.0f)) fail(who, "every engine placed in slotengine sits on the chassis body");
    }
    if (shapes.count("slotdriver")) {
      const Box d = bounds(shapes["slotdriver"]);
      const Box b = bounds(body);
      // The seat is a third of the way along the slot from its left side: a slot from 1 to 4 puts
      // it at 2.
      const float seatX = d.x0 + (d.x1 - d.x0) / 3;
      // The bottom of the slot may lie up to 0.05 outside the body. The plain left and right
      // limits come without that slack, so the seat cannot hang over either end.
      if (seatX < b.x0 || seatX > b.x1 || !inside(body, b2Vec2(seatX, d.y0), 0.05f))
        fail(who, "the driver sits on the chassis (slotdriver rests on the body)");
    }
  }

  // Both inputs are held by reference, so the caller's values must outlive the Validator.
  const Json::Value& library_;
  const Json::Value& physics_;
  // Has no values until readLevels has run.
  int top_[4];
  std::vector<Part> parts_;
  // Keyed by libid; filled by checkPhysics and read through bodyArea.
  std::map<int, std::vector<b2Vec2>> bodyOutlines_;
  Messages messages_;
};

}  // namespace

std::vector<std::string> validateGarageData(const Json::Value& library, const Json::Value& physics) {
  return Validator(library, physics).run();
}

std::vector<std::string> missingGarageSounds(const Json::Value& library, const std::string& resourceDir) {
  Messages messages;
  const Json::Value& parts = library["parts"];
  // Says nothing about a missing part array, because validateGarageData reports that.
  if (!parts.isArray()) return messages;
  for (const Json::Value& part : parts) {
    if (!part.isObject() || part["type"].asString() != "engine") continue;
    for (const char* key : {"sound", "sound_turbo"}) {
      // A value that is not a string is treated as an empty name and reported, where asString
      // could throw on an array or object.
      const std::string sound = part[key].isString() ? part[key].asString() : "";
      std::error_code error;
      // An empty name is caught first, as it would otherwise look for a file called ".ogg". The
      // error_code form makes a failed lookup count as a missing file instead of throwing.
      if (sound.empty() || !std::filesystem::is_regular_file(std::filesystem::path(resourceDir) / (sound + ".ogg"), error))
        messages.push_back("part " + (part["libid"].isInt() ? std::to_string(part["libid"].asInt()) : "?") + " (" +
                           (part["title"].isString() ? part["title"].asString() : "") + "): " + key +
                           " \"" + sound + "\" names no packaged sound");
    }
  }
  return messages;
}
