#pragma once
// Which file variant of an image or sprite sheet to load. Game code names
// art by base name ("garage/highlight"); these rules add the suffix of the
// variant the device uses and fall back to the normal file when the variant
// is missing, so the on-screen size never depends on what was shipped.
#include <optional>
#include <string>

struct AssetRules {
  bool hd = false;             // "_HD.png" images, "-hd" sheets, factor 0.5
  bool lowResolution = false;  // tier 0 without HD: "lowres-" images, "-lowres" sheets, factor 2
};

// The rules of this device: useHDAssets() (asked once per process) and the
// application's resolution tier.
AssetRules currentAssetRules();
// Replaces the device's rules (tools and tests); nullopt restores them.
void overrideAssetRules(std::optional<AssetRules> rules);

// One image choice: the file to load and the factor its scale is multiplied by.
struct ImageVariant {
  std::string file;
  float resolutionFactor = 1.0f;
  bool hd = false;
};
// The sprite rule: HD, low-resolution ("garage/" names end in "_lowres.png")
// or normal; the plain ".png" when the chosen file does not exist.
ImageVariant resolveSpriteImage(const std::string& baseName, const AssetRules& rules);

// The file name for code that loads textures itself.
std::string resolveTextureFile(const std::string& baseName);
std::string resolveTextureFile(const std::string& baseName, const AssetRules& rules);

// The sheet variant follows the ".plist" file, also when asking for the
// sheet's ".png": base + "-hd"/"-lowres" when that sheet exists, else base.
std::string resolvePlistFile(const std::string& baseName, const std::string& extension);
std::string resolvePlistFile(const std::string& baseName, const std::string& extension, const AssetRules& rules);
