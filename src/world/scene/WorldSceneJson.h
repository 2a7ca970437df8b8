#pragma once
// Reading the scene editor's JSON, shared by the block file and the objects
// file: points, vertex lists and typed custom properties. Every reader takes
// any value and falls back to the default when the type does not fit, so a
// damaged file never throws.
#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"

namespace scene_json {

// A number; the fallback also for one not finite or beyond +-1e6.
float number(const Json::Value& value, float fallback = 0.0f);
int integer(const Json::Value& value, int fallback = 0);
bool boolean(const Json::Value& value, bool fallback = false);
std::string text(const Json::Value& value);
// {"x": n, "y": n}; the editor writes the zero point as the number 0.
cocos2d::CCPoint point(const Json::Value& value);
// {"x": [...], "y": [...]}: as many vertices as "x" holds.
std::vector<cocos2d::CCPoint> vertices(const Json::Value& list);
// Calls visit with the name and the entry of every custom property, in order.
void forEachProperty(const Json::Value& holder,
                     const std::function<void(const std::string& name, const Json::Value& entry)>& visit);

// The whole file, resolved through the engine's file utilities; false when
// it cannot be read.
bool readFile(const std::string& name, std::string& contents);
// False (and logs) when the text is not a JSON object.
bool parseObject(const std::string& contents, const std::string& name, Json::Value& root);

}  // namespace scene_json
