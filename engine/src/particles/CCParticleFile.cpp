/*
 * Turns a particle plist into a CCParticleDefinition and keeps the result for later loads. load()
 * resolves the name to a full path and looks in the cache; on a miss it reads the file and hands
 * the text to parse(), which goes through pugixml, readDictionary() and fillDefinition(). Values
 * are first collected by key, so their order in the file does not matter and an absent key falls
 * back to a default. Cached definitions are handed out as const because several callers may share
 * one. A failed load returns null and is not cached, so a later call tries again.
 */
#include "particles/CCParticleFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>

#include "base/CCCommon.h"
#include "support/CCFileUtils.h"

namespace cocos2d {

namespace {

// Limit for counts read from a file: 25000 becomes 10000.
constexpr unsigned int kMaxParticles = 10000;

// The top-level dictionary's scalar values by key: numbers (real, integer,
// true/false) and strings.
struct PlistValues {
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> strings;

  // Values far beyond any effect's are clamped, so every conversion below
  // stays defined.
  float number(const char* key, float fallback) const {
    auto it = numbers.find(key);
    return it == numbers.end() ? fallback : static_cast<float>(std::clamp(it->second, -kLimit, kLimit));
  }
  // The clamp works on doubles and must come before the cast, which then drops the fraction: with
  // limits 0 and 10000, 149.7 gives 149 and -3 gives 0.
  template <class Integer>
  Integer integer(const char* key, Integer fallback, Integer low, Integer high) const {
    auto it = numbers.find(key);
    if (it == numbers.end()) return fallback;
    return static_cast<Integer>(std::clamp(it->second, static_cast<double>(low), static_cast<double>(high)));
  }
  static constexpr double kLimit = 1e9;
  // Tells a key given as 0 from a missing one, which number() cannot do when the fallback is 0.
  bool has(const char* key) const { return numbers.count(key) != 0; }
};

bool parseNumber(const char* text, double* out) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
  // Rejects trailing text such as "12px", and also inf and nan, which strtod accepts. A NaN would
  // pass through std::clamp unchanged and make the integer cast undefined.
  if (end == text || (end && *end != '\0') || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

// Reads a <key> element, then takes the next element as its value. On false, *error says why and
// values may already hold earlier pairs, so the caller must drop them.
bool readDictionary(const pugi::xml_node& dict, PlistValues* values, std::string* error) {
  for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    if (std::string(node.name()) != "key") {
      *error = std::string("value <") + node.name() + "> without a key";
      return false;
    }
    const std::string key = node.child_value();
    // The loop body ends by moving node to this value, so the for step goes on to the next key.
    pugi::xml_node value = node.next_sibling();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value) {
      *error = "key \"" + key + "\" has no value";
      return false;
    }
    const std::string kind = value.name();
    if (kind == "real" || kind == "integer") {
      double number = 0.0;
      if (!parseNumber(value.child_value(), &number)) {
        *error = "key \"" + key + "\" holds no number";
        return false;
      }
      values->numbers[key] = number;
    } else if (kind == "true" || kind == "false") {
      values->numbers[key] = kind == "true" ? 1.0 : 0.0;
    } else if (kind == "string") {
      // The element kind picks the map: a 10 written as <string> lands here, and number() does not
      // find it.
      values->strings[key] = value.child_value();
    }
    // Other kinds (data, arrays, nested dictionaries) carry nothing we read.
    node = value;
  }
  return true;
}

// Channels fall back one by one: with only startColorRed present, green, blue and alpha keep the
// fallback's values.
ccColor4F readColor(const PlistValues& v, const std::string& prefix, ccColor4F fallback) {
  return ccColor4F{v.number((prefix + "Red").c_str(), fallback.r), v.number((prefix + "Green").c_str(), fallback.g),
                   v.number((prefix + "Blue").c_str(), fallback.b),
                   v.number((prefix + "Alpha").c_str(), fallback.a)};
}

void fillDefinition(const PlistValues& v, CCParticleDefinition* d) {
  // The system allocates every particle up front.
  d->maxParticles = v.integer("maxParticles", d->maxParticles, 0u, kMaxParticles);
  d->duration = v.number("duration", d->duration);
  // The limits span the whole of int, so a value such as 7 reaches load() unchanged and is logged
  // there.
  d->emitterType = v.integer("emitterType", 0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  d->gravity = CCPoint(v.number("gravityx", 0.0f), v.number("gravityy", 0.0f));
  d->speed = v.number("speed", d->speed);
  d->speedVar = v.number("speedVariance", d->speedVar);
  d->angle = v.number("angle", d->angle);
  d->angleVar = v.number("angleVariance", d->angleVar);
  d->life = v.number("particleLifespan", d->life);
  d->lifeVar = v.number("particleLifespanVariance", d->lifeVar);
  d->startSize = v.number("startParticleSize", d->startSize);
  d->startSizeVar = v.number("startParticleSizeVariance", d->startSizeVar);
  d->endSize = v.number("finishParticleSize", d->endSize);
  d->endSizeVar = v.number("finishParticleSizeVariance", d->endSizeVar);
  d->startColor = readColor(v, "startColor", d->startColor);
  d->startColorVar = readColor(v, "startColorVariance", d->startColorVar);
  d->endColor = readColor(v, "finishColor", d->endColor);
  d->endColorVar = readColor(v, "finishColorVariance", d->endColorVar);
  d->startSpin = v.number("rotationStart", d->startSpin);
  d->startSpinVar = v.number("rotationStartVariance", d->startSpinVar);
  d->endSpin = v.number("rotationEnd", d->endSpin);
  d->endSpinVar = v.number("rotationEndVariance", d->endSpinVar);
  d->sourcePosition = CCPoint(v.number("sourcePositionx", 0.0f), v.number("sourcePositiony", 0.0f));
  d->posVar = CCPoint(v.number("sourcePositionVariancex", 0.0f), v.number("sourcePositionVariancey", 0.0f));
  d->tangentialAccel = v.number("tangentialAcceleration", d->tangentialAccel);
  d->tangentialAccelVar = v.number("tangentialAccelVariance", d->tangentialAccelVar);
  d->radialAccel = v.number("radialAcceleration", d->radialAccel);
  d->radialAccelVar = v.number("radialAccelVariance", d->radialAccelVar);
  // The type is spelled out because the literal limits are int and would clash with GLenum in
  // template deduction.
  d->blendFunc.src = v.integer<GLenum>("blendFuncSource", d->blendFunc.src, 0, 0xFFFF);
  d->blendFunc.dst = v.integer<GLenum>("blendFuncDestination", d->blendFunc.dst, 0, 0xFFFF);
  d->hasEmissionRate = v.has("emissionRate");
  // A rate of 0 in the file means no emission; only an absent key makes initWithDefinition()
  // derive a rate. Negative rates become 0.
  if (d->hasEmissionRate) d->emissionRate = std::max(0.0f, v.number("emissionRate", 0.0f));
  auto texture = v.strings.find("textureFileName");
  if (texture != v.strings.end()) d->textureFileName = texture->second;
}

// Guards the map returned by cache(); hold it for any use of that map.
std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<const CCParticleDefinition>>& cache() {
  static std::map<std::string, std::shared_ptr<const CCParticleDefinition>> files;
  return files;
}

}  // namespace

// Works on text alone: path and directory are left for load() to fill in. error may be null.
std::shared_ptr<CCParticleDefinition> CCParticleFile::parse(const std::string& text, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  if (!result) {
    *error = std::string("not XML (") + result.description() + ")";
    return nullptr;
  }
  pugi::xml_node dict = document.child("plist").child("dict");
  if (!dict) {
    *error = "no <plist><dict>";
    return nullptr;
  }
  PlistValues values;
  if (!readDictionary(dict, &values, error)) return nullptr;
  auto definition = std::make_shared<CCParticleDefinition>();
  fillDefinition(values, definition.get());
  return definition;
}

std::shared_ptr<const CCParticleDefinition> CCParticleFile::load(const char* file) {
  if (!file || !*file) {
    CCLog("Particle file: empty name");
    return nullptr;
  }
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  // The full path is the cache key, so two names that resolve to one file share an entry.
  const std::string path = files->fullPathForFilename(file);
  {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto it = cache().find(path);
    if (it != cache().end()) return it->second;
  }
  // The lock is not held while reading and parsing, so other loads need not wait. Two threads that
  // miss on the same path both parse it, and the later entry replaces the earlier.
  unsigned long size = 0;
  // Checked first so a missing file costs one log line, ours.
  unsigned char* data = files->isFileExist(path) ? files->getFileData(path.c_str(), "rb", &size) : nullptr;
  if (!data) {
    CCLog("Particle file \"%s\" is missing", file);
    return nullptr;
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  delete[] data;
  std::string error;
  std::shared_ptr<CCParticleDefinition> definition = parse(text, &error);
  if (!definition) {
    CCLog("Particle file \"%s\" cannot be read: %s", file, error.c_str());
    return nullptr;
  }
  if (definition->emitterType != 0) {
    CCLog("Particle file \"%s\" asks for radius mode; loaded as gravity mode", file);
  }
  definition->path = path;
  // The slash is kept so a texture name can be appended directly: "fx/a.plist" gives "fx/", and a
  // path without a slash gives an empty directory.
  const size_t slash = path.find_last_of('/');
  definition->directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  cache()[path] = definition;
  return definition;
}

// Definitions already handed out stay alive through their shared_ptr; the next load() reads the
// file again.
void CCParticleFile::purgeCache() {
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  cache().clear();
}

}  // namespace cocos2d
