/*
 * Turns a base name into a file name in two steps: the rules in force pick a variant, then a file
 * check decides between that variant and the plain name. The overloads without rules pass in
 * currentAssetRules, so an override reaches them too. The plain name itself is not checked, so a
 * caller can still be given a file that does not exist.
 */
#include "foundation/AssetVariant.h"

#include "cocos2d.h"
#include "foundation/DisplayFacts.h"

namespace {

std::optional<AssetRules>& rulesOverride() {
  static std::optional<AssetRules> value;
  return value;
}

bool exists(const std::string& file) { return cocos2d::CCFileUtils::sharedFileUtils()->isFileExist(file); }

}  // namespace

AssetRules currentAssetRules() {
  // The override is tested on every call, so setting or clearing it takes effect at once.
  if (rulesOverride()) return *rulesOverride();
  // The device does not change while the game runs; the tier is fixed at start-up.
  static const bool hd = useHDAssets();
  AssetRules rules;
  rules.hd = hd;
  // HD excludes low resolution, so the device's rules never set both flags.
  rules.lowResolution = !hd && displayFacts().resolutionTier == 0;
  return rules;
}

void overrideAssetRules(std::optional<AssetRules> rules) { rulesOverride() = rules; }

ImageVariant resolveSpriteImage(const std::string& baseName, const AssetRules& rules) {
  ImageVariant choice;
  if (rules.hd) {
    choice = {baseName + "_HD.png", 0.5f, true};
  } else if (rules.lowResolution) {
    // A "lowres-" prefix would land outside the garage folder.
    const bool garage = baseName.find("garage/") != std::string::npos;
    // "garage/highlight" becomes "garage/highlight_lowres.png", while "menu-bg" becomes
    // "lowres-menu-bg.png".
    choice = {garage ? baseName + "_lowres.png" : "lowres-" + baseName + ".png", 2.0f, false};
  } else {
    choice = {baseName + ".png", 1.0f, false};
  }
  // The factor must go back to 1 together with the name, or the plain picture would be drawn at
  // half or double size.
  if (!exists(choice.file)) choice = {baseName + ".png", 1.0f, false};
  return choice;
}

std::string resolveTextureFile(const std::string& baseName) { return resolveTextureFile(baseName, currentAssetRules()); }

std::string resolveTextureFile(const std::string& baseName, const AssetRules& rules) {
  std::string file = rules.hd              ? baseName + "_HD.png"
                     : rules.lowResolution ? "lowres-" + baseName + ".png"
                                           : baseName + ".png";
  if (!exists(file)) file = baseName + ".png";
  return file;
}

std::string resolvePlistFile(const std::string& baseName, const std::string& extension) {
  return resolvePlistFile(baseName, extension, currentAssetRules());
}

std::string resolvePlistFile(const std::string& baseName, const std::string& extension, const AssetRules& rules) {
  std::string stem = rules.hd ? baseName + "-hd" : rules.lowResolution ? baseName + "-lowres" : baseName;
  // With HD rules, "cars" and ".png" test "cars-hd.plist" and return "cars-hd.png", so sheet and
  // picture stay a pair.
  if (!exists(stem + ".plist")) stem = baseName;
  return stem + extension;
}
