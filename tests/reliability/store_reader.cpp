/*
 * Parses the settings XML and copies the entries that count as progress into the caller's map as
 * numbers. The type attribute picks the conversion: bool unlock flags become 1 or 0, int entries
 * must pass isProgressKey, and the rest are skipped.
 */
#include "store_reader.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <string_view>

namespace reliability {
namespace {

bool isProgressKey(std::string_view key) {
  return key == "coins" || key == "gems" || key == "vtx1-nitro" || key.ends_with("_highscore") ||
         key.ends_with("_jumprec");
}

}  // namespace

std::optional<std::string> readStore(const std::filesystem::path& file, std::map<std::string, long long>& values) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_file(file.c_str());
  const pugi::xml_node root = document.child("settings");
  // A well-formed document without a "settings" root is refused too, before any value is added.
  if (!result || !root) return "store " + file.string() + " does not parse: " + result.description();
  for (const pugi::xml_node entry : root.children("entry")) {
    const std::string key = entry.attribute("key").as_string();
    const std::string_view type = entry.attribute("type").as_string();
    if (type == "bool" && key.ends_with("_unlocked")) {
      values["store." + key] = std::string_view(entry.attribute("value").as_string()) == "true" ? 1 : 0;
      continue;
    }
    if (type != "int" || !isProgressKey(key)) continue;
    // Text that doesn't start with a number gives 0, and "12abc" gives 12.
    values["store." + key] = std::strtoll(entry.attribute("value").as_string(), nullptr, 10);
  }
  return std::nullopt;
}

}  // namespace reliability
