/*
 * Turns a stage's JSON background file into BackgroundLayer records appended to the caller's
 * vector. readBackgroundFile loads the bytes and hands them as text to parseBackgroundFile, which
 * checks the root and passes each array element to readLayer. That starts from the struct's
 * defaults, lets a LayerReader overwrite them one key at a time, then applies the rules that go
 * beyond a single key: the copy limit, one-shot layers, byte colours and the vehicle colour. A bad
 * value costs only its own key, while text that does not parse adds no layer.
 */
#include "world/BackgroundFile.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>

#include "cocos2d.h"
#include "platform/JsonText.h"
#include "world/VehicleAccentColor.h"

using namespace cocos2d;

namespace {

// Each copy of a layer is a sprite of its own, made at stage start.
constexpr int kMaxLayerCopies = 256;

// Reads one key of a layer element into `field`, keeping the default when
// the key is missing or null, and when the value has a type the field cannot
// take (a data error, named in the log so the file can be fixed).
class LayerReader {
 public:
  LayerReader(const Json::Value& element, const char* path, int index) : element_(element), path_(path), index_(index) {}

  void read(const char* key, bool& field) {
    take(key, Json::booleanValue, [&](const Json::Value& v) { field = v.asBool(); return true; });
  }
  void read(const char* key, int& field) {
    // A fraction is cut toward zero, so 2.7 is stored as 2; a number too large for an int fails
    // the convertibility test in take and leaves the default.
    take(key, Json::intValue, [&](const Json::Value& v) { field = v.asInt(); return true; });
  }
  void read(const char* key, float& field) {
    take(key, Json::realValue, [&](const Json::Value& v) {
      // Beyond this no layer is drawn sensibly; the bound also keeps the
      // conversion to float defined.
      const double value = v.asDouble();
      // The limit itself passes: 1000000 is stored, 1000001 is refused.
      if (!std::isfinite(value) || std::fabs(value) > kFloatLimit) return false;
      field = static_cast<float>(value);
      return true;
    });
  }
  void read(const char* key, std::string& field) {
    take(key, Json::stringValue, [&](const Json::Value& v) { field = v.asString(); return true; });
  }

 private:
  static constexpr double kFloatLimit = 1e6;

  // `store` returns false for a value of the right type but out of range.
  template <class Store>
  void take(const char* key, Json::ValueType type, Store store) {
    // The const lookup yields a null value for a missing key and inserts nothing, but it needs an
    // object, which readLayer checks before it makes a reader.
    const Json::Value& value = element_[key];
    if (value.isNull()) return;
    // Only scalars convert; jsoncpp would otherwise throw on an object or array.
    bool ok = !value.isObject() && !value.isArray() && value.isConvertibleTo(type);
    // Numbers and booleans are accepted as text too, so 12 is read as the string "12".
    if (ok && type == Json::stringValue) ok = value.isString() || value.isNumeric() || value.isBool();
    if (ok) {
      try {
        // A refusal and an exception both fall through to the log line; the stores assign only
        // after converting, so the field is still untouched then.
        if (store(value)) return;
      } catch (const Json::Exception&) {
      }
    }
    CCLog("%s: parallax layer %d: \"%s\" has the wrong type or is out of range; keeping its default", path_, index_,
          key);
  }

  // Borrowed, like the path: both must outlive the reader, which lives only while readLayer
  // handles one element.
  const Json::Value& element_;
  const char* path_;
  int index_;
};

BackgroundLayer readLayer(const Json::Value& element, const char* path, int index) {
  BackgroundLayer layer;
  if (!element.isObject()) {
    CCLog("%s: parallax layer %d is not an object; using the defaults", path, index);
    // The default layer is still appended by the caller, so one bad element does not shift the
    // ones after it.
    return layer;
  }
  LayerReader r(element, path, index);
  r.read("continuous_parallax", layer.continuousParallax);
  r.read("alpha", layer.alpha);
  r.read("zorder", layer.zOrder);
  r.read("scale_x", layer.scaleX);
  r.read("scale_y", layer.scaleY);
  r.read("position_offset_y", layer.positionOffsetY);
  r.read("position_offset_x", layer.positionOffsetX);
  r.read("speed_x", layer.speedX);
  r.read("speed_y", layer.speedY);
  r.read("basespeed_x", layer.baseSpeedX);
  r.read("basespeed_y", layer.baseSpeedY);
  r.read("count", layer.count);
  r.read("texture", layer.texture);
  r.read("distance_speed_modifier", layer.distanceSpeedModifier);
  r.read("distance_scale_modifier", layer.distanceScaleModifier);
  r.read("max_distance", layer.maxDistance);
  r.read("oneshot", layer.oneShot);
  r.read("disable_fade", layer.disableFade);
  r.read("disable_flip", layer.disableFlip);
  r.read("hasAnimation", layer.hasAnimation);
  r.read("animationSpeed", layer.animationSpeed);
  r.read("animationAmp", layer.animationAmp);
  r.read("y_relative_to_camera", layer.yRelativeToCamera);
  // Read as plain ints first, since the reader has no overload for the layer's byte-sized colour
  // fields.
  int red = 255, green = 255, blue = 255;
  r.read("color_r", red);
  r.read("color_g", green);
  r.read("color_b", blue);
  r.read("disable_in_lowres", layer.disableInLowres);
  r.read("enable_flash_effect", layer.enableFlashEffect);
  r.read("flash_particle_amount", layer.flashParticleAmount);
  bool useVehicleColor = false;
  r.read("use_vehicle_color", useVehicleColor);

  // Out-of-range counts move to the nearer bound: -5 becomes 0 and 300 becomes 256. The log comes
  // first so that it shows the file's own number.
  if (layer.count < 0 || layer.count > kMaxLayerCopies) {
    CCLog("%s: parallax layer %d: \"count\" %d is outside 0..%d; using %d", path, index, layer.count,
          kMaxLayerCopies, std::clamp(layer.count, 0, kMaxLayerCopies));
    layer.count = std::clamp(layer.count, 0, kMaxLayerCopies);
  }
  // Runs after the clamp and overrides the file: a one-shot layer has one copy even if "count" is
  // 0.
  if (layer.oneShot) {
    layer.count = 1;
    layer.continuousParallax = false;
  }
  // Keeps the low eight bits instead of clamping: 300 becomes 44 and -1 becomes 255.
  layer.colorR = static_cast<std::uint8_t>(red & 0xFF);
  layer.colorG = static_cast<std::uint8_t>(green & 0xFF);
  layer.colorB = static_cast<std::uint8_t>(blue & 0xFF);
  // Comes last so that the accent replaces any "color_*" values; its alpha is not used.
  if (useVehicleColor) {
    const ccColor4B accent = vehicleAccentColor(true);
    layer.colorR = accent.r;
    layer.colorG = accent.g;
    layer.colorB = accent.b;
  }
  return layer;
}

}  // namespace

void parseBackgroundFile(const std::string& text, const char* path, std::vector<BackgroundLayer>& layers) {
  std::string why;
  const std::optional<Json::Value> parsed = platform::parseJson(text, &why);
  if (!parsed) {
    std::ostringstream message;
    message << path << " error: " << why;
    CCMessageBox(message.str().c_str(), "JSON parse error");
    return;
  }
  const Json::Value& root = *parsed;
  if (!root.isObject()) return;
  // A missing key gives a null value here, which the array test below turns into a silent return.
  const Json::Value& list = root["parallax_layers"];
  if (!list.isArray()) return;
  // Existing entries stay in front and the new ones keep the array's order; i is the zero-based
  // layer number used in the log.
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) layers.push_back(readLayer(list[i], path, static_cast<int>(i)));
}

void readBackgroundFile(const char* path, std::vector<BackgroundLayer>& layers) {
  if (!path || !*path) return;
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  const std::string full = files->fullPathForFilename(path);
  if (!files->isFileExist(full)) return;
  unsigned long size = 0;
  unsigned char* data = files->getFileData(full.c_str(), "rb", &size);
  if (!data) return;
  // The buffer carries no terminator to rely on, so the length is passed; the copy must be made
  // before the buffer, which the caller owns, is freed.
  const std::string text(reinterpret_cast<const char*>(data), size);
  delete[] data;
  parseBackgroundFile(text, path, layers);
}
