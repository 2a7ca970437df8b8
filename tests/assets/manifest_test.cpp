// Every resource name the game asks for must have been built. The manifests
// list them: the main road's, and the extras of other stages and menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "resource_files.h"
#include "program_folder.h"

namespace {

const std::filesystem::path kManifestDir = test_paths::besideProgram(VELTRAX_ASSET_MANIFEST_DIR);

// Returns the names in file order with duplicates kept. A manifest that cannot be opened gives an
// empty list, which both tests treat as a failure.
std::vector<std::string> manifestEntries(const std::filesystem::path& manifest) {
  std::vector<std::string> entries;
  std::ifstream in(manifest);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the newline, so a CRLF file can leave a carriage return that would
    // become part of the name. Stripping it before the next check also lets a blank CRLF line
    // count as empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    entries.push_back(line);
  }
  return entries;
}

std::vector<std::filesystem::path> manifests() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(kManifestDir))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  // Directory iteration has no fixed order; sorting keeps the failure reports in the same order
  // between runs.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(AssetManifest, ListsTheLoaderAndTheRun) {
  const auto entries = manifestEntries(kManifestDir / "main_road.txt");
  ASSERT_FALSE(entries.empty()) << "cannot read the main road's manifest in " << kManifestDir;
  // Compares whole entries, so the folder, case and extension must match exactly.
  auto has = [&](const std::string& name) {
    return std::find(entries.begin(), entries.end(), name) != entries.end();
  };
  for (const char* name : {"atlas/coins.plist", "fonts/gamefont.fnt", "audio/engine.ogg", "Car.png",
                           "shaders/terrain.vsh", "terrain-surface.png"})
    EXPECT_TRUE(has(name)) << name;
}

TEST(AssetManifest, EveryEntryWasBuilt) {
  const auto files = manifests();
  ASSERT_GE(files.size(), 2u) << "no manifests in " << kManifestDir;
  for (const auto& manifest : files) {
    const auto entries = manifestEntries(manifest);
    EXPECT_FALSE(entries.empty()) << manifest;
    // Starts afresh for each manifest, so a failure names every missing file of that manifest
    // alone. A directory bearing an entry's name counts as missing too.
    std::string missing;
    for (const auto& name : entries)
      if (!std::filesystem::is_regular_file(asset_test::resourceDir() / name)) missing += "\n  " + name;
    EXPECT_TRUE(missing.empty()) << manifest.filename() << " names files missing from " << asset_test::resourceDir()
                                 << ":" << missing;
  }
}

}  // namespace
