// Every resource name the main road asks for must have been built.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "resource_files.h"

namespace {

std::vector<std::string> manifestEntries() {
  std::vector<std::string> entries;
  std::ifstream in(VELTRAX_ASSET_MANIFEST);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    entries.push_back(line);
  }
  return entries;
}

TEST(AssetManifest, ListsTheLoaderAndTheRun) {
  const auto entries = manifestEntries();
  ASSERT_FALSE(entries.empty()) << "cannot read " << VELTRAX_ASSET_MANIFEST;
  auto has = [&](const std::string& name) {
    return std::find(entries.begin(), entries.end(), name) != entries.end();
  };
  for (const char* name : {"atlas/coins.plist", "fonts/gamefont.fnt", "audio/engine.ogg", "Car.png",
                           "shaders/terrain.vsh", "terrain-surface.png"})
    EXPECT_TRUE(has(name)) << name;
}

TEST(AssetManifest, EveryEntryWasBuilt) {
  std::string missing;
  for (const auto& name : manifestEntries())
    if (!std::filesystem::is_regular_file(asset_test::resourceDir() / name)) missing += "\n  " + name;
  EXPECT_TRUE(missing.empty()) << "missing from " << asset_test::resourceDir() << ":" << missing;
}

}  // namespace
