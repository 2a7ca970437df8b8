#include "world/scene/WorldSceneJson.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "platform/JsonText.h"

using namespace cocos2d;

namespace scene_json {

// Beyond this a value is no world coordinate, size or speed, only trouble for
// the physics (Box2D asserts on non-finite input): such numbers read as missing.
constexpr double kLargestNumber = 1.0e6;
constexpr Json::ArrayIndex kMaxVertices = 4096;

float number(const Json::Value& value, float fallback) {
  if (!value.isNumeric()) return fallback;
  const double v = value.asDouble();
  return std::isfinite(v) && std::fabs(v) <= kLargestNumber ? static_cast<float>(v) : fallback;
}

int integer(const Json::Value& value, int fallback) {
  if (value.isInt()) return value.asInt();
  // A whole number written as a real, or one out of range, still has an answer.
  if (value.isNumeric()) return static_cast<int>(std::max(-2147483648.0, std::min(2147483647.0, value.asDouble())));
  return fallback;
}

bool boolean(const Json::Value& value, bool fallback) { return value.isBool() ? value.asBool() : fallback; }

std::string text(const Json::Value& value) { return value.isString() ? value.asString() : std::string(); }

CCPoint point(const Json::Value& value) {
  if (!value.isObject()) return CCPoint(0.0f, 0.0f);
  return CCPoint(number(value["x"]), number(value["y"]));
}

std::vector<CCPoint> vertices(const Json::Value& list) {
  std::vector<CCPoint> points;
  if (!list.isObject()) return points;
  const Json::Value& xs = list["x"];
  const Json::Value& ys = list["y"];
  if (!xs.isArray()) return points;
  // No shape of a scene file comes near this; a longer list is cut, not trusted.
  const Json::ArrayIndex count = std::min<Json::ArrayIndex>(xs.size(), kMaxVertices);
  for (Json::ArrayIndex i = 0; i < count; ++i) {
    const float y = ys.isArray() && i < ys.size() ? number(ys[i]) : 0.0f;
    points.emplace_back(number(xs[i]), y);
  }
  return points;
}

void forEachProperty(const Json::Value& holder,
                     const std::function<void(const std::string& name, const Json::Value& entry)>& visit) {
  if (!holder.isObject()) return;
  const Json::Value& list = holder["customProperties"];
  if (!list.isArray()) return;
  for (const Json::Value& entry : list) {
    if (!entry.isObject()) continue;
    const std::string name = text(entry["name"]);
    if (!name.empty()) visit(name, entry);
  }
}

bool readFile(const std::string& name, std::string& contents) {
  if (name.empty()) return false;
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  const std::string full = files->fullPathForFilename(name.c_str());
  if (!files->isFileExist(full)) return false;
  unsigned long size = 0;
  std::unique_ptr<unsigned char[]> data(files->getFileData(full.c_str(), "rb", &size));
  if (!data) return false;
  contents.assign(reinterpret_cast<const char*>(data.get()), size);
  return true;
}

bool parseObject(const std::string& contents, const std::string& name, Json::Value& root) {
  std::string error;
  std::optional<Json::Value> parsed = platform::parseJson(contents, &error);
  if (!parsed || !parsed->isObject()) {
    CCLog("%s is not a JSON scene: %s", name.c_str(), error.empty() ? "not an object" : error.c_str());
    root = Json::Value();
    return false;
  }
  root = std::move(*parsed);
  return true;
}

}  // namespace scene_json
