/*
 * Turns the server's JSON text into a StartupResponse, or into a reason for refusing it.
 * parseStartupResponse() reads the JSON strictly and hands the root to read(), which fills a local
 * response through small typed helpers. A helper that meets a wrong value throws Refused, and the
 * throw is turned into `why` at the entry point, so callers see either a complete response or
 * none. The number and address checks are also usable on their own, and two converters carry the
 * settings map to and from its stored form.
 */
#include "StartupResponse.h"

#include <json/json.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>

#include "platform/JsonText.h"

namespace korvane::adsdk {
namespace {

// Thrown inside the parser only; turns into a refused answer.
struct Refused {
  std::string why;
};

// Gives null when the member is absent, which lets callers tell a missing member from one holding
// JSON null. The value passed has to be an object.
const Json::Value* member(const Json::Value& object, const char* name) { return object.find(name, name + std::strlen(name)); }

// A missing member is an empty text, but any other type, JSON null included, refuses the answer.
std::string stringMember(const Json::Value& object, const char* name, const char* context) {
  const Json::Value* value = member(object, name);
  if (!value) return {};
  if (!value->isString()) throw Refused{std::string(context) + "." + name + " is not a string"};
  return value->asString();
}

std::int32_t truncatedNumber(const Json::Value& value, const std::string& what) {
  if (!value.isNumeric() || value.isBool()) throw Refused{what + " is not a number"};
  // Cuts toward zero before the range check: 3.9 gives 3, -3.9 gives -3, and 2147483647.5 still
  // fits.
  const double number = std::trunc(value.asDouble());
  // Has to precede the cast, because converting a double outside the target range is undefined
  // behaviour.
  if (!std::isfinite(number) || number < std::numeric_limits<std::int32_t>::min() ||
      number > std::numeric_limits<std::int32_t>::max())
    throw Refused{what + " does not fit in 32 bits"};
  return static_cast<std::int32_t>(number);
}

// For integers sent as strings: "12" gives 12 and a missing member 0, while a bare 12 or an empty
// string refuses the answer.
std::int32_t integerText(const Json::Value& object, const char* name, const char* context) {
  const Json::Value* value = member(object, name);
  if (!value) return 0;
  if (!value->isString()) throw Refused{std::string(context) + "." + name + " is not a string"};
  std::string why;
  const auto parsed = parseInt32(value->asString(), why);
  if (!parsed) throw Refused{std::string(context) + "." + name + ": " + why};
  return *parsed;
}

const Json::Value* typedMember(const Json::Value& object, const char* name, Json::ValueType type,
                               const char* typeName) {
  const Json::Value* value = member(object, name);
  // JSON null has a type of its own, so it is refused here; the null pointer returned means only
  // that the member is absent.
  if (value && value->type() != type) throw Refused{std::string(name) + " is not " + typeName};
  return value;
}

// Returns nothing for a promotion to skip.
std::optional<Promotion> readPromotion(const Json::Value& element) {
  // All members are read before the GUID and the address are judged. A member of the wrong type
  // therefore refuses the whole answer even in a promotion that would have been skipped.
  Promotion promotion;
  const std::string guid = stringMember(element, "guid", "promotion");
  const std::string clickUrl = stringMember(element, "click_url", "promotion");
  promotion.type = stringMember(element, "type", "promotion");
  if (const Json::Value* position = member(element, "position"))
    promotion.position = truncatedNumber(*position, "promotion.position");
  promotion.startCount = stringMember(element, "start_count", "promotion");
  promotion.targetPackageName = stringMember(element, "targetPackageName", "promotion");
  promotion.placement = integerText(element, "promo_placement", "promotion");
  promotion.reshow = integerText(element, "reshow", "promotion");
  promotion.html = stringMember(element, "html", "promotion");

  const auto parsedGuid = platform::Guid::parse(guid);
  if (!parsedGuid || !isWebAddress(clickUrl)) return std::nullopt;
  promotion.guid = *parsedGuid;
  promotion.clickUrl = clickUrl;
  return promotion;
}

StartupResponse read(const Json::Value& root) {
  if (!root.isObject()) throw Refused{"the answer is not a JSON object"};
  StartupResponse response;

  const Json::Value* application = member(root, "application");
  // The one required part; promotions, news and settings may each be absent.
  if (!application || !application->isObject()) throw Refused{"no \"application\" object"};
  response.bannerPriority = stringMember(*application, "providers", "application");
  response.interstitialPriority = stringMember(*application, "providers_int", "application");
  response.videoPriority = stringMember(*application, "providers_vid", "application");

  if (const Json::Value* promotions = typedMember(root, "promotions", Json::arrayValue, "an array")) {
    for (const auto& element : *promotions) {
      // An element that is not an object is passed over without refusing the answer.
      if (!element.isObject()) continue;
      if (auto promotion = readPromotion(element)) response.promotions.push_back(std::move(*promotion));
    }
  }

  if (const Json::Value* news = typedMember(root, "news", Json::objectValue, "an object")) {
    if (const Json::Value* value = member(*news, "new")) response.newsValue = truncatedNumber(*value, "news.new");
    if (const Json::Value* popup = typedMember(*news, "popup", Json::arrayValue, "an array")) {
      Json::StreamWriterBuilder writer;
      // No indentation keeps an entry written as JSON on one line.
      writer["indentation"] = "";
      // A string entry is taken by its value, so escaped characters arrive
      // as themselves rather than as backslash sequences; others as JSON text.
      for (const auto& entry : *popup)
        response.newsPopups.push_back(entry.isString() ? entry.asString() : Json::writeString(writer, entry));
    }
  }

  // Each element is expected to be a small object such as {"a": "1"}, which becomes the setting a
  // with value 1. Empty objects and elements of other types are passed over.
  if (const Json::Value* settings = typedMember(root, "settings", Json::arrayValue, "an array")) {
    for (const auto& element : *settings) {
      if (!element.isObject() || element.empty()) continue;
      // Every member is checked, although only the first is used, so a wrong type in a surplus
      // member also refuses the answer.
      for (auto it = element.begin(); it != element.end(); ++it) {
        if (!it->isString()) throw Refused{"setting \"" + it.name() + "\" is not a string"};
      }
      // One member is expected; with several, the first in the reader's order counts.
      const auto first = element.begin();
      const std::string key = first.name();
      const std::string value = first->asString();
      // The limits count bytes, not characters. A key of exactly 256 bytes is accepted.
      if (key.empty() || key.size() > kMaxSettingKeyBytes) throw Refused{"a setting key is empty or too long"};
      if (value.size() > kMaxSettingValueBytes) throw Refused{"setting \"" + key + "\" is too large"};
      // emplace() leaves an existing key alone and says so in `second`; a repeated key is refused
      // instead of one value silently winning.
      if (!response.settings.emplace(key, value).second) throw Refused{"setting \"" + key + "\" is repeated"};
    }
  }
  return response;
}

}  // namespace

// Works in three steps: the scheme in any letter case, then a scan for forbidden characters, then
// the host. It looks nothing up and does not check that the host name is well formed.
bool isWebAddress(std::string_view text) {
  std::size_t schemeEnd = 0;
  const auto startsWith = [&](std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Only the text is lowered, so the prefixes passed in must be lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
  };
  if (startsWith("http://")) schemeEnd = 7;
  else if (startsWith("https://")) schemeEnd = 8;
  else return false;
  // Refuses control characters, spaces and DEL anywhere in the address. The cast matters: with a
  // signed char, bytes from 0x80 up would be negative and be refused as well.
  for (const char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  const std::string_view rest = text.substr(schemeEnd);
  const std::size_t hostEnd = rest.find_first_of("/?#");
  // With no slash, question mark or hash, hostEnd is npos and the whole rest is taken.
  std::string_view host = rest.substr(0, hostEnd);
  // Drops user information: of user@host:80, host:80 is left. A remainder that is empty or starts
  // with the port colon has no host.
  if (const auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
  return !host.empty() && host.front() != ':';
}

std::optional<std::int32_t> parseInt32(std::string_view text, std::string& why) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // from_chars accepts a minus but no plus, so the plus is taken off here: " +42 " is read as 42.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') {  // "+-1" is no number
      why = "not a decimal integer";
      return std::nullopt;
    }
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Tested before the end position, so a number that is too large is named as such even when other
  // characters follow it.
  if (error == std::errc::result_out_of_range) {
    why = "does not fit in 32 bits";
    return std::nullopt;
  }
  // from_chars stops at the first character it cannot use; comparing the end refuses "12x". A lone
  // "+" is empty by now and is refused too.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    why = "not a decimal integer";
    return std::nullopt;
  }
  return value;
}

platform::CompositeValue storedSettings(const std::map<std::string, std::string>& settings) {
  platform::CompositeValue stored;
  for (const auto& [key, value] : settings) stored.emplace(key, value);
  return stored;
}

// A composite without any texts gives an empty map, not nullopt; nullopt means the stored value is
// no composite at all.
std::optional<std::map<std::string, std::string>> restoredSettings(const platform::SettingValue& stored) {
  const auto* composite = std::get_if<platform::CompositeValue>(&stored);
  if (!composite) return std::nullopt;
  std::map<std::string, std::string> settings;
  for (const auto& [key, value] : *composite)
    if (const auto* text = std::get_if<std::string>(&value)) settings.insert_or_assign(key, *text);
  return settings;
}

std::optional<StartupResponse> parseStartupResponse(std::string_view text, std::string& why) {
  platform::JsonReadOptions strict;
  strict.strict = true;
  // Settings keys are stored as names, which must be UTF-8 (two broken ones
  // would come back from the settings file as one).
  strict.utf8Only = true;
  std::string error;
  const std::optional<Json::Value> root = platform::parseJson(text, &error, strict);
  if (!root) {
    why = "not JSON: " + error;
    return std::nullopt;
  }
  // read() builds its result locally, so a throw halfway through discards everything gathered up
  // to then.
  try {
    return read(*root);
  } catch (const Refused& refused) {
    why = refused.why;
    return std::nullopt;
  } catch (const Json::Exception& wrongType) {  // a conversion the checks above missed
    why = std::string("unexpected value: ") + wrongType.what();
    return std::nullopt;
  }
}

}  // namespace korvane::adsdk
