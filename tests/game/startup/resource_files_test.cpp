// Every file the loading screen and the shader programs name is shipped, so
// nothing is silently missing at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "foundation/AssetLoader.h"
#include "foundation/AssetVariant.h"
#include "foundation/ShaderPrograms.h"

namespace {

namespace fs = std::filesystem;

// Checks names the game asks for against the files on disk. The root comes from VELTRAX_RESOURCES
// or, when that is unset, from the Resources folder beside the running executable, found through
// Linux's /proc. The fixture's expectShipped joins a relative name to that root, and its TearDown
// drops any art rules a test has forced, so they do not carry over into later tests.
fs::path resources() {
  const char* root = std::getenv("VELTRAX_RESOURCES");
  return root ? fs::path(root) : fs::read_symlink("/proc/self/exe").parent_path() / "Resources";
}

class ResourceFiles : public ::testing::Test {
 protected:
  void TearDown() override { overrideAssetRules(std::nullopt); }
  // Expects rather than asserts, so a single run lists all the missing files of a test.
  void expectShipped(const std::string& relative) {
    EXPECT_TRUE(fs::exists(resources() / relative)) << relative << " is missing under " << resources();
  }
};

TEST_F(ResourceFiles, SoundsOfTheLoader) {
  EXPECT_EQ(AssetLoader::soundFiles().size(), 16u);
  for (const char* sound : AssetLoader::soundFiles()) expectShipped(sound);
}

TEST_F(ResourceFiles, TexturesOfTheLoaderInBothArtSets) {
  for (bool hd : {false, true}) {
    SCOPED_TRACE(hd ? "HD art" : "normal art");
    // Set before any name is resolved, so that each pass looks up the files of its own art set.
    overrideAssetRules(AssetRules{hd, false});
    const std::vector<std::string> names = AssetLoader::textureNames();
    EXPECT_EQ(names.size(), 144u);
    for (const std::string& name : names) {
      // This name stands for a sprite sheet and resolves through its .plist; the other names
      // resolve to a texture file.
      if (name == "atlas/coins") {
        const std::string sheet = resolvePlistFile(name, ".plist");
        expectShipped(sheet);
      } else {
        expectShipped(resolveTextureFile(name));
      }
    }
  }
}

TEST_F(ResourceFiles, FontsAndFontPagesOfBothTiers) {
  for (const char* file : {"fonts/gamefont.fnt", "fonts/gamefont_0.png", "fonts/gamefont-hd.fnt",
                           "fonts/gamefont-hd_0.png"})
    expectShipped(file);
  EXPECT_STREQ(AssetLoader::fontPageFor(true, 1), "fonts/gamefont-hd_0");
  EXPECT_STREQ(AssetLoader::fontPageFor(false, 1), "fonts/gamefont_0");  // a phone with little memory
  EXPECT_STREQ(AssetLoader::fontPageFor(false, 0), "fonts/gamefont_lowres_0");
}

TEST_F(ResourceFiles, ThirtyFourShaderSourcesForTwentyPrograms) {
  // A set, because programs share sources: twenty programs name forty files, of which 34 differ.
  std::set<std::string> sources;
  for (const ShaderProgramSpec& spec : shaderProgramSpecs()) {
    sources.insert(spec.vertexFile);
    sources.insert(spec.fragmentFile);
  }
  EXPECT_EQ(shaderProgramSpecs().size(), 20u);
  EXPECT_EQ(sources.size(), 34u);
  for (const std::string& source : sources) expectShipped(source);
}

}  // namespace
