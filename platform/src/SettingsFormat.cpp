/*
 * Turns a settings tree into JSON text and back. Encoding walks the tree from the root: encodeNode
 * recurses through containers, and encodeValue wraps each value with its type tag, picking the
 * payload form by overload. Decoding mirrors that walk and checks the shape at each step. A
 * mismatch throws Invalid, which decodeSettings catches and turns into an error Result. The tags
 * and member names written by one half must match those read by the other.
 */
#include "SettingsFormat.h"

#include <json/json.h>

#include "platform/JsonText.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

namespace platform::detail {
namespace {

// Each value is stored with its type, so an int32 comes back as an int32 and
// not as whatever number type a JSON reader would guess.
template <class V>
constexpr const char* typeNameOf() {
  // These tags are part of the stored format and must match the strings decodeValue compares. A
  // new alternative needs its own branch here, or it would be tagged as a composite.
  if constexpr (std::is_same_v<V, std::int32_t>) return "int32";
  else if constexpr (std::is_same_v<V, std::int64_t>) return "int64";
  else if constexpr (std::is_same_v<V, bool>) return "bool";
  else if constexpr (std::is_same_v<V, double>) return "double";
  else if constexpr (std::is_same_v<V, std::string>) return "string";
  else if constexpr (std::is_same_v<V, std::vector<std::string>>) return "strings";
  else if constexpr (std::is_same_v<V, std::vector<Guid>>) return "guids";
  else if constexpr (std::is_same_v<V, DateTime>) return "datetime";
  else return "composite";
}
// Written by encodeSettings and compared by decodeSettings, so raising it makes files with the old
// number unreadable.
constexpr int kFormat = 1;

// The strings used here are the ones decodeDouble accepts in place of a number.
Json::Value encodeDouble(double value) {
  // JSON has no NaN or infinities; spell them out.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

// Declared early because a composite's payload encodes its own members through encodeValue, which
// in turn calls encodePayload.
template <class Variant>
Json::Value encodeValue(const Variant& value);

Json::Value encodePayload(std::int32_t v) { return v; }
Json::Value encodePayload(std::int64_t v) { return Json::Int64(v); }
Json::Value encodePayload(bool v) { return v; }
Json::Value encodePayload(double v) { return encodeDouble(v); }
Json::Value encodePayload(const std::string& v) { return v; }
Json::Value encodePayload(const std::vector<std::string>& v) {
  Json::Value array(Json::arrayValue);
  for (const auto& item : v) array.append(item);
  return array;
}
Json::Value encodePayload(const std::vector<Guid>& v) {
  Json::Value array(Json::arrayValue);
  for (const auto& item : v) array.append(item.toString());
  return array;
}
// Same JSON number as an int64. Only the "datetime" tag tells the two apart on reading.
Json::Value encodePayload(const DateTime& v) { return Json::Int64(v.msSince1970); }
// Each member carries its own tag, so a composite holding n = 5 as an int32 becomes {"n": {"type":
// "int32", "value": 5}}.
Json::Value encodePayload(const CompositeValue& v) {
  Json::Value object(Json::objectValue);
  for (const auto& [name, scalar] : v) object[name] = encodeValue(scalar);
  return object;
}

template <class Variant>
Json::Value encodeValue(const Variant& value) {
  Json::Value out(Json::objectValue);
  // The visit gives the payload its static type, which selects both the tag and the encodePayload
  // overload. The two therefore agree for the alternatives that have a tag.
  std::visit(
      [&](const auto& payload) {
        using V = std::decay_t<decltype(payload)>;
        out["type"] = typeNameOf<V>();
        out["value"] = encodePayload(payload);
      },
      value);
  return out;
}

// Values and child containers go into separate objects, so a value and a container may share a
// name. Both objects are written even when empty, because decodeNode demands exactly these two
// members.
Json::Value encodeNode(const SettingsNode& node) {
  Json::Value out(Json::objectValue);
  Json::Value values(Json::objectValue);
  for (const auto& [key, value] : node.values) values[key] = encodeValue(value);
  Json::Value containers(Json::objectValue);
  for (const auto& [name, child] : node.containers) containers[name] = encodeNode(child);
  out["values"] = values;
  out["containers"] = containers;
  return out;
}

// --- decoding ----------------------------------------------------------------

struct Invalid {};  // thrown inside the decoder only, turned into a Result at the edge

// The throw unwinds the whole recursive decode at once, so no partly filled tree reaches the
// caller.
void require(bool condition) {
  if (!condition) throw Invalid{};
}

// Takes a number or one of the three spelled-out names. Another string, such as "1.5", is refused
// rather than converted.
double decodeDouble(const Json::Value& v) {
  if (v.isString()) {
    const std::string s = v.asString();
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    throw Invalid{};
  }
  require(v.isDouble() || v.isIntegral());
  return v.asDouble();
}

// Also used for "guids", whose items are strings in the file. One item of another type rejects the
// whole list.
std::vector<std::string> decodeStrings(const Json::Value& v) {
  require(v.isArray());
  std::vector<std::string> out;
  for (const auto& item : v) {
    require(item.isString());
    out.push_back(item.asString());
  }
  return out;
}

// The inverse of encodeValue. Exactly two members are allowed, so an extra one is an error and not
// ignored. The object test has to come first, since jsoncpp's lookups by name fail on other kinds
// of value.
SettingValue decodeValue(const Json::Value& v, bool allowComposite) {
  require(v.isObject() && v.size() == 2 && v.isMember("type") && v.isMember("value") && v["type"].isString());
  const std::string type = v["type"].asString();
  const Json::Value& payload = v["value"];
  if (type == "int32") {
    // isInt also checks the range: 2147483648 tagged "int32" is refused, while the same number
    // tagged "int64" is accepted.
    require(payload.isInt());
    return static_cast<std::int32_t>(payload.asInt());
  }
  if (type == "int64") {
    require(payload.isInt64());
    return static_cast<std::int64_t>(payload.asInt64());
  }
  if (type == "bool") {
    require(payload.isBool());
    return payload.asBool();
  }
  if (type == "double") return decodeDouble(payload);
  if (type == "string") {
    require(payload.isString());
    return payload.asString();
  }
  if (type == "strings") return decodeStrings(payload);
  if (type == "guids") {
    std::vector<Guid> guids;
    for (const auto& text : decodeStrings(payload)) {
      auto guid = Guid::parse(text);
      // Guid text that does not parse fails the whole value instead of dropping one entry.
      require(guid.has_value());
      guids.push_back(*guid);
    }
    return guids;
  }
  if (type == "datetime") {
    require(payload.isInt64());
    return DateTime{payload.asInt64()};
  }
  // With allowComposite false this branch is skipped and the throw at the end is reached, which
  // limits composites to one level.
  if (type == "composite" && allowComposite) {
    require(payload.isObject());
    CompositeValue composite;
    for (const auto& name : payload.getMemberNames()) {
      SettingValue member = decodeValue(payload[name], false);
      // The member is unpacked from SettingValue and stored again as a scalar. The compile-time
      // test covers the composite alternative, which cannot occur here because the call above
      // passed false.
      std::visit(
          [&](auto&& scalar) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(scalar)>, CompositeValue>)
              composite.emplace(name, std::move(scalar));
          },
          std::move(member));
    }
    return composite;
  }
  throw Invalid{};
}

// A missing "values" or "containers" reads as null through the const lookup and fails the object
// test. Recursion follows the nesting of the containers.
SettingsNode decodeNode(const Json::Value& v) {
  require(v.isObject() && v.size() == 2 && v["values"].isObject() && v["containers"].isObject());
  SettingsNode node;
  const Json::Value& values = v["values"];
  for (const auto& key : values.getMemberNames()) node.values.emplace(key, decodeValue(values[key], true));
  const Json::Value& containers = v["containers"];
  for (const auto& name : containers.getMemberNames())
    node.containers.emplace(name, decodeNode(containers[name]));
  return node;
}

}  // namespace

std::string encodeSettings(const SettingsNode& root) {
  Json::Value document(Json::objectValue);
  document["format"] = kFormat;
  document["root"] = encodeNode(root);
  Json::StreamWriterBuilder builder;
  builder["indentation"] = " ";
  builder["precision"] = 17;  // doubles come back bit for bit
  return Json::writeString(builder, document) + "\n";
}

// Text that does not parse and text with the wrong layout both give InvalidData, with different
// messages.
Result<SettingsNode> decodeSettings(const std::string& text) {
  // Containers nest two JSON levels each; no real tree comes near the limit.
  JsonReadOptions options;
  options.strict = true;
  // The writer turns every broken sequence into U+FFFD: a file holding one
  // is not ours, and two such names would come back as one.
  options.utf8Only = true;
  std::string why;
  const std::optional<Json::Value> parsed = parseJson(text, &why, options);
  if (!parsed) return PlatformError(ErrorCode::InvalidData, "settings file is " + why);
  const Json::Value& document = *parsed;
  try {
    // The isInt test guards asInt, and a missing "format" fails it because it reads as null.
    require(document.isObject() && document["format"].isInt() && document["format"].asInt() == kFormat &&
            document.isMember("root"));
    return decodeNode(document["root"]);
  } catch (const Invalid&) {
    return PlatformError(ErrorCode::InvalidData, "settings file has an unexpected layout");
  }
}

}  // namespace platform::detail
